// The check-digit rule for decimal digits in its closed form, written with
// plain integer arithmetic and independently of the text routines, so that
// the tests, fuzzers and benchmarks have something to hold them against.
#ifndef CHECKDIGIT_TESTKIT_CLOSED_FORM_HPP
#define CHECKDIGIT_TESTKIT_CLOSED_FORM_HPP

#include <cstddef>
#include <string_view>

namespace testkit {

// The repeated digit sum of a value >= 0: 0 for 0, else 1 + (value - 1) mod 9.
constexpr int DigitalRoot(int value) {
  return value == 0 ? 0 : 1 + (value - 1) % 9;
}

// What head position `position` (1 to 8) adds for the decimal digit `digit`.
constexpr int ClosedFormTerm(int position, int digit) {
  return DigitalRoot(((digit + 9 - position) % 10) << (9 - position));
}

// The check digit of a head of eight decimal digits.
constexpr int ClosedFormCheckDigit(std::string_view head) {
  int total = 0;
  for (int position = 1; position <= 8; ++position) {
    total += ClosedFormTerm(position,
                            head[static_cast<std::size_t>(position - 1)] - '0');
  }
  return (10 - total % 10) % 10;
}

// Whether nine decimal digits carry an accepted check digit: the plain one,
// or inside 900000005..905180008 the plain one plus one, modulo 10.
constexpr bool ClosedFormAccepts(std::string_view number) {
  const int expected = ClosedFormCheckDigit(number.substr(0, 8));
  const int found = number[8] - '0';
  const bool inBlock = number >= "900000005" && number <= "905180008";
  return found == expected || (inBlock && found == (expected + 1) % 10);
}

static_assert(ClosedFormCheckDigit("12345678") == 8 &&
              ClosedFormCheckDigit("90000000") == 4);
static_assert(ClosedFormAccepts("900000005") &&
              !ClosedFormAccepts("905180018"));

}  // namespace testkit

#endif  // CHECKDIGIT_TESTKIT_CLOSED_FORM_HPP
