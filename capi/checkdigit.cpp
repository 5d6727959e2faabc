// The C interface over the C++ library: each call maps the library's answer
// onto the C types of <checkdigit/checkdigit.h>, and works nothing out
// itself.
#include "checkdigit/checkdigit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/version.hpp"

namespace {

using checkdigit::Reason;
using checkdigit::Result;

// The C names of the results and reasons are the library's values.
static_assert(CHECKDIGIT_VALID == static_cast<int>(Result::Valid) &&
              CHECKDIGIT_INVALID == static_cast<int>(Result::Invalid) &&
              CHECKDIGIT_MALFORMED == static_cast<int>(Result::Malformed));
// checkdigit_reason_name casts a caller's integer to Reason and checkdigit_explain casts the other
// way; both are right only while these values match.
static_assert(CHECKDIGIT_REASON_NONE == static_cast<int>(Reason::None) &&
              CHECKDIGIT_REASON_EMPTY == static_cast<int>(Reason::Empty) &&
              CHECKDIGIT_REASON_LENGTH == static_cast<int>(Reason::Length) &&
              CHECKDIGIT_REASON_NOT_INTEGER_TEXT ==
                  static_cast<int>(Reason::NotIntegerText));
// Room for the longest sentence and its NUL.
static_assert(CHECKDIGIT_SENTENCE_CAPACITY == checkdigit::kLongestSentence + 1);
// checkdigit_validate writes the object into an array inside the caller's struct. This equality is
// what guarantees that it is never cut there.
static_assert(CHECKDIGIT_JSON_CAPACITY == checkdigit::kLongestJson + 1);
// The completion struct has exactly this many characters for its number, and std::copy does not
// check the room.
static_assert(CHECKDIGIT_NUMBER_LENGTH == checkdigit::kNumberLength &&
              CHECKDIGIT_HEAD_LENGTH == checkdigit::kHeadLength);
// A longer test number in the library alone would overrun buffers that callers sized by the C
// constant.
static_assert(CHECKDIGIT_LONGEST_TEST_NUMBER == checkdigit::kLongestTestNumber);

// The text of a pointer and a length; a null pointer of length 0 is the
// empty text.
std::string_view Text(const char* text, std::size_t length) noexcept {
  // A null pointer is accepted at length 0 only because it is not looked at; any other length
  // promises that many readable bytes.
  return length == 0 ? std::string_view{} : std::string_view{text, length};
}

// Writes `text` as snprintf does: at most `capacity` - 1 bytes and a NUL,
// unless `capacity` is 0; returns its whole length.
std::size_t Written(std::string_view text, char* buffer,
                    std::size_t capacity) noexcept {
  // At capacity 0 nothing is written, not even the NUL, and `capacity` - 1 is never computed,
  // which would wrap.
  if (capacity != 0) {
    // Capacity 6 just holds "valid" and its NUL; capacity 5 leaves "vali". Both return 5.
    const std::size_t written = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), written);
    buffer[written] = '\0';
  }
  // Callers detect a cut text by comparing this with `capacity`: it was cut when the length is not
  // smaller.
  return text.size();
}

// A struct whose size field says the caller has room for all of it.
template <typename Struct>
bool HasRoom(const Struct* out) noexcept {
  // The size must reach the full struct, 40 bytes for an explanation: 39 is refused, while 40 or
  // more passes. Null is tested first, since the size is read through the pointer.
  return out != nullptr && out->size >= sizeof(Struct);
}

}  // namespace

extern "C" {

int32_t checkdigit_decide(const char* text, size_t length) {
  return static_cast<int32_t>(checkdigit::Decide(Text(text, length)));
}

void checkdigit_decide_many(const char* texts, const size_t* lengths,
                            size_t count, int8_t* codes) {
  for (size_t index = 0; index < count; ++index) {
    // The codes run from 0 to 2, so the narrowing to int8_t keeps them.
    codes[index] =
        static_cast<int8_t>(checkdigit::Decide(Text(texts, lengths[index])));
    // No separators are skipped: lengths 9, 0 and 8 put the texts at bytes 0, 9 and 9. The step
    // must follow the decision, which reads from the current start.
    texts += lengths[index];
  }
}

int checkdigit_explain(const char* text, size_t length,
                       checkdigit_explanation* explanation) {
  // Refusing before the work and the writes leaves the struct as the caller had it.
  if (!HasRoom(explanation)) {
    return -1;
  }
  const checkdigit::Explanation explained =
      checkdigit::Explain(Text(text, length));
  explanation->result = static_cast<int32_t>(explained.result);
  explanation->reason = static_cast<int32_t>(explained.reason);
  explanation->position = explained.position;
  explanation->length = explained.length;
  explanation->expected_count = static_cast<uint32_t>(explained.expected.count);
  // Every entry is copied, used or not; `expected_count` tells how many count.
  std::copy(explained.expected.digits.begin(), explained.expected.digits.end(),
            std::begin(explanation->expected));
  return 0;
}

int checkdigit_complete(const char* head, size_t length,
                        checkdigit_completion* completion) {
  if (!HasRoom(completion)) {
    return -1;
  }
  const checkdigit::Completion completed =
      checkdigit::Complete(Text(head, length));
  // A missing digit becomes -1, which no real digit, 0 included, can be mistaken for.
  completion->digit = completed.digit.value_or(-1);
  completion->reason = static_cast<int32_t>(completed.reason);
  completion->position = completed.position;
  completion->length = completed.length;
  // Clearing comes first so that a head without a digit leaves only NULs, not what an earlier call
  // stored. A completed number fills all nine places, so it cannot be read as a C string.
  std::fill(std::begin(completion->number), std::end(completion->number), '\0');
  const std::string_view number = completed.number;
  std::copy(number.begin(), number.end(), std::begin(completion->number));
  return 0;
}

size_t checkdigit_compact(const char* text, size_t length, size_t* start) {
  const std::string_view whole = Text(text, length);
  // Trimming narrows the view without moving any bytes, so the distance between the two starts is
  // the count of leading spaces. A text of spaces alone reports start 0 and length 0.
  const std::string_view compact = checkdigit::numtext::TrimSpacesView(whole);
  *start =
      compact.empty() ? 0 : static_cast<size_t>(compact.data() - whole.data());
  return compact.size();
}

size_t checkdigit_sentence(const char* text, size_t length, char* buffer,
                           size_t capacity) {
  const std::string_view number = Text(text, length);
  // The explanation and the text it was made from are passed together and must belong to each
  // other.
  return Written(checkdigit::SentenceOf(checkdigit::Explain(number), number),
                 buffer, capacity);
}

size_t checkdigit_explain_json(const char* text, size_t length, char* buffer,
                               size_t capacity) {
  const std::string_view number = Text(text, length);
  return Written(checkdigit::JsonOf(checkdigit::Explain(number), number),
                 buffer, capacity);
}

int checkdigit_validate(const char* text, size_t length,
                        checkdigit_validation* validation) {
  if (!HasRoom(validation)) {
    return -1;
  }
  const std::string_view number = Text(text, length);
  // One explanation serves both the result and the JSON, so the two agree.
  const checkdigit::Explanation explained = checkdigit::Explain(number);
  validation->result = static_cast<int32_t>(explained.result);
  size_t start = 0;
  // The start goes through a size_t local because the struct's field is a uint64_t, a different
  // type where size_t is narrower.
  validation->length = checkdigit_compact(text, length, &start);
  validation->start = start;
  validation->json_length =
      Written(checkdigit::JsonOf(explained, number), validation->json,
              sizeof validation->json);
  // Success here says nothing about the number itself; an invalid or malformed text also returns
  // 0.
  return 0;
}

size_t checkdigit_completion_sentence(const char* head, size_t length,
                                      char* buffer, size_t capacity) {
  const std::string_view text = Text(head, length);
  return Written(checkdigit::SentenceOf(checkdigit::Complete(text), text),
                 buffer, capacity);
}

const char* checkdigit_result_name(int32_t result) {
  // The names are the library's; each is a literal, so NUL-terminated.
  switch (result) {
    case CHECKDIGIT_VALID:
    case CHECKDIGIT_INVALID:
    case CHECKDIGIT_MALFORMED:
      // The case labels guard the cast: 3 or -1 falls to the default and gives null.
      return checkdigit::NameOf(static_cast<Result>(result)).data();
    default:
      return nullptr;
  }
}

const char* checkdigit_reason_name(int32_t reason) {
  switch (reason) {
    case CHECKDIGIT_REASON_NONE:
    case CHECKDIGIT_REASON_EMPTY:
    case CHECKDIGIT_REASON_LENGTH:
    case CHECKDIGIT_REASON_NOT_INTEGER_TEXT:
      return checkdigit::NameOf(static_cast<Reason>(reason)).data();
    // checkdigit_reason_name answers null only for an unknown value; NONE is known and has a name.
    default:
      return nullptr;
  }
}

int32_t checkdigit_result_named(const char* name, size_t length) {
  const std::optional<Result> result =
      checkdigit::ResultNamed(Text(name, length));
  // Testing the value instead would take valid, whose code is 0, for a name not found.
  return result ? static_cast<int32_t>(*result) : -1;
}

int checkdigit_generate(int32_t kind, uint64_t seed, uint64_t index,
                        char* buffer) {
  // The name lookup doubles as the check of `kind`, and must precede the cast to Result.
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  const checkdigit::TestNumber number =
      checkdigit::Generate(static_cast<Result>(kind), seed, index);
  std::memcpy(buffer, number.view().data(), number.size());
  // The length is at most 12, so it fits an int. It may be 0, as a malformed number can be empty,
  // so callers should test for a negative value.
  return static_cast<int>(number.size());
}

int64_t checkdigit_generate_lines(int32_t kind, uint64_t seed, uint64_t first,
                                  size_t count, char* buffer) {
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  char* end = buffer;
  // The comparison is != because the unsigned sum may wrap. From 2^64 - 2 with a count of 4 the
  // indices are 2^64 - 2, 2^64 - 1, 0 and 1, ending at 2; with < the loop would not start. A count
  // of 0 ends at once.
  for (uint64_t index = first; index != first + count; ++index) {
    const checkdigit::TestNumber number =
        checkdigit::Generate(static_cast<Result>(kind), seed, index);
    std::memcpy(end, number.view().data(), number.size());
    // `end` is the only record of where the next line goes, since malformed numbers differ in
    // length.
    end += number.size();
    *end++ = '\n';
  }
  // Line feeds are included: three valid numbers give 30.
  return end - buffer;
}

const char* checkdigit_version(void) { return CHECKDIGIT_VERSION; }

}  // extern "C"
