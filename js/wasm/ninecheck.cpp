// The WebAssembly module of the npm package ninecheck: the library's calls
// on texts that JavaScript writes as UTF-8 into the module's memory. It
// imports nothing; every answer is the library's own.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"

namespace {

// An explanation or a completion, laid out for JavaScript to read as
// int32 values: result or digit (-1 for none), reason, length, position,
// and the accepted check digits with their count.
struct Answer {
  std::int32_t resultOrDigit;
  std::int32_t reason;
  std::int32_t length;
  std::int32_t position;
  std::int32_t expectedCount;
  std::int32_t expected[2];
};

Answer answer;

std::string_view Text(const char* text, std::size_t length) {
  return {text, length};
}

}  // namespace

extern "C" {

// 0, 1 or 2: what the checkdigit program answers for the text.
[[clang::export_name("decide")]] std::int32_t Decide(const char* text,
                                                     std::size_t length) {
  return static_cast<std::int32_t>(checkdigit::Decide(Text(text, length)));
}

// The codes of `count` texts laid end to end from `texts`, the length of
// each in `lengths`, written to `codes`.
[[clang::export_name("decide_many")]] void DecideMany(
    const char* texts, const std::uint32_t* lengths, std::size_t count,
    std::int8_t* codes) {
  for (std::size_t index = 0; index < count; ++index) {
    const std::string_view text = Text(texts, lengths[index]);
    codes[index] = static_cast<std::int8_t>(checkdigit::Decide(text));
    texts += lengths[index];
  }
}

// The explanation of the text, in the answer whose address it returns.
[[clang::export_name("explain")]] const Answer* Explain(const char* text,
                                                        std::size_t length) {
  const checkdigit::Explanation explanation =
      checkdigit::Explain(Text(text, length));
  answer = {static_cast<std::int32_t>(explanation.result),
            static_cast<std::int32_t>(explanation.reason),
            static_cast<std::int32_t>(explanation.length),
            explanation.position,
            static_cast<std::int32_t>(explanation.expected.count),
            {explanation.expected.digits[0], explanation.expected.digits[1]}};
  return &answer;
}

// The completion of the head, in the answer whose address it returns.
[[clang::export_name("complete")]] const Answer* Complete(const char* head,
                                                          std::size_t length) {
  const checkdigit::Completion completion =
      checkdigit::Complete(Text(head, length));
  answer = {completion.digit.value_or(-1),
            static_cast<std::int32_t>(completion.reason),
            static_cast<std::int32_t>(completion.length),
            completion.position,
            0,
            {0, 0}};
  return &answer;
}

// The text without its leading and trailing spaces: where it starts in the
// text and how long it is, two int32 values at the address it returns.
[[clang::export_name("compact")]] const std::int32_t* Compact(
    const char* text, std::size_t length) {
  static std::int32_t compacted[2];
  const std::string_view whole = Text(text, length);
  const std::string_view trimmed = checkdigit::numtext::TrimSpacesView(whole);
  compacted[0] = static_cast<std::int32_t>(trimmed.data() - whole.data());
  compacted[1] = static_cast<std::int32_t>(trimmed.size());
  return compacted;
}

}  // extern "C"
