// The check-digit scheme and the validation of nine-character numbers.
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
// Nothing here allocates or fails.
#ifndef CHECKDIGIT_CHECKDIGIT_HPP
#define CHECKDIGIT_CHECKDIGIT_HPP

#include <cstdint>
#include <string_view>

namespace checkdigit {

// The repeated digit sum of `value`, taken through its decimal text. Only the
// first eight characters of that text are added, and a '-' adds
// `numtext::ParseFailureValue`: 2304 gives 9, 1734969600 gives 9 (from
// 17349696), -5 gives -9999994. From 0 to 99999999 this is the ordinary
// repeated digit sum: 0 for 0, 1 to 9 for every other value.
[[nodiscard]] std::int32_t DigitSum(std::int32_t value) noexcept;

// The check digit of `head`, 0 to 9, from its first eight characters; -1 for
// the empty head. A head shorter than eight characters reads as if padded with
// non-digits. The weighted product wraps modulo 2^32.
[[nodiscard]] std::int32_t ComputeCheckDigit(std::string_view head) noexcept;

// 0 when `number` carries an accepted check digit, else 1: its ninth
// character must be the digit that `ComputeCheckDigit` gives for its first
// eight characters or, for a number from 900000005 to 905180008, that digit
// plus one modulo 10. A text shorter than nine characters gives 1.
[[nodiscard]] std::int32_t ValidateNumber(std::string_view number) noexcept;

}  // namespace checkdigit

#endif  // CHECKDIGIT_CHECKDIGIT_HPP
