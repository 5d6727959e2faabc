// The C interface over the C++ library: each call maps the library's answer
// onto the C types of <checkdigit/checkdigit.h>, and works nothing out
// itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "checkdigit/checkdigit.h"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"

namespace {

using checkdigit::Reason;
using checkdigit::Result;

// The C names of the results and reasons are the library's values.
static_assert(CHECKDIGIT_VALID == static_cast<int>(Result::Valid) &&
              CHECKDIGIT_INVALID == static_cast<int>(Result::Invalid) &&
              CHECKDIGIT_MALFORMED == static_cast<int>(Result::Malformed));
// Codes cross this interface by plain static_cast in both directions, so these equalities are what
// make the casts right: renumbering either side stops the build here.
static_assert(CHECKDIGIT_REASON_NONE == static_cast<int>(Reason::None) &&
              CHECKDIGIT_REASON_EMPTY == static_cast<int>(Reason::Empty) &&
              CHECKDIGIT_REASON_LENGTH == static_cast<int>(Reason::Length) &&
              CHECKDIGIT_REASON_NOT_INTEGER_TEXT ==
                  static_cast<int>(Reason::NotIntegerText));
// Room for the longest sentence and object, and their NUL.
static_assert(CHECKDIGIT_SENTENCE_CAPACITY == checkdigit::kLongestSentence + 1);
static_assert(CHECKDIGIT_JSON_CAPACITY == checkdigit::kLongestJson + 1);
// checkdigit_complete copies the library's number into the struct's fixed array with no bound of
// its own, so the two lengths must agree.
static_assert(CHECKDIGIT_NUMBER_LENGTH == checkdigit::kNumberLength &&
              CHECKDIGIT_HEAD_LENGTH == checkdigit::kHeadLength);
// checkdigit_generate is not told how large the caller's buffer is. Callers size it by this
// constant, so it has to match the longest number that the library makes.
static_assert(CHECKDIGIT_LONGEST_TEST_NUMBER == checkdigit::kLongestTestNumber);

// The text of a pointer and a length; a null pointer of length 0 is the
// empty text.
std::string_view Text(const char* text, std::size_t length) noexcept {
  // Any pointer is dropped when the length is 0, so the data() of an empty text is null and is no
  // position in the caller's buffer.
  return length == 0 ? std::string_view{} : std::string_view{text, length};
}

// Writes `text` as snprintf does: at most `capacity` - 1 bytes and a NUL,
// unless `capacity` is 0; returns its whole length.
std::size_t Written(std::string_view text, char* buffer,
                    std::size_t capacity) noexcept {
  // With capacity 0 the buffer is not touched, so a call can just measure. The test also keeps
  // capacity - 1 from wrapping round to a huge count. For "valid" and capacity 4, three bytes
  // "val" are copied, the NUL goes to index 3, and 5 is returned.
  if (capacity != 0) {
    const std::size_t written = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), written);
    buffer[written] = '\0';
  }
  // The length leaves out the NUL and is not reduced by cutting, so a return value of at least
  // `capacity` tells the caller that the text was cut.
  return text.size();
}

// Whether a call may fill `out`: its size is at least the struct's first
// size, within which every field of the first release lies.
template <typename Struct>
bool HasRoom(const Struct* out, std::uint32_t firstSize) noexcept {
  // The null test must come first, as the size is read through the pointer. A larger size passes
  // too, so a caller with a longer struct is still served.
  return out != nullptr && out->size >= firstSize;
}
// A field added later is written only where the caller's size has room for
// it: these stop the build until every field past a first size is known to
// the call that fills it.
static_assert(sizeof(checkdigit_explanation) ==
                  CHECKDIGIT_EXPLANATION_FIRST_SIZE &&
              sizeof(checkdigit_completion) ==
                  CHECKDIGIT_COMPLETION_FIRST_SIZE);
// Together these say that position is the first field past the first size and that expected ends
// the struct with no padding after it, so one size test in checkdigit_validate covers all that
// lies between.
static_assert(offsetof(checkdigit_validation, position) ==
                  CHECKDIGIT_VALIDATION_FIRST_SIZE &&
              sizeof(checkdigit_validation) ==
                  offsetof(checkdigit_validation, expected) +
                      sizeof(checkdigit_validation::expected));

}  // namespace

extern "C" {

const char* checkdigit_version(void) { return CHECKDIGIT_VERSION_STRING; }

uint32_t checkdigit_version_number(void) { return CHECKDIGIT_VERSION_NUMBER; }

int32_t checkdigit_decide(const char* text, size_t length) {
  return static_cast<int32_t>(checkdigit::Decide(Text(text, length)));
}

// The pointers go to the library as they are, without passing through Text; `codes` needs room for
// `count` entries.
void checkdigit_decide_many(const char* texts, const size_t* lengths,
                            size_t count, int8_t* codes) {
  checkdigit::DecideEndToEnd(texts, lengths, count, codes);
}

void checkdigit_decide_pointers(const char* const* texts, const size_t* lengths,
                                size_t count, int8_t* codes) {
  checkdigit::DecidePointers(texts, lengths, count, codes);
}

// This call and the 64-bit one below use the same library name; the type of `offsets` selects the
// width, and the offsets are not converted here.
void checkdigit_decide_offsets32(const char* data, const int32_t* offsets,
                                 size_t count, int8_t* codes) {
  checkdigit::DecideOffsets(data, offsets, count, codes);
}

void checkdigit_decide_offsets64(const char* data, const int64_t* offsets,
                                 size_t count, int8_t* codes) {
  checkdigit::DecideOffsets(data, offsets, count, codes);
}

int checkdigit_explain(const char* text, size_t length,
                       checkdigit_explanation* explanation) {
  // Tested before any work, so a refused call leaves the struct as it was.
  if (!HasRoom(explanation, CHECKDIGIT_EXPLANATION_FIRST_SIZE)) {
    return -1;
  }
  const checkdigit::Explanation explained =
      checkdigit::Explain(Text(text, length));
  explanation->result = static_cast<int32_t>(explained.result);
  explanation->reason = static_cast<int32_t>(explained.reason);
  explanation->position = explained.position;
  explanation->length = explained.length;
  explanation->expected_count = static_cast<uint32_t>(explained.expected.count);
  // The whole digits array is copied, whatever the count; only the first expected_count entries
  // mean anything.
  std::copy(explained.expected.digits.begin(), explained.expected.digits.end(),
            std::begin(explanation->expected));
  return 0;
}

size_t checkdigit_explain_json(const char* text, size_t length, char* buffer,
                               size_t capacity) {
  const std::string_view number = Text(text, length);
  // Written runs within the same full expression, so a temporary returned by JsonOf is still alive
  // while its bytes are copied.
  return Written(checkdigit::JsonOf(checkdigit::Explain(number)), buffer,
                 capacity);
}

size_t checkdigit_sentence(const char* text, size_t length, char* buffer,
                           size_t capacity) {
  const std::string_view number = Text(text, length);
  return Written(checkdigit::SentenceOf(checkdigit::Explain(number)), buffer,
                 capacity);
}

size_t checkdigit_compact(const char* text, size_t length, size_t* start) {
  const std::string_view whole = Text(text, length);
  // The trimmed view points into `whole`, so subtracting the two pointers gives the start: for two
  // spaces, "123456788" and one space, the start is 2 and the length 9. An empty result skips the
  // subtraction and gives 0.
  const std::string_view compact = checkdigit::numtext::TrimSpacesView(whole);
  *start =
      compact.empty() ? 0 : static_cast<size_t>(compact.data() - whole.data());
  return compact.size();
}

int checkdigit_validate(const char* text, size_t length,
                        checkdigit_validation* validation) {
  if (!HasRoom(validation, CHECKDIGIT_VALIDATION_FIRST_SIZE)) {
    return -1;
  }
  const std::string_view number = Text(text, length);
  // The JSON, the sentence and the fields all come from this one explanation, so they cannot
  // disagree.
  const checkdigit::Explanation explained = checkdigit::Explain(number);
  validation->result = static_cast<int32_t>(explained.result);
  validation->reason = static_cast<int32_t>(explained.reason);
  // checkdigit_compact writes a size_t, which is narrower than the 64-bit field on 32-bit
  // platforms, so it fills a local that is then widened.
  size_t start = 0;
  validation->length = checkdigit_compact(text, length, &start);
  validation->start = start;
  validation->json_length =
      Written(checkdigit::JsonOf(explained), std::begin(validation->json),
              std::size(validation->json));
  // The narrowing loses nothing: the assertion on the sentence capacity bounds this length.
  validation->sentence_length = static_cast<uint32_t>(Written(
      checkdigit::SentenceOf(explained), std::begin(validation->sentence),
      std::size(validation->sentence)));
  // The fields past the first size, for a caller whose struct has them.
  if (validation->size >= sizeof(checkdigit_validation)) {
    // A caller whose size falls short of the full struct still gets 0, with these fields
    // untouched.
    validation->position = explained.position;
    validation->expected_count =
        static_cast<uint32_t>(explained.expected.count);
    std::copy(explained.expected.digits.begin(),
              explained.expected.digits.end(),
              std::begin(validation->expected));
  }
  return 0;
}

int checkdigit_complete(const char* head, size_t length,
                        checkdigit_completion* completion) {
  if (!HasRoom(completion, CHECKDIGIT_COMPLETION_FIRST_SIZE)) {
    return -1;
  }
  const checkdigit::Completion completed =
      checkdigit::Complete(Text(head, length));
  // -1 cannot be mistaken for a digit, as those run from 0 to 9.
  completion->digit = completed.digit.value_or(-1);
  completion->reason = static_cast<int32_t>(completed.reason);
  completion->position = completed.position;
  completion->length = completed.length;
  // Cleared first, so that with no digit, when the number is empty, nothing from an earlier call
  // stays in the array. A full number takes all nine places and leaves no NUL.
  std::fill(std::begin(completion->number), std::end(completion->number), '\0');
  const std::string_view number = completed.number;
  std::copy(number.begin(), number.end(), std::begin(completion->number));
  return 0;
}

size_t checkdigit_completion_sentence(const char* head, size_t length,
                                      char* buffer, size_t capacity) {
  const std::string_view text = Text(head, length);
  return Written(checkdigit::SentenceOf(checkdigit::Complete(text)), buffer,
                 capacity);
}

// Only known codes reach the cast to the enum. The generating calls below also use the null answer
// as their test of `kind`.
const char* checkdigit_result_name(int32_t result) {
  // The names are the library's; each is a literal, so NUL-terminated.
  switch (result) {
    case CHECKDIGIT_VALID:
    case CHECKDIGIT_INVALID:
    case CHECKDIGIT_MALFORMED:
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
    default:
      return nullptr;
  }
}

// The inverse of checkdigit_result_name; -1 is free to mean no match because the codes are 0, 1
// and 2.
int32_t checkdigit_result_named(const char* name, size_t length) {
  const std::optional<Result> result =
      checkdigit::ResultNamed(Text(name, length));
  return result ? static_cast<int32_t>(*result) : -1;
}

int checkdigit_generate(int32_t kind, uint64_t seed, uint64_t index,
                        char* buffer, size_t* length) {
  // A null name means that `kind` is no result, so the cast below only sees one of the three, and
  // neither output is written on failure.
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  const checkdigit::TestNumber number =
      checkdigit::Generate(static_cast<Result>(kind), seed, index);
  // No NUL is written, so the caller needs `*length` to find the end; a malformed number may be
  // empty, which gives 0.
  std::memcpy(buffer, number.view().data(), number.size());
  *length = number.size();
  return 0;
}

// The buffer needs `count` times (CHECKDIGIT_LONGEST_TEST_NUMBER + 1) bytes, and `*written` counts
// the line feeds too: three valid numbers of nine digits make 30 bytes.
int checkdigit_generate_lines(int32_t kind, uint64_t seed, uint64_t first,
                              size_t count, char* buffer, size_t* written) {
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  *written = checkdigit::GenerateLines(static_cast<Result>(kind), seed, first,
                                       count, '\n', buffer);
  return 0;
}

const char* checkdigit_kernel_name(void) {
  // Each name is a literal, so NUL-terminated.
  return checkdigit::NameOf(checkdigit::ChosenKernel()).data();
}

}  // extern "C"
