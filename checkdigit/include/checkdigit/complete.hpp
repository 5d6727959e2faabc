// The completion of a head: the digit that makes it a valid number, and
// the one sentence of it that a person is told, in the manner of an
// explanation's (<checkdigit/explain.hpp>).
#ifndef CHECKDIGIT_COMPLETE_HPP
#define CHECKDIGIT_COMPLETE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "checkdigit/decide.hpp"
#include "checkdigit/explain.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/rule.hpp"

namespace checkdigit {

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

// Implementation details follow.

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

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_COMPLETE_HPP
