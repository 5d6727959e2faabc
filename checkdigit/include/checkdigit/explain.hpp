// What may be told of a text: its explanation (why it is no number, and
// which check digits its head is accepted with), the one sentence of it
// that a person is told, its JSON object, and the names of results and
// reasons. The completion of a head, told in the same manner, is
// <checkdigit/complete.hpp>'s.
#ifndef CHECKDIGIT_EXPLAIN_HPP
#define CHECKDIGIT_EXPLAIN_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "checkdigit/decide.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/rule.hpp"

namespace checkdigit {

// Why a text is no well-formed number.
enum class Reason : std::uint8_t {
  None,            // it is well formed
  Empty,           // nothing is left once its spaces are trimmed
  Length,          // trimmed, it is not as long as it must be
  NotIntegerText,  // long enough, but not integer text
};

// The check digits that a head is accepted with, in increasing order: none,
// one, or two (the check digit and the one above it, inside the shifted
// block).
struct CheckDigits {
  std::array<std::int32_t, 2> digits{};
  std::size_t count = 0;

  [[nodiscard]] constexpr const std::int32_t* begin() const noexcept {
    return digits.data();
  }
  [[nodiscard]] constexpr const std::int32_t* end() const noexcept {
    return digits.data() + count;
  }
  constexpr bool operator==(const CheckDigits&) const noexcept = default;
};

// All that may be told about a text as the `checkdigit` program's argument.
// One made otherwise than by `Explain` is that of the empty text.
struct Explanation {
  // Always `Decide(text)`.
  Result result = Result::Malformed;
  // `Reason::None` unless `result` is `Malformed`; then `Empty`, `Length`
  // (the trimmed text is not nine characters) or `NotIntegerText`.
  Reason reason = Reason::Empty;
  // The length of the text without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the trimmed text at which
  // reading it as integer text stopped. Otherwise 0.
  int position = 0;
  // For a well-formed text (`Valid` or `Invalid`): exactly the digits d for
  // which the trimmed text's first eight characters followed by d are
  // `Valid`. This may be none: "%10101010" is well formed, but its head's
  // check digit 7 is no binary digit, so "%10101017" is malformed. Empty for
  // a malformed text.
  CheckDigits expected;
  // For a well-formed text, its ninth character: the check character that
  // the sentence names. Otherwise NUL.
  char check = '\0';
  // For `Length`: whether every byte of the trimmed text is ASCII, so that
  // its length counts characters. Otherwise true.
  bool ascii = true;

  constexpr bool operator==(const Explanation&) const noexcept = default;
};

// The explanation of `text` as the one argument of the `checkdigit` program.
[[nodiscard]] constexpr Explanation Explain(std::string_view text) noexcept;

// Room for every sentence that `SentenceOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestSentence = 127;
using Sentence = numtext::FixedText<kLongestSentence>;

// The one English sentence that tells a person what `explanation` says of
// the text it explains: a complete sentence, capitalized and ending in a
// period, the same on every surface.
//   valid:             "It is a valid number."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a number has 9."
//   not integer text:  "It is not integer text: reading stopped at
//                       character 5."
//   wrong check digit: "The check digit is 9 and 8 was expected.", "... and
//                       4 or 5 was expected.", or, when no digit is
//                       accepted, "The check digit is 0, and no check digit
//                       is accepted after the first eight characters." (A
//                       check character that is no decimal digit, as in
//                       "$FFFFFFFF", is called the check character.)
// A length counts bytes, and a byte is a character to a reader only in
// ASCII: for a text with a byte that is not ASCII the sentence says bytes
// ("It has 10 bytes, and a number has 9 characters of one byte each." for
// "12345678é", nine characters of ten bytes).
[[nodiscard]] constexpr Sentence SentenceOf(
    const Explanation& explanation) noexcept;

// Room for every JSON object that `JsonOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestJson = 255;
using Json = numtext::FixedText<kLongestJson>;

// `explanation` as one JSON object, the one that every surface
// gives, with its members in this order and no white space:
//   {"result":"valid","code":0,"expected":[8],"sentence":"It is a valid
//    number."}
//   {"result":"invalid","code":1,"expected":[4,5],"sentence":"The check
//    digit is 3 and 4 or 5 was expected."}
//   {"result":"malformed","code":2,"reason":"length","length":4,
//    "sentence":"It has 4 characters, and a number has 9."}
// `result` (`NameOf` the result) and `code` (its value) always; for a
// well-formed text `expected`, the check digits; for a malformed one
// `reason` (`NameOf` the reason), with `length` for a length and `position`
// for a text that is not integer text; last, `sentence`, `SentenceOf` the
// explanation. Every byte is ASCII: a string's '"', '\\' and control
// characters are escaped.
[[nodiscard]] constexpr Json JsonOf(const Explanation& explanation) noexcept;

// The names under which the results and reasons are shown to people and
// programs ("valid", "invalid", "malformed"; "empty", "length",
// "not-integer-text"; "" for `Reason::None`, and for a value that is none of
// the enumeration's): every surface uses these.
[[nodiscard]] constexpr std::string_view NameOf(Result result) noexcept;
[[nodiscard]] constexpr std::string_view NameOf(Reason reason) noexcept;

// The result that `NameOf` names `name`; none for any other text.
[[nodiscard]] constexpr std::optional<Result> ResultNamed(
    std::string_view name) noexcept;

// Implementation details follow.

namespace detail {

// True when every byte of `bytes` is ASCII, so that a count of bytes is a
// count of characters.
constexpr bool IsAscii(std::string_view bytes) noexcept {
  constexpr unsigned char kLastAscii = 0x7F;
  return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
    return static_cast<unsigned char>(byte) <= kLastAscii;
  });
}

// `head`, eight characters, followed by the character of `digit` (0 to 9).
constexpr numtext::FixedText<kNumberLength> WithCheckDigit(
    std::string_view head, std::int32_t digit) noexcept {
  numtext::FixedText<kNumberLength> number{head};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

// The digits d for which `head`, eight characters, followed by d is `Valid`.
// Only two can be: a ninth character is accepted when it is the head's check
// digit, or inside the shifted block when it is one above it (modulo 10). So
// those two are put to `Decide`, and no other digit.
constexpr CheckDigits AcceptedCheckDigits(std::string_view head) noexcept {
  constexpr std::int32_t kDigits = 10;
  const std::int32_t plain = ComputeCheckDigit(head);
  const std::int32_t above = (plain + 1) % kDigits;
  CheckDigits accepted;
  for (std::int32_t digit = 0; digit < kDigits; ++digit) {
    if ((digit == plain || digit == above) &&
        Decide(WithCheckDigit(head, digit)) == Result::Valid) {
      accepted.digits[accepted.count++] = digit;
    }
  }
  return accepted;
}

}  // namespace detail

constexpr Explanation Explain(std::string_view text) noexcept {
  const std::string_view number = numtext::TrimSpacesView(text);
  Explanation explanation;
  explanation.result = Decide(text);
  explanation.length = number.size();
  if (explanation.result != Result::Malformed) {
    explanation.reason = Reason::None;
    explanation.expected =
        detail::AcceptedCheckDigits(number.substr(0, kHeadLength));
    explanation.check = number[kHeadLength];
  } else if (number.empty()) {
    explanation.reason = Reason::Empty;
  } else if (number.size() != kNumberLength) {
    explanation.reason = Reason::Length;
    explanation.ascii = detail::IsAscii(number);
  } else {
    explanation.reason = Reason::NotIntegerText;
    explanation.position = numtext::ParseInt(number).errorPosition;
  }
  return explanation;
}

namespace detail {

// Appends the decimal digits of `value`.
template <std::size_t Capacity>
constexpr void AppendDecimal(numtext::FixedText<Capacity>& sentence,
                             std::uint64_t value) noexcept {
  constexpr std::uint64_t kBase = 10;
  std::array<char, 20> digits{};  // 2^64 has twenty decimal digits
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % kBase);
    value /= kBase;
  } while (value != 0);
  while (count != 0) {
    sentence.Append(digits[--count]);
  }
}

}  // namespace detail

namespace detail {

// Appends the sentence of a text that is not `whole` ("a number", "a head",
// of `wholeLength` characters) for `reason`, which is not `Reason::None`:
// `length` is the length of the text without its spaces, `ascii` whether
// every byte of it is ASCII, and `position` where reading it (with `read`,
// what was read: "It", or "With its check digit it") stopped.
constexpr void AppendReason(Sentence& sentence, Reason reason,
                            std::size_t length, bool ascii, int position,
                            std::string_view read, std::string_view whole,
                            std::size_t wholeLength) noexcept {
  // not covered: every reason has a case, so none falls past them.
  switch (reason) {
    case Reason::Empty:
      sentence.Append("It is empty, or spaces only.");
      return;
    case Reason::Length:
      sentence.Append("It has ");
      AppendDecimal(sentence, length);
      sentence.Append(ascii ? " character" : " byte");
      if (length != 1) {
        sentence.Append('s');
      }
      sentence.Append(", and ");
      sentence.Append(whole);
      sentence.Append(" has ");
      AppendDecimal(sentence, wholeLength);
      sentence.Append(ascii ? "." : " characters of one byte each.");
      return;
    case Reason::NotIntegerText:
    // not covered: never called with Reason::None, which has a case so that
    // every reason has one.
    case Reason::None:
      // Reading stops at the first byte that is not ASCII, if not before:
      // so every byte before the position is a character.
      sentence.Append(read);
      sentence.Append(" is not integer text: reading stopped at character ");
      AppendDecimal(sentence, static_cast<std::uint64_t>(position));
      sentence.Append('.');
      return;
  }
}

}  // namespace detail

constexpr Sentence SentenceOf(const Explanation& explanation) noexcept {
  Sentence sentence;
  if (explanation.reason != Reason::None) {
    detail::AppendReason(sentence, explanation.reason, explanation.length,
                         explanation.ascii, explanation.position, "It",
                         "a number", kNumberLength);
    return sentence;
  }
  if (explanation.result == Result::Valid) {
    sentence.Append("It is a valid number.");
    return sentence;
  }
  const char found = explanation.check;
  sentence.Append(detail::IsDigit(found) ? "The check digit is "
                                         : "The check character is ");
  sentence.Append(found);
  if (explanation.expected.count == 0) {
    sentence.Append(
        ", and no check digit is accepted after the first eight characters.");
    return sentence;
  }
  const char* separator = " and ";
  for (const std::int32_t digit : explanation.expected) {
    sentence.Append(separator);
    sentence.Append(static_cast<char>('0' + digit));
    separator = " or ";
  }
  sentence.Append(" was expected.");
  return sentence;
}

constexpr Json JsonOf(const Explanation& explanation) noexcept {
  Json json;
  json.Append(R"({"result":")");
  json.Append(NameOf(explanation.result));
  json.Append(R"(","code":)");
  detail::AppendDecimal(json, static_cast<std::uint64_t>(explanation.result));
  if (explanation.result != Result::Malformed) {
    json.Append(R"(,"expected":[)");
    for (const std::int32_t digit : explanation.expected) {
      if (json.view().back() != '[') {
        json.Append(',');
      }
      json.Append(static_cast<char>('0' + digit));
    }
    json.Append(']');
  } else {
    json.Append(R"(,"reason":")");
    json.Append(NameOf(explanation.reason));
    json.Append('"');
    if (explanation.reason == Reason::Length) {
      json.Append(R"(,"length":)");
      detail::AppendDecimal(json, explanation.length);
    } else if (explanation.reason == Reason::NotIntegerText) {
      json.Append(R"(,"position":)");
      detail::AppendDecimal(json,
                            static_cast<std::uint64_t>(explanation.position));
    }
  }
  json.Append(R"(,"sentence":)");
  numtext::AppendJsonString(json, SentenceOf(explanation));
  json.Append('}');
  return json;
}

constexpr std::string_view NameOf(Result result) noexcept {
  switch (result) {
    case Result::Valid:
      return "valid";
    case Result::Invalid:
      return "invalid";
    case Result::Malformed:
      return "malformed";
  }
  return "";
}

constexpr std::string_view NameOf(Reason reason) noexcept {
  switch (reason) {
    case Reason::Empty:
      return "empty";
    case Reason::Length:
      return "length";
    case Reason::NotIntegerText:
      return "not-integer-text";
    case Reason::None:
      return "";
  }
  return "";
}

constexpr std::optional<Result> ResultNamed(std::string_view name) noexcept {
  constexpr std::array<Result, 3> kResults{Result::Valid, Result::Invalid,
                                           Result::Malformed};
  for (const Result result : kResults) {
    if (name == NameOf(result)) {
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_EXPLAIN_HPP
