// The check-digit scheme, the validation of nine-character numbers, and the
// one decision every caller needs: is this text a valid number, a number with
// a wrong check digit, or no number at all?
//
// A number is nine characters: an eight-character head and a check
// character. The check digit of a head gives each of its eight positions an
// addend (8 down to 1) and a power-of-two weight (256 down to 2), reduces each
// weighted value to its repeated digit sum, and takes the ten's complement of
// the last digit of the total. For a head of eight decimal digits d1..d8:
//
//   t_i   = (d_i + 9 - i) mod 10
//   r_i   = repeated digit sum of t_i * 2^(9-i)   (0 when t_i is 0)
//   check = (10 - (r_1 + ... + r_8) mod 10) mod 10
//
// The routines work on text: every character is read through
// `numtext::DigitValue`, so a character that is not a decimal digit (a sign, a
// base prefix, a hexadecimal letter, a tab) takes part with the value
// `numtext::ParseFailureValue` and still yields a definite answer.
//
// Numbers from 900000005 to 905180008 may also carry the check digit plus one
// (a ninth digit 0 counts as one higher than 9).
//
// Nothing here allocates or fails, and every routine can run in constant
// evaluation.
#ifndef CHECKDIGIT_CHECKDIGIT_HPP
#define CHECKDIGIT_CHECKDIGIT_HPP

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/numtext.hpp"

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
[[nodiscard]] constexpr Result Decide(std::string_view argument) noexcept;

// True exactly when `text` is nine characters long and the whole of it is
// integer text as `numtext::ParseInt` reads it. The length is tested first,
// so a text of any other length is never parsed. Well formed is wider than
// nine decimal digits: a leading sign, a base prefix ('$', 'x', 'X', "0x",
// "0X", '%', '&'), hexadecimal letters after a hexadecimal prefix, leading
// zeros and a leading tab all pass, as long as every character is read; a
// digit too large for its base, an inner or trailing blank, or a sign or
// prefix with no digit after it fails.
[[nodiscard]] constexpr bool IsWellFormedNumber(std::string_view text) noexcept;

// The repeated digit sum of `value`, taken through its decimal text. Only the
// first eight characters of that text are added, and a '-' adds
// `numtext::ParseFailureValue`: 2304 gives 9, 1734969600 gives 9 (from
// 17349696), -5 gives -9999994. From 0 to 99999999 this is the ordinary
// repeated digit sum: 0 for 0, 1 to 9 for every other value.
[[nodiscard]] constexpr std::int32_t DigitSum(std::int32_t value) noexcept;

// The check digit of `head`, 0 to 9, from its first eight characters; -1 for
// the empty head. A head shorter than eight characters reads as if padded with
// non-digits. The weighted product wraps modulo 2^32.
[[nodiscard]] constexpr std::int32_t ComputeCheckDigit(
    std::string_view head) noexcept;

// 0 when `number` carries an accepted check digit, else 1: its ninth
// character must be the digit that `ComputeCheckDigit` gives for its first
// eight characters or, for a number from 900000005 to 905180008, that digit
// plus one modulo 10. A text shorter than nine characters gives 1.
//
// It does not test the form of the number (that is `IsWellFormedNumber`): a
// text longer than nine characters is judged by its first nine alone, so
// "123456788garbage" gives 0, except that the block is never matched, since
// the whole text must read as a value inside it. `Decide` is the call that
// answers for any text.
[[nodiscard]] constexpr std::int32_t ValidateNumber(
    std::string_view number) noexcept;

// Implementation details follow.

namespace detail {

// The value of the character at a 1-based position; a position the text does
// not have reads like any character that is not a digit.
constexpr std::int32_t DigitValueAt(std::string_view text,
                                    int position) noexcept {
  const std::string_view character = numtext::Substring(text, position, 1);
  return character.empty() ? numtext::ParseFailureValue
                           : numtext::DigitValue(character.front());
}

// The product modulo 2^32, as a two's-complement value; it never overflows.
constexpr std::int32_t WrappingProduct(std::int32_t left,
                                       std::int32_t right) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) *
                                   static_cast<std::uint32_t>(right));
}

// What head position `position` (1 to 8) adds to the total for a character
// of value `digit` (0 to 9, or `numtext::ParseFailureValue`).
constexpr std::int32_t PositionTerm(int position, std::int32_t digit) noexcept {
  constexpr std::int32_t kFirstWeight = 256;  // halved at each position
  constexpr std::int32_t kFirstAddend = 8;    // lowered by 1 at each position
  constexpr std::int32_t kReducedFrom = 10;
  constexpr int kReducedKeeps = 2;  // the character kept of a reduced sum

  const std::int32_t weight = kFirstWeight >> (position - 1);
  std::int32_t term = digit + (kFirstAddend - (position - 1));
  if (term >= kReducedFrom) {
    term = DigitValueAt(numtext::IntToDecimal(term), kReducedKeeps);
  }
  return DigitSum(WrappingProduct(term, weight));
}

// The check digit for the total of the eight position terms.
constexpr std::int32_t CheckDigitOfTotal(std::int32_t total) noexcept {
  constexpr int kPadWidth = 2;
  constexpr char kPadFill = '0';
  constexpr int kTotalKeeps = 2;  // the character used of the padded total
  constexpr std::int32_t kComplementBase = 10;

  const std::int32_t lastDigit = DigitValueAt(
      numtext::PadLeft(kPadFill, numtext::IntToDecimal(total), kPadWidth),
      kTotalKeeps);
  return lastDigit == 0 ? 0 : kComplementBase - lastDigit;
}

}  // namespace detail

constexpr std::int32_t DigitSum(std::int32_t value) noexcept {
  constexpr int kDigitsAdded = 8;
  constexpr std::int32_t kFinishedBelow = 10;

  // Eight characters add up to at most 72, so this ends after two more rounds.
  for (;;) {
    const numtext::DecimalText decimal = numtext::IntToDecimal(value);
    std::int32_t sum = 0;
    for (const char digit : numtext::TruncateTo(decimal, kDigitsAdded)) {
      sum += numtext::DigitValue(digit);
    }
    if (sum < kFinishedBelow) {
      return sum;
    }
    value = sum;
  }
}

constexpr std::int32_t ComputeCheckDigit(std::string_view head) noexcept {
  constexpr std::int32_t kEmptyHeadResult = -1;
  constexpr int kWeightedPositions = 8;

  if (head.empty()) {
    return kEmptyHeadResult;
  }
  const numtext::FixedText<9> kept{head};
  std::int32_t total = 0;
  for (int position = 1; position <= kWeightedPositions; ++position) {
    total += detail::PositionTerm(position, detail::DigitValueAt(kept, position));
  }
  return detail::CheckDigitOfTotal(total);
}

constexpr std::int32_t ValidateNumber(std::string_view number) noexcept {
  constexpr std::int32_t kValid = 0;
  constexpr std::int32_t kInvalid = 1;
  constexpr std::size_t kMinimumLength = 9;
  constexpr int kHeadStart = 1;
  constexpr int kHeadLength = 8;
  constexpr int kCheckPosition = 9;
  // The ShiftedCheckRange: both bounds are excluded, and both are valid by
  // the plain rule anyway (check digits 4 and 9).
  constexpr std::int32_t kShiftedAbove = 900000004;
  constexpr std::int32_t kShiftedBelow = 905180009;
  constexpr std::int32_t kDigitReplacingZero = 9;

  const auto carriesCheckDigit = [](std::string_view text) {
    return detail::DigitValueAt(text, kCheckPosition) ==
           ComputeCheckDigit(numtext::Substring(text, kHeadStart, kHeadLength));
  };

  if (number.size() < kMinimumLength) {
    return kInvalid;
  }
  if (carriesCheckDigit(number)) {
    return kValid;
  }

  // A text that starts with '9' and is integer text is nine decimal digits,
  // so its value is the plain number.
  if (number.front() != '9') {
    return kInvalid;
  }
  const std::int32_t value = numtext::ParseIntOr(number);
  if (value <= kShiftedAbove || value >= kShiftedBelow) {
    return kInvalid;
  }
  // The ShiftedAlternative: the number with its ninth digit one lower. A
  // ninth digit 0 becomes 9 without borrowing from the head, so the head is
  // the same either way.
  numtext::FixedText<9> shiftedAlternative;
  if (detail::DigitValueAt(number, kCheckPosition) == 0) {
    shiftedAlternative.Append(
        numtext::Substring(number, kHeadStart, kHeadLength));
    shiftedAlternative.Append(numtext::IntToDecimal(kDigitReplacingZero));
  } else {
    shiftedAlternative.Append(numtext::IntToDecimal(value - 1));
  }
  return carriesCheckDigit(shiftedAlternative) ? kValid : kInvalid;
}

constexpr bool IsWellFormedNumber(std::string_view text) noexcept {
  constexpr std::size_t kNumberLength = 9;
  return text.size() == kNumberLength &&
         numtext::ParseInt(text).errorPosition == 0;
}

constexpr Result Decide(std::string_view argument) noexcept {
  const std::string_view number = numtext::TrimSpacesView(argument);
  if (number.empty() || !IsWellFormedNumber(number)) {
    return Result::Malformed;
  }
  return ValidateNumber(number) == 0 ? Result::Valid : Result::Invalid;
}

}  // namespace checkdigit

#endif  // CHECKDIGIT_CHECKDIGIT_HPP
