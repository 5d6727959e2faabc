/*
 * Checks the number and text helpers of checkdigit::numtext against tables of inputs and expected
 * results. The static_asserts settle a few edge cases at compile time, so a wrong answer there
 * stops the build before a test runs. Some tests hold functions against each other: what
 * IntToDecimal writes must read back through ParseIntOr, and DigitValue must agree with ParseIntOr
 * on one-character texts. The tests share no state, so their order does not matter.
 */
#include "checkdigit/numtext.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace {

namespace numtext = checkdigit::numtext;
using numtext::ParseFailureValue;

// The edge rules hold in constant evaluation too.
static_assert(numtext::IntToDecimal(-5).view() == "-5");
// Written as a subtraction because 2147483648 does not fit a 32-bit int, so it cannot be an int
// literal to negate.
static_assert(numtext::IntToDecimal(-2147483647 - 1).view() == "-2147483648");
static_assert(numtext::ParseIntOr("$FFFFFFFF") == -1);
static_assert(numtext::ParseIntOr("12 ") == ParseFailureValue);
static_assert(numtext::ParseInt("2147483648").errorPosition == 10);
static_assert(numtext::DigitValue('+') == ParseFailureValue);
static_assert(numtext::PadLeft('0', numtext::IntToDecimal(7), 2).view() ==
              "07");
static_assert(numtext::TrimSpacesView("  12 3  ") == "12 3");
static_assert(numtext::Substring("abc", 0, 2) == "ab");

struct ParseCase {
  // A view carries its own length, so a row can hold '1' followed by a NUL byte, which a plain
  // literal would cut short.
  std::string_view text;
  std::int32_t value;
};

// Decimal text must fit the signed range, but a prefixed number may fill all 32 bits and wraps:
// $80000000 is the minimum, and -$FFFFFFFF negates -1 to 1. The row -9999999 expects
// ParseFailureValue though its sign and digits are well formed, so a caller that must tell a
// number from a failure needs errorPosition.
TEST(ParseIntOr, ReadsIntegerTextByTheGrammar) {
  const ParseCase cases[] = {
      {"", ParseFailureValue},
      {"0", 0},
      {"000", 0},
      {"-0", 0},
      {"+0", 0},
      {" 12", 12},
      {"\t12", 12},
      {" \t -12", -12},
      {"12 ", ParseFailureValue},
      {"1 2", ParseFailureValue},
      {"1e3", ParseFailureValue},
      {"x1f", 31},
      {"X1F", 31},
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1f", 31},
      {"-$10", -16},
      {"+x10", 16},
      {"%101", 5},
      {"&17", 15},
      {"$-1", ParseFailureValue},
      {"+", ParseFailureValue},
      {"-", ParseFailureValue},
      {"$", ParseFailureValue},
      {"x", ParseFailureValue},
      {"0x", ParseFailureValue},
      {"-%", ParseFailureValue},
      {" ", ParseFailureValue},
      {"+-1", ParseFailureValue},
      {"00x1", ParseFailureValue},
      {"0$1", ParseFailureValue},
      {"0007", 7},
      {"$0", 0},
      {"2147483647", 2147483647},
      {"2147483648", ParseFailureValue},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", ParseFailureValue},
      {"00000000002147483647", 2147483647},
      {"$FFFFFFFF", -1},
      {"$80000000", std::numeric_limits<std::int32_t>::min()},
      {"-$FFFFFFFF", 1},
      {"$100000000", ParseFailureValue},
      {"%11111111111111111111111111111111", -1},
      {"%111111111111111111111111111111111", ParseFailureValue},
      {"&37777777777", -1},
      {"&40000000000", ParseFailureValue},
      {"4294967296", ParseFailureValue},
      {"%12", ParseFailureValue},
      {"&8", ParseFailureValue},
      {"$G", ParseFailureValue},
      {std::string_view{"1\0", 2}, ParseFailureValue},
      {"-9999999", ParseFailureValue},
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(std::string{"text \""} + std::string{text} + "\"");
    EXPECT_EQ(numtext::ParseIntOr(text), value);
  }
}

// Positions count from 1, and 0 means success. Text that ends too soon gives the place just past
// its end, so "0x" gives 3. Overflow is reported at the digit that causes it: 42949672950 stops at
// its tenth digit, where 4294967295 already exceeds 2147483647.
TEST(ParseInt, ReportsWhereReadingStopped) {
  const struct {
    std::string_view text;
    int errorPosition;
  } cases[] = {
      {"", 1},
      {"  ", 3},
      {"+", 2},
      {"0x", 3},
      {"12 ", 3},
      {"%102", 4},
      {"2147483648", 10},
      {"42949672950", 10},
      {"$100000000", 10},
      {"-5", 0},
  };
  for (const auto& [text, errorPosition] : cases) {
    SCOPED_TRACE(std::string{"text \""} + std::string{text} + "\"");
    const numtext::ParseResult result = numtext::ParseInt(text);
    EXPECT_EQ(result.errorPosition, errorPosition);
    if (errorPosition != 0) {
      EXPECT_EQ(result.value, 0);
    }
  }
}

// By value alone, a thousand sevens would stop at the tenth digit; the expected 256 shows that the
// length rule wins.
TEST(ParseInt, RefusesTextsOf256CharactersOrMore) {
  const std::string zeros255(255, '0');
  EXPECT_EQ(numtext::ParseInt(zeros255).errorPosition, 0);
  EXPECT_EQ(numtext::ParseInt(zeros255 + "0").errorPosition, 256);
  EXPECT_EQ(numtext::ParseInt(std::string(1000, '7')).errorPosition, 256);
}

TEST(DigitValue, IsTheParseOfTheOneCharacterText) {
  // The counter is an int because an eight-bit char could never reach 256 and the loop would not
  // end.
  for (int code = 0; code < 256; ++code) {
    const auto character = static_cast<char>(code);
    SCOPED_TRACE(code);
    EXPECT_EQ(numtext::DigitValue(character),
              numtext::ParseIntOr(std::string_view{&character, 1}));
  }
  // Fixed answers as well, since the comparison above would also pass if both functions were wrong
  // alike.
  EXPECT_EQ(numtext::DigitValue('7'), 7);
  EXPECT_EQ(numtext::DigitValue('A'), ParseFailureValue);
}

TEST(IntToDecimal, WritesSignAndDigitsOnly) {
  const struct {
    std::int32_t value;
    std::string_view text;
  } cases[] = {
      {0, "0"},
      {-5, "-5"},
      {7, "7"},
      {1734969600, "1734969600"},
      {std::numeric_limits<std::int32_t>::max(), "2147483647"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(numtext::IntToDecimal(value).view(), text);
  }
}

TEST(IntToDecimal, ParsesBackToTheSameValue) {
  // Steps through the whole 32-bit range, both ends included.
  constexpr std::int64_t kStep = 65537;
  // The step divides the range evenly: 65535 * 65537 is 4294967295, so the last pass lands exactly
  // on the maximum. The counter has 64 bits because the addition after that pass leaves the 32-bit
  // range.
  for (std::int64_t wide = std::numeric_limits<std::int32_t>::min();
       wide <= std::numeric_limits<std::int32_t>::max(); wide += kStep) {
    const auto value = static_cast<std::int32_t>(wide);
    ASSERT_EQ(numtext::ParseIntOr(numtext::IntToDecimal(value)), value);
  }
  EXPECT_EQ(numtext::ParseIntOr(numtext::IntToDecimal(
                std::numeric_limits<std::int32_t>::max())),
            std::numeric_limits<std::int32_t>::max());
}

// Tabs stay in place here, although ParseIntOr skips leading ones.
TEST(TrimSpaces, TrimsOnlySpaces) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {"  12 3  ", "12 3"}, {"\t12\t", "\t12\t"}, {"    ", ""}, {"", ""},
      {" \t1 ", "\t1"},     {"9", "9"},
  };
  for (const auto& [text, trimmed] : cases) {
    EXPECT_EQ(numtext::TrimSpaces(text), trimmed);
    EXPECT_EQ(numtext::TrimSpacesView(text), trimmed);
  }
}

// The width counts the sign, so -5 already fills two places. In the last check, "12" padded to six
// would be "****12", and a capacity of 4 cuts off the text itself.
TEST(PadLeft, FillsUpToTheWidthOnly) {
  const struct {
    std::int32_t value;
    int width;
    std::string_view padded;
  } cases[] = {
      {7, 2, "07"}, {35, 2, "35"}, {-5, 2, "-5"},   {123, 2, "123"},
      {7, 0, "7"},  {7, -3, "7"},  {7, 5, "00007"},
  };
  for (const auto& [value, width, padded] : cases) {
    EXPECT_EQ(numtext::PadLeft('0', numtext::IntToDecimal(value), width).view(),
              padded);
  }
  EXPECT_EQ(numtext::PadLeft('0', numtext::FixedText<4>{}, 2).view(), "00");
  // Like every fixed-capacity text, the result keeps its first characters.
  EXPECT_EQ(numtext::PadLeft('*', numtext::FixedText<4>{"12"}, 6).view(),
            "****");
}

// Positions start at 1. A start below 1 is moved to 1 with the count unchanged, so start -5 and
// count 2 on "abc" give "ab" and not an empty slice.
TEST(Substring, ClipsToTheText) {
  const struct {
    std::string_view text;
    int start;
    int count;
    std::string_view slice;
  } cases[] = {
      {"123456789", 9, 1, "9"}, {"123456789", 1, 8, "12345678"},
      {"17", 2, 1, "7"},        {"5", 2, 1, ""},
      {"abc", 0, 2, "ab"},      {"abc", -5, 2, "ab"},
      {"abc", 2, 99, "bc"},     {"abc", 1, 0, ""},
      {"abc", 1, -1, ""},       {"", 1, 1, ""},
  };
  for (const auto& [text, start, count, slice] : cases) {
    EXPECT_EQ(numtext::Substring(text, start, count), slice)
        << text << " from " << start << " count " << count;
  }
}

TEST(TruncateTo, KeepsTheFirstCharacters) {
  EXPECT_EQ(numtext::TruncateTo("1734969600", 8), "17349696");
  EXPECT_EQ(numtext::TruncateTo("17", 8), "17");
  EXPECT_EQ(numtext::TruncateTo("17", 0), "");
  EXPECT_EQ(numtext::TruncateTo("17", -1), "");
  EXPECT_EQ(numtext::FixedText<8>{"1734969600"}.view(), "17349696");
  // A character past the capacity is left out, as a text's are.
  numtext::FixedText<2> text;
  for (const char character : {'1', '7', '3'}) {
    text.Append(character);
  }
  EXPECT_EQ(text.view(), "17");
}

}  // namespace
