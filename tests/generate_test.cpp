// Test numbers: the sequence as the header describes it, pinned, so that a
// change of the algorithm shows here before it changes every surface's
// fixtures; the choices it makes inside the shifted block; and the kind
// names that every surface takes.
#include "checkdigit/generate.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace {

using checkdigit::Generate;
using checkdigit::Result;

struct Pinned {
  Result kind;
  std::uint64_t seed;
  std::uint64_t index;
  std::string_view text;
};

// The first numbers of seed 1, and numbers far into other sequences.
constexpr std::array<Pinned, 12> kPinned{{
    {Result::Valid, 1, 0, "255885204"},
    {Result::Valid, 1, 1, "833987065"},
    {Result::Valid, 1, 7, "048894898"},
    {Result::Invalid, 1, 0, "153795890"},
    {Result::Invalid, 1, 1, "030348979"},
    {Result::Invalid, 1, 6, "155316083"},
    {Result::Malformed, 1, 0, "5662"},
    {Result::Malformed, 1, 1, ""},
    {Result::Malformed, 1, 3, "27M972455"},
    {Result::Malformed, 1, 8, " "},
    {Result::Valid, ~std::uint64_t{0}, ~std::uint64_t{0}, "444305527"},
    {Result::Malformed, 0, 1'000'000'000'000, "466028"},
}};

TEST(Generate, GivesThePinnedSequence) {
  for (const auto& [kind, seed, index, text] : kPinned) {
    EXPECT_EQ(Generate(kind, seed, index).view(), text)
        << checkdigit::NameOf(kind) << " " << seed << " " << index;
  }
}

// The same numbers in constant evaluation as at run time.
static_assert(Generate(Result::Valid, 1, 0).view() == kPinned[0].text);
static_assert(Generate(Result::Malformed, 1, 3).view() == kPinned[8].text);

// A head of the shifted block comes with either digit it is accepted with,
// and a head outside it with its one digit.
TEST(Generate, ChoosesAmongTheDigitsAHeadIsAcceptedWith) {
  const auto made = [](std::uint64_t head) {
    std::set<std::string> numbers;
    for (std::uint64_t index = 0; index < 64; ++index) {
      checkdigit::Draws draws{Result::Valid, 1, index};
      numbers.emplace(
          checkdigit::detail::NumberWithHead(head, true, draws).view());
    }
    return numbers;
  };
  EXPECT_EQ(made(90000000), (std::set<std::string>{"900000004", "900000005"}));
  // A ninth digit 0 counts as one above 9.
  EXPECT_EQ(made(90518000), (std::set<std::string>{"905180000", "905180009"}));
  EXPECT_EQ(made(90518001).size(), 1U);
  EXPECT_EQ(made(0), (std::set<std::string>{"000000000"}));
}

// Choices of 0 make the smallest number of each kind, as a property-based
// testing library shrinks its examples.
TEST(Generate, MakesTheSmallestNumbersFromTheSmallestChoices) {
  struct Smallest {
    static constexpr std::uint64_t Below(std::uint64_t /*count*/) { return 0; }
  } smallest;
  EXPECT_EQ(checkdigit::GenerateBy(Result::Valid, smallest).view(),
            "000000000");
  EXPECT_EQ(checkdigit::GenerateBy(Result::Invalid, smallest).view(),
            "000000001");
  EXPECT_EQ(checkdigit::GenerateBy(Result::Malformed, smallest).view(), "");
}

// For 3 * 2^62 choices, a 64-bit draw scaled without drawing again would
// make every choice divisible by 3 twice as likely as the others (4/3 draws
// each on average: 2, 1, 1 in turn). Drawn again where it would favour
// them, the three remainders come up alike.
TEST(Generate, DrawsEachChoiceBelowItsCountAsLikely) {
  constexpr std::uint64_t kCount = std::uint64_t{3} << 62U;
  constexpr int kDraws = 30000;
  checkdigit::Draws draws{Result::Valid, 1, 0};
  std::array<int, 3> byRemainder{};
  for (int draw = 0; draw < kDraws; ++draw) {
    const std::uint64_t choice = draws.Below(kCount);
    ASSERT_LT(choice, kCount);
    ++byRemainder.at(choice % 3);
  }
  for (const int seen : byRemainder) {
    // Drawn alike, each is 10000 give or take 82; favoured, 15000 or 7500.
    EXPECT_NEAR(seen, 10000, 500);
  }
}

// For 2^63 + 1 choices, nearly half of all draws would favour the small
// choices and are drawn again. A power of two is never drawn again, so a
// choice of 2^63 shows which draw of the stream it took: after one choice
// of 2^63 + 1, the second draw, or a later one when that was drawn again.
TEST(Generate, DrawsAgainAboutHalfTheChoicesOfTwoToThe63PlusOne) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63U;
  int redrawn = 0;
  for (std::uint64_t seed = 0; seed < 1000; ++seed) {
    checkdigit::Draws chosen{Result::Valid, seed, 0};
    checkdigit::Draws stream = chosen;
    static_cast<void>(chosen.Below(kHalf + 1));
    const std::uint64_t next = chosen.Below(kHalf);
    int taken = 1;
    while (stream.Below(kHalf) != next) {
      ++taken;
      ASSERT_LT(taken, 64) << seed;
    }
    redrawn += taken > 2 ? 1 : 0;
  }
  EXPECT_NEAR(redrawn, 500, 80);
}

TEST(Generate, KindsAreNamedAsResults) {
  for (const Result kind :
       {Result::Valid, Result::Invalid, Result::Malformed}) {
    EXPECT_EQ(checkdigit::ResultNamed(checkdigit::NameOf(kind)), kind);
  }
  for (const std::string_view other : {"", "Valid", "valid ", "empty", "2"}) {
    EXPECT_EQ(checkdigit::ResultNamed(other), std::nullopt) << other;
  }
}

// An enumeration with a fixed type holds any value of that type: one that is
// no result is given a defined answer, not that of a result.
TEST(Generate, MakesTheEmptyTextForAKindThatIsNoResult) {
  constexpr auto kNoKind = static_cast<Result>(3);
  struct NeverAsked {
    std::uint64_t Below(std::uint64_t /*count*/) {
      ADD_FAILURE() << "a choice was asked for";
      return 0;
    }
  } chooser;
  EXPECT_EQ(checkdigit::GenerateBy(kNoKind, chooser).view(), "");
  EXPECT_EQ(Generate(kNoKind, 1, 0).view(), "");
  EXPECT_EQ(checkdigit::NameOf(kNoKind), "");
}

}  // namespace
