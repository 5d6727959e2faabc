// What may be told of a text: its explanation (why it is no number, and
// which check digits its head is accepted with), the completion of a head
// with its check digit, the one sentence of each that a person is told,
// the JSON object of an explanation, and the names of results and reasons.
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

// What completing a head gives. One made otherwise than by `Complete` is
// that of the empty head.
struct Completion {
  // The digit that makes the trimmed head a `Valid` number, or none.
  std::optional<std::int32_t> digit;
  // That number, the trimmed head followed by the digit; empty when there is
  // no digit.
  numtext::FixedText<kNumberLength> number;
  // Why there is none: `Empty`, `Length` (the trimmed head is not eight
  // characters) or `NotIntegerText` (the head followed by its check digit is
  // not integer text). `Reason::None` when there is a digit.
  Reason reason = Reason::Empty;
  // The length of the head without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the completed number at
  // which reading it stopped. Otherwise 0.
  int position = 0;
  // For `Length`: whether every byte of the trimmed head is ASCII, so that
  // its length counts characters. Otherwise true.
  bool ascii = true;
};

// Completes `head`, without its leading and trailing spaces, into a number:
// the digit is `ComputeCheckDigit` of the trimmed head when that head is
// eight characters and the head followed by the digit is `Valid`. Inside the
// shifted block, where the digit above is accepted too, it is still the
// plain check digit. "1234" and "123456789" have no digit (the wrong
// length), nor has "%1010101" (7 is no binary digit).
[[nodiscard]] constexpr Completion Complete(std::string_view head) noexcept;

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

// The one English sentence that tells a person what `completion` says of
// the head it completes, in the manner of the sentence of an explanation:
//   a digit:           "Its check digit is 8."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a head has 8." ("It has 24
//                       bytes, and a head has 8 characters of one byte
//                       each." where the trimmed head holds a byte that is
//                       not ASCII)
//   not integer text:  "With its check digit it is not integer text:
//                       reading stopped at character 9."
[[nodiscard]] constexpr Sentence SentenceOf(
    const Completion& completion) noexcept;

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

// Appends `bytes` to `json` (a `Json`, or a std::string) as a JSON string,
// quotes included, that gives the bytes back: '"', '\\' and the control
// characters are escaped, valid UTF-8 is copied as it is, and each byte
// that is not part of valid UTF-8 is written as the escape of the lone
// surrogate U+DC00 plus the byte (0x80 to 0xFF become \udc80 to \udcff),
// which no valid UTF-8 text holds. Decoding the string and encoding it as
// UTF-8 with such surrogates turned back into their bytes (Python's
// "surrogateescape") restores the input exactly. A sentence is ASCII, and
// so only escaped.
template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes);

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

constexpr Completion Complete(std::string_view head) noexcept {
  const std::string_view trimmed = numtext::TrimSpacesView(head);
  Completion completion;
  completion.length = trimmed.size();
  if (trimmed.empty()) {
    completion.reason = Reason::Empty;
  } else if (trimmed.size() != kHeadLength) {
    completion.reason = Reason::Length;
    completion.ascii = detail::IsAscii(trimmed);
  } else {
    // The number is nine characters with no space at either end, and its
    // ninth is the head's own check digit: so it is `Valid` unless it is not
    // integer text.
    const std::int32_t digit = ComputeCheckDigit(trimmed);
    const numtext::FixedText<kNumberLength> number =
        detail::WithCheckDigit(trimmed, digit);
    if (Decide(number) == Result::Valid) {
      completion.digit = digit;
      completion.number = number;
      completion.reason = Reason::None;
    } else {
      completion.reason = Reason::NotIntegerText;
      completion.position = numtext::ParseInt(number).errorPosition;
    }
  }
  return completion;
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

constexpr Sentence SentenceOf(const Completion& completion) noexcept {
  Sentence sentence;
  if (completion.digit) {
    sentence.Append("Its check digit is ");
    sentence.Append(static_cast<char>('0' + *completion.digit));
    sentence.Append('.');
    return sentence;
  }
  detail::AppendReason(sentence, completion.reason, completion.length,
                       completion.ascii, completion.position,
                       "With its check digit it", "a head", kHeadLength);
  return sentence;
}

namespace detail {

// Appends `piece` to `text`: a FixedText or a std::string.
template <typename Text>
constexpr void Put(Text& text, std::string_view piece) {
  // not covered: decided when compiling, for each kind of text.
  if constexpr (requires { text.Append(piece); }) {
    text.Append(piece);
  } else {
    text.append(piece);
  }
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// it does not start with one (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
constexpr std::size_t Utf8SequenceLength(std::string_view bytes) noexcept {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
  };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;  // the bounds of the second byte
  unsigned high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = first == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    low = first == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    high = first == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t index = 2; index < length; ++index) {
    if (byte(index) < 0x80 || byte(index) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace detail

template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  constexpr unsigned kFirstPrintable = 0x20;
  constexpr unsigned kFirstNotAscii = 0x80;
  constexpr unsigned kEscapedByteBase = 0xDC00;
  constexpr unsigned kNibble = 4;
  const auto escape = [&json, kHexDigits](unsigned codePoint) {
    const std::array<char, 6> escaped{
        '\\',
        'u',
        kHexDigits[(codePoint >> (3 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> (2 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> kNibble) & 0xFU],
        kHexDigits[codePoint & 0xFU]};
    detail::Put(json, {escaped.data(), escaped.size()});
  };
  detail::Put(json, "\"");
  while (!bytes.empty()) {
    const auto code = static_cast<unsigned char>(bytes.front());
    std::size_t taken = 1;
    if (code == '"' || code == '\\') {
      const std::array<char, 2> escaped{'\\', bytes.front()};
      detail::Put(json, {escaped.data(), escaped.size()});
    } else if (code < kFirstPrintable) {
      escape(code);
    } else if (code < kFirstNotAscii) {
      detail::Put(json, bytes.substr(0, 1));
    } else if (const std::size_t length = detail::Utf8SequenceLength(bytes);
               length != 0) {
      detail::Put(json, bytes.substr(0, length));
      taken = length;
    } else {
      escape(kEscapedByteBase + code);
    }
    bytes.remove_prefix(taken);
  }
  detail::Put(json, "\"");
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
  AppendJsonString(json, SentenceOf(explanation));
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
