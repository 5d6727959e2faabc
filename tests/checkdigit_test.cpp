#include "checkdigit/checkdigit.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "argument_cases.hpp"

namespace {

// The worked examples hold in constant evaluation too.
static_assert(checkdigit::DigitSum(1792) == 1);
static_assert(checkdigit::DigitSum(-5) == -9999994);
static_assert(checkdigit::ComputeCheckDigit("90000000") == 4);
static_assert(checkdigit::ComputeCheckDigit("+1234567") == 7);
static_assert(checkdigit::ComputeCheckDigit("") == -1);
static_assert(checkdigit::ValidateNumber("905180000") == 0);
static_assert(checkdigit::Decide("  123456788 ") == checkdigit::Result::Valid);
static_assert(checkdigit::Decide("%12345678") == checkdigit::Result::Malformed);

TEST(DigitSum, RepeatsOverTheFirstEightCharacters) {
  const struct {
    std::int32_t value;
    std::int32_t sum;
  } cases[] = {
      {0, 0},           {10, 1},
      {18, 9},          {99, 9},
      {2304, 9},        {1792, 1},
      {99999999, 9},    {123456789, 9},  // only 12345678 is added
      {1734969600, 9},  {-5, -9999994},
      {-123, -9999993}, {std::numeric_limits<std::int32_t>::min(), -9999970},
  };
  for (const auto& [value, sum] : cases) {
    EXPECT_EQ(checkdigit::DigitSum(value), sum) << "value " << value;
  }
}

struct HeadCase {
  std::string_view head;
  std::int32_t checkDigit;
};

TEST(ComputeCheckDigit, DigitHeads) {
  const HeadCase cases[] = {
      {"12345678", 8}, {"00000000", 0}, {"90000000", 4}, {"90518000", 9},
      {"90000001", 2}, {"99999999", 5}, {"11111111", 4}, {"87654321", 8},
      {"10000000", 6}, {"", -1},
  };
  for (const auto& [head, checkDigit] : cases) {
    EXPECT_EQ(checkdigit::ComputeCheckDigit(head), checkDigit)
        << "head \"" << head << "\"";
  }
}

TEST(ComputeCheckDigit, HeadsWithSignsPrefixesAndBlanks) {
  const HeadCase cases[] = {
      {"+1234567", 7}, {"-1234567", 7},  {"$1234567", 7}, {"x1234567", 7},
      {"&1234567", 7}, {"\t1234567", 7}, {"0x123456", 1},
  };
  for (const auto& [head, checkDigit] : cases) {
    EXPECT_EQ(checkdigit::ComputeCheckDigit(head), checkDigit)
        << "head \"" << head << "\"";
  }
}

TEST(ComputeCheckDigit, ReadsOnlyTheFirstEightCharacters) {
  EXPECT_EQ(checkdigit::ComputeCheckDigit("123456789999"), 8);
  // A short head reads as if its missing positions held non-digits.
  EXPECT_EQ(checkdigit::ComputeCheckDigit("1234567"),
            checkdigit::ComputeCheckDigit("1234567x"));
  EXPECT_EQ(checkdigit::ComputeCheckDigit("1"),
            checkdigit::ComputeCheckDigit("1-------"));
}

TEST(ValidateNumber, PlainRule) {
  const struct {
    std::string_view number;
    std::int32_t result;
  } cases[] = {
      {"123456788", 0}, {"123456789", 1}, {"000000000", 0}, {"999999999", 1},
      {"999999995", 0}, {"+12345677", 0}, {"-12345677", 0}, {"+12345678", 1},
      {"$FFFFFFFF", 1}, {"12345678", 1},  {"", 1},          {"12345678x", 1},
  };
  for (const auto& [number, result] : cases) {
    EXPECT_EQ(checkdigit::ValidateNumber(number), result)
        << "number \"" << number << "\"";
  }
}

TEST(ValidateNumber, ShiftedBlockAcceptsTheCheckDigitPlusOne) {
  const struct {
    std::string_view number;
    std::int32_t result;
  } cases[] = {
      {"900000004", 0},  // plain rule, lower bound
      {"900000005", 0},  // first of the block: 4 expected, 5 found
      {"900000003", 1},
      {"905180009", 0},  // plain rule, upper bound
      {"905180000", 0},  // 9 expected; 0 counts as one higher
      {"905180008", 1},
      {"900000013", 0},
      {"900000014", 1},  // two higher is not accepted
      {"905180018", 1},  // one higher, but above the block
      {"899999999", 1},
      {"9000000050", 1},  // ten characters are no number of the block
  };
  for (const auto& [number, result] : cases) {
    EXPECT_EQ(checkdigit::ValidateNumber(number), result)
        << "number \"" << number << "\"";
  }
}

TEST(IsWellFormedNumber, NineCharactersOfIntegerText) {
  const struct {
    std::string_view text;
    bool wellFormed;
  } cases[] = {
      {"123456788", true},   {"000000000", true},  {"+12345677", true},
      {"-12345677", true},   {"$FFFFFFFF", true},  {"x1234567F", true},
      {"\t12345678", true},  {"0x1234567", true},  {"12345678", false},
      {"1234567890", false}, {"1234 5678", false}, {"00000000x", false},
      {"%12345678", false},  {"&12345678", false}, {"12345678\t", false},
      {" 12345678", true},   {"$12345678", true},  {"-        ", false},
      {"", false},
  };
  for (const auto& [text, wellFormed] : cases) {
    EXPECT_EQ(checkdigit::IsWellFormedNumber(text), wellFormed)
        << "text \"" << text << "\"";
  }
}

TEST(Decide, AnswersAsTheProgramDoesForOneArgument) {
  for (const auto& [argument, result] : testsupport::kArgumentCases) {
    EXPECT_EQ(checkdigit::Decide(argument), result)
        << "argument \"" << argument << "\"";
  }
}

}  // namespace
