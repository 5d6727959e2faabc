// The decision: what a text is as the `checkdigit` program's one argument, a
// valid number, a number with a wrong check digit, or no number at all.
#ifndef CHECKDIGIT_DECIDE_HPP
#define CHECKDIGIT_DECIDE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/numtext.hpp"
#include "checkdigit/rule.hpp"

namespace checkdigit {

// What a text is as a number. The values are the result codes the
// `checkdigit` program prints and exits with.
enum class Result : std::int32_t {
  Valid = 0,      // a well-formed number whose check digit is accepted
  Invalid = 1,    // a well-formed number whose check digit is wrong
  Malformed = 2,  // empty, not nine characters, or not integer text
};

// The answer of the `checkdigit` program for `argument` as its one argument:
// the argument without its leading and trailing spaces (only spaces; tabs
// stay) is `Malformed` unless `IsWellFormedNumber`, and otherwise `Valid` or
// `Invalid` as `ValidateNumber` says. Reads `argument` in place.
[[nodiscard, gnu::always_inline]] constexpr Result Decide(
    std::string_view argument) noexcept;

// True exactly when `text` is nine characters long and the whole of it is
// integer text as `numtext::ParseInt` reads it. The length is tested first,
// so a text of any other length is never parsed. Well formed is wider than
// nine decimal digits: a leading sign, a base prefix ('$', 'x', 'X', "0x",
// "0X", '%', '&'), hexadecimal letters after a hexadecimal prefix, leading
// zeros and a leading tab all pass, as long as every character is read; a
// digit too large for its base, an inner or trailing blank, or a sign or
// prefix with no digit after it fails.
[[nodiscard]] constexpr bool IsWellFormedNumber(std::string_view text) noexcept;

// True when `text` is nine decimal digits: the common number, which needs
// no trimming, is always well formed, and holds no line end, so a reader of
// lines may take it as a whole line once the line end follows it. `Decide`
// answers such a text without reading it a second time.
[[nodiscard]] constexpr bool IsNineDigits(std::string_view text) noexcept;

// Implementation details follow.

namespace detail {

// `Decide` of a text known to be nine decimal digits: such a text has no
// space to trim and is always well formed (see `IsWellFormedNumber`). It is
// the whole work of deciding most numbers, so it is always inlined.
//
// The ninth digit is the check digit, the ten's complement of the total's
// last digit, exactly when it and the head's kept last digits add up to a
// multiple of ten: so the answer is a shift of a mask, with no branch on
// it. Only a
// number that starts with "90" may lie in the shifted block, and only one
// that is not valid by the plain rule needs the block's test.
[[gnu::always_inline]] constexpr Result DecideNineDigits(
    std::string_view number) noexcept {
  constexpr std::uint64_t kFirstTwo = 0xFFFF;
  constexpr std::uint64_t kNinety = 0x3039;  // "90", its first byte lowest
  // Bits 0, 10, 20, 30 and 40: every sum ends in 0 at one of them.
  constexpr std::uint64_t kSumsEndingInZero = 0x10040100401;
  const std::uint64_t head = numtext::LoadEightBytes(number.data());
  const std::uint32_t lastDigits = LastDigitsOfHead(head);
  const auto ninth =
      static_cast<std::uint32_t>(numtext::DigitValue(number[kHeadLength]));
  const auto result = static_cast<Result>(
      ((kSumsEndingInZero >> (lastDigits + ninth)) & 1U) ^ 1U);
  // One branch, bitwise: as two, the compiler may test the result first,
  // which is as likely one way as the other.
  if ((static_cast<int>((head & kFirstTwo) == kNinety) &
       static_cast<int>(result == Result::Invalid)) != 0) [[unlikely]] {
    return AcceptCheckCharacter(number, kCheckDigitOfTotal[lastDigits],
                                static_cast<std::int32_t>(ninth)) == 0
               ? Result::Valid
               : Result::Invalid;
  }
  return result;
}

}  // namespace detail

constexpr bool IsNineDigits(std::string_view text) noexcept {
  return text.size() == kNumberLength && detail::StartsWithEightDigits(text) &&
         detail::IsDigit(text.back());
}

constexpr bool IsWellFormedNumber(std::string_view text) noexcept {
  // Nine decimal digits are always integer text: no blank, sign or prefix
  // is there to read (a '0' is followed by a digit, never by 'x'), every
  // digit is below 10, and the value is at most 999999999, below the limit
  // 2147483647. Only other texts need the whole grammar.
  return text.size() == kNumberLength &&
         (IsNineDigits(text) || numtext::ParseInt(text).errorPosition == 0);
}

namespace detail {

// `Decide` of any text: trimmed, tested for its form, validated. Never in
// line, so that a caller that decides nine digits in line keeps its
// registers and needs no frame of its own for it.
[[gnu::noinline]] constexpr Result DecideAnyText(
    std::string_view argument) noexcept {
  const std::string_view number = numtext::TrimSpacesView(argument);
  if (number.empty() || !IsWellFormedNumber(number)) {
    return Result::Malformed;
  }
  return ValidateNumber(number) == 0 ? Result::Valid : Result::Invalid;
}

}  // namespace detail

// The common argument, nine digits, is decided in line; any other text by a
// call.
constexpr Result Decide(std::string_view argument) noexcept {
  return IsNineDigits(argument) ? detail::DecideNineDigits(argument)
                                : detail::DecideAnyText(argument);
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_DECIDE_HPP
