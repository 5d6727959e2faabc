// The check-digit scheme, the validation of nine-character numbers, and the
// three answers every caller needs: the decision (is this text a valid
// number, a number with a wrong check digit, or no number at all?), its
// explanation (why not, and which check digits would do), and the completion
// of a head with its check digit.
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
//
// Each room has a header of its own: <checkdigit/rule.hpp> the scheme,
// <checkdigit/decide.hpp> the decision, <checkdigit/explain.hpp> the
// explanation and what is told of it, <checkdigit/complete.hpp> the
// completion and what is told of it. This header is all of them.
#ifndef CHECKDIGIT_CHECKDIGIT_HPP
#define CHECKDIGIT_CHECKDIGIT_HPP

#include "checkdigit/complete.hpp"  // IWYU pragma: export
#include "checkdigit/decide.hpp"    // IWYU pragma: export
#include "checkdigit/explain.hpp"   // IWYU pragma: export
#include "checkdigit/rule.hpp"      // IWYU pragma: export

#endif  // CHECKDIGIT_CHECKDIGIT_HPP
