#include "checkdigit/checkdigit.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "cases.hpp"
#include "checkdigit/generate.hpp"

namespace {

// The worked examples hold in constant evaluation too.
static_assert(checkdigit::DigitSum(1792) == 1);
// A minus sign adds -9999999 as if it were a digit, so -5 gives -9999999 + 5 = -9999994. The sum
// is then negative and is not summed again.
static_assert(checkdigit::DigitSum(-5) == -9999994);
static_assert(checkdigit::ComputeCheckDigit("90000000") == 4);
static_assert(checkdigit::ComputeCheckDigit("+1234567") == 7);
// -1 marks a missing head and can't be mistaken for a check digit, which is 0 to 9.
static_assert(checkdigit::ComputeCheckDigit("") == -1);
static_assert(checkdigit::ValidateNumber("905180000") == 0);
static_assert(checkdigit::Decide("  123456788 ") == checkdigit::Result::Valid);
static_assert(checkdigit::Decide("%12345678") == checkdigit::Result::Malformed);

// Digits are added until one is left: 1792 gives 19, then 10, then 1. Only the first eight
// characters of the decimal text count, the sign among them. For the smallest int32 those are
// "-2147483", whose digits add up to 29, and -9999999 + 29 = -9999970.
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

// The check digit is what the total lacks to the next multiple of ten: 72 gives 8, 36 gives 4, and
// 40 gives 0, not 10. Heads with signs, prefixes or too few characters have fixed answers as well,
// so a change to how a non-digit is weighed shows up here.
TEST(ComputeCheckDigit, ReadsEachOfTheFirstEightCharacters) {
  const struct {
    std::string_view head;
    std::int32_t checkDigit;
    std::string_view why;
  } cases[] = {
      {"12345678", 8, "every position gives 9, total 72"},
      {"00000000", 0, "total 40"},
      {"90000000", 4, "the worked example, total 36"},
      {"90518000", 9, "the block's upper bound"},
      {"90000001", 2, "in the block"},
      {"99999999", 5, "digits"},
      {"11111111", 4, "digits"},
      {"87654321", 8, "digits"},
      {"10000000", 6, "digits"},
      {"", -1, "no head"},
      {"+1234567", 7, "a sign: the product wraps to 1734969600"},
      {"-1234567", 7, "every non-digit adds the same"},
      {"$1234567", 7, "a prefix"},
      {"x1234567", 7, "a prefix"},
      {"&1234567", 7, "a prefix"},
      {"\t1234567", 7, "a blank"},
      {"0x123456", 1, "two non-digits"},
      {"123456789999", 8, "only the first eight are read"},
      {"1234567", 1, "a missing position adds what a non-digit adds"},
      {"1", 4, "seven missing positions"},
  };
  for (const auto& [head, checkDigit, why] : cases) {
    EXPECT_EQ(checkdigit::ComputeCheckDigit(head), checkDigit)
        << "head \"" << head << "\": " << why;
  }
}

// A text full to its capacity drops a character appended to it, as it drops
// the rest of a longer text: in each capacity the library keeps texts in
// (and the one the tests of padding take).
template <typename Text>
void ExpectAFullTextToDropACharacter(std::size_t capacity) {
  Text text{std::string(capacity, '7')};
  ASSERT_EQ(text.size(), capacity);
  text.Append('1');
  EXPECT_EQ(text.view(), std::string(capacity, '7')) << capacity;
}

TEST(FixedText, DropsACharacterWithNoRoomInEachCapacity) {
  namespace numtext = checkdigit::numtext;
  using checkdigit::kHeadLength;
  using checkdigit::kNumberLength;
  ExpectAFullTextToDropACharacter<numtext::FixedText<4>>(4);
  ExpectAFullTextToDropACharacter<numtext::FixedText<kHeadLength>>(kHeadLength);
  ExpectAFullTextToDropACharacter<numtext::FixedText<kNumberLength>>(
      kNumberLength);
  ExpectAFullTextToDropACharacter<numtext::DecimalText>(11);
  ExpectAFullTextToDropACharacter<checkdigit::TestNumber>(
      checkdigit::kLongestTestNumber);
  ExpectAFullTextToDropACharacter<checkdigit::Sentence>(
      checkdigit::kLongestSentence);
  ExpectAFullTextToDropACharacter<checkdigit::Json>(checkdigit::kLongestJson);
}

// The tables were computed by the compiler; here the same steps run again
// at run time, through a value the compiler cannot see.
TEST(Tables, EveryEntryIsTheRuleRunAtRunTime) {
  namespace detail = checkdigit::detail;
  for (int position = 1; position <= detail::kWeightedPositions; ++position) {
    const auto& row =
        detail::kPositionTerms.at(static_cast<std::size_t>(position - 1));
    for (int byte = 0; byte < 256; ++byte) {
      volatile char seen = static_cast<char>(byte);
      EXPECT_EQ(
          row.at(static_cast<std::size_t>(byte)),
          detail::PositionTerm(position, checkdigit::numtext::DigitValue(seen)))
          << "position " << position << ", byte " << byte;
    }
  }
  for (std::int32_t total = 0; total <= detail::kLargestDigitTotal; ++total) {
    volatile std::int32_t seen = total;
    EXPECT_EQ(detail::kCheckDigitOfTotal.at(static_cast<std::size_t>(total)),
              detail::CheckDigitOfTotal(seen))
        << "total " << total;
  }
}

// The WebAssembly module takes the pairs' tables, the others the halves':
// their kept digits end alike, heads a prime stride apart across the range.
TEST(Tables, PairsKeepTheLastDigitOfHalves) {
  namespace detail = checkdigit::detail;
  constexpr std::uint64_t kStride = 999'983;
  for (std::uint64_t value = 0; value < 100'000'000; value += kStride) {
    const detail::EightDigits digits = detail::EightDigitsOf(value);
    const std::uint64_t word =
        checkdigit::numtext::LoadEightBytes(digits.data());
    EXPECT_EQ(detail::LastDigitsByPairs(word) % 10,
              detail::LastDigitsByHalves(word) % 10)
        << value;
  }
}

// ValidateNumber returns 0 for a valid number and 1 for any other, whatever the cause; it doesn't
// tell a wrong digit from a malformed text. In the block the digit one above the plain one is
// accepted too, and it wraps: the head 90518000 expects 9, so 0 also passes. The next head,
// 90518001, expects 7 and no longer takes 8.
TEST(ValidateNumber, AcceptsThePlainDigitAndInTheBlockTheOneAbove) {
  const struct {
    std::string_view number;
    std::int32_t result;
    std::string_view why;
  } cases[] = {
      {"123456788", 0, "the plain rule"},
      {"123456789", 1, "outside the block one higher is wrong"},
      {"000000000", 0, "zeros"},
      {"999999999", 1, "check digit 5"},
      {"999999995", 0, "check digit 5"},
      {"+12345677", 0, "a sign"},
      {"-12345677", 0, "a sign"},
      {"+12345678", 1, "a sign, one higher"},
      {"$FFFFFFFF", 1, "hexadecimal"},
      {"12345678", 1, "too short"},
      {"", 1, "empty"},
      {"12345678x", 1, "a ninth character that is no digit"},
      {"900000004", 0, "the block's lower bound, by the plain rule"},
      {"900000005", 0, "first of the block: 4 expected, 5 found"},
      {"900000003", 1, "below the expected digit"},
      {"905180009", 0, "the block's upper bound, by the plain rule"},
      {"905180000", 0, "9 expected; 0 counts as one higher"},
      {"905180008", 1, "last of the block, two below"},
      {"900000013", 0, "head 90000001 expects 2"},
      {"900000014", 1, "two higher is not accepted"},
      {"905180018", 1, "one higher, but above the block"},
      {"899999999", 1, "below the block"},
      {"9000000050", 1, "ten characters are no number of the block"},
  };
  for (const auto& [number, result, why] : cases) {
    EXPECT_EQ(checkdigit::ValidateNumber(number), result)
        << "number \"" << number << "\": " << why;
  }
}

// The text is judged as it stands, without trimming. A leading blank or tab counts as one of the
// nine characters and is allowed, a trailing one is not. After a prefix the digits must fit its
// base: "%12345678" fails at the 2, which is not binary, and "&12345678" at the 8, which is not
// octal. A sign with only blanks after it is no number.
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

using checkdigit::CheckDigits;
using checkdigit::Completion;
using checkdigit::Explanation;
using checkdigit::Reason;
using enum checkdigit::Result;

}  // namespace

// Readable failures: the fields by name.
namespace checkdigit {
// gtest finds this function by argument-dependent lookup, so it has to be in the namespace of
// Explanation. In the unnamed namespace it would not be found, and failures would be printed in
// gtest's default form.
void PrintTo(const Explanation& explanation, std::ostream* out) {
  *out << NameOf(explanation.result) << " " << NameOf(explanation.reason)
       << " length " << explanation.length << " position "
       << explanation.position << " expected";
  for (const std::int32_t digit : explanation.expected) {
    *out << " " << digit;
  }
}
}  // namespace checkdigit

namespace {

// CheckDigits holds the digits first and then how many of them count.
static_assert(checkdigit::Explain("900000003").expected ==
              CheckDigits{{4, 5}, 2});
// In the block the head also takes 0, but Complete gives the plain digit, 9.
static_assert(checkdigit::Complete(" 90518000 ").digit == 9);

// The expected digits are in ascending order, not plain digit first: 905180000 has {0, 9} although
// 9 is the plain one. They are empty for a malformed text, and also when the computed digit
// doesn't fit the number's base: "%1010101" would need a 7, so no ninth character makes it valid.
// Positions count from 1 in the trimmed text, and 0 means there is none.
TEST(Explain, SaysWhyAndWhichCheckDigitsTheHeadTakes) {
  const struct {
    std::string_view text;
    Explanation explanation;
    std::string_view why;
  } cases[] = {
      {"123456788",
       {Valid, Reason::None, 9, 0, {{8}, 1}, '8'},
       "the plain digit"},
      {" 123456789 ", {Invalid, Reason::None, 9, 0, {{8}, 1}, '9'}, "trimmed"},
      {"900000003",
       {Invalid, Reason::None, 9, 0, {{4, 5}, 2}, '3'},
       "the block"},
      {"905180000",
       {Valid, Reason::None, 9, 0, {{0, 9}, 2}, '0'},
       "9 and above"},
      {"905180018", {Invalid, Reason::None, 9, 0, {{7}, 1}, '8'}, "above it"},
      {"%10101010", {Invalid, Reason::None, 9, 0, {}, '0'}, "7 is not binary"},
      {"&47373020", {Invalid, Reason::None, 9, 0, {}, '0'}, "8 is not octal"},
      {"+12345678", {Invalid, Reason::None, 9, 0, {{7}, 1}, '8'}, "a sign"},
      {"$FFFFFFFF",
       {Invalid, Reason::None, 9, 0, {{4}, 1}, 'F'},
       "hexadecimal"},
      {"", {Malformed, Reason::Empty, 0, 0, {}}, "nothing"},
      {"    ", {Malformed, Reason::Empty, 0, 0, {}}, "spaces only"},
      {" 1234 ", {Malformed, Reason::Length, 4, 0, {}}, "short"},
      {"\t123456788\t", {Malformed, Reason::Length, 11, 0, {}}, "tabs stay"},
      {"1234 5678", {Malformed, Reason::NotIntegerText, 9, 5, {}}, "a blank"},
      {"%12345678", {Malformed, Reason::NotIntegerText, 9, 3, {}}, "base 2"},
      {"00000000x", {Malformed, Reason::NotIntegerText, 9, 9, {}}, "a letter"},
      {"$-1234567", {Malformed, Reason::NotIntegerText, 9, 2, {}}, "sign last"},
  };
  for (const auto& [text, explanation, why] : cases) {
    SCOPED_TRACE(why);
    EXPECT_EQ(checkdigit::Explain(text), explanation) << "text " << text;
    // Decide and Explain answer the same question by separate calls, so they must never part on
    // the result.
    EXPECT_EQ(checkdigit::Explain(text).result, checkdigit::Decide(text));
  }
}

// A head can be refused for the digit it would get. "%1010101" is eight good characters, but its
// check digit is 7, which is not binary. So the length is 8 and the position 9, that of the digit
// which would have been added.
TEST(Complete, GivesTheDigitOnlyWhenTheNumberIsValid) {
  const struct {
    std::string_view head;
    std::string_view number;  // none when empty
    Reason reason;
    std::size_t length;
    int position;
    std::string_view why;
  } cases[] = {
      {"12345678", "123456788", Reason::None, 8, 0, "digits"},
      {"  12345678 ", "123456788", Reason::None, 8, 0, "trimmed"},
      {"90518000", "905180009", Reason::None, 8, 0, "plain in the block"},
      {"+1234567", "+12345677", Reason::None, 8, 0, "a sign"},
      {"0x123456", "0x1234561", Reason::None, 8, 0, "a prefix"},
      {"", "", Reason::Empty, 0, 0, "nothing"},
      {"1234", "", Reason::Length, 4, 0, "short"},
      {"123456789", "", Reason::Length, 9, 0, "a whole number"},
      {"%1010101", "", Reason::NotIntegerText, 8, 9, "7 is not binary"},
      {"1234 567", "", Reason::NotIntegerText, 8, 5, "a blank"},
  };
  for (const auto& [head, number, reason, length, position, why] : cases) {
    SCOPED_TRACE(why);
    const Completion completion = checkdigit::Complete(head);
    EXPECT_EQ(completion.number.view(), number);
    // The digit expected is read off the last character of the number, so the table can't give a
    // number and a digit that disagree. An empty number stands for no digit.
    EXPECT_EQ(completion.digit, number.empty()
                                    ? std::nullopt
                                    : std::optional{number.back() - '0'});
    EXPECT_EQ(completion.reason, reason);
    EXPECT_EQ(completion.length, length);
    EXPECT_EQ(completion.position, position);
  }
}

TEST(Complete, AnswersTheSharedHeadCasesWithTheirSentences) {
  for (const auto& [head, digit, sentence] : testkit::kHeadCases) {
    const Completion completion = checkdigit::Complete(head);
    EXPECT_EQ(completion.digit, digit) << "head " << head;
    EXPECT_EQ(checkdigit::SentenceOf(completion).view(), sentence)
        << "head " << head;
  }
}

static_assert(checkdigit::SentenceOf(checkdigit::Explain("123456789")).view() ==
              "The check digit is 9 and 8 was expected.");

TEST(SentenceOf, TellsEverySharedCaseInOneWording) {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    EXPECT_EQ(checkdigit::SentenceOf(checkdigit::Explain(argument)).view(),
              sentence)
        << "argument \"" << argument << "\"";
  }
}

// The largest 64-bit size is 18446744073709551615, twenty digits long. Together with ascii set to
// false, which picks the wording in bytes, it tries the sentence's fixed room. Explain can't be
// given such a text, so the explanation is built by hand.
TEST(SentenceOf, HasRoomForTheLongestLength) {
  // A length of twenty digits, in the longer wording for bytes.
  Explanation huge;
  huge.reason = Reason::Length;
  huge.length = std::numeric_limits<std::size_t>::max();
  huge.ascii = false;
  EXPECT_EQ(checkdigit::SentenceOf(huge).view(),
            "It has 18446744073709551615 bytes, and a number has 9 characters "
            "of one byte each.");
}

// code is the result's number, the same value the C interface returns.
static_assert(checkdigit::JsonOf(checkdigit::Explain("123456789")).view() ==
              R"({"result":"invalid","code":1,"expected":[8],)"
              R"("sentence":"The check digit is 9 and 8 was expected."})");

// The members depend on the outcome. Valid and invalid texts have "expected", which is written as
// [] when no digit is accepted. Malformed ones have "reason" instead, followed by "length" or
// "position" where the reason has one; an empty text has neither. The whole text is compared, so
// the order of the members is fixed too.
TEST(JsonOf, WritesEachReasonsMembersAndTheSentenceLast) {
  const struct {
    std::string_view text;
    std::string_view json;
  } cases[] = {
      {" 123456788 ", R"({"result":"valid","code":0,"expected":[8],)"
                      R"("sentence":"It is a valid number."})"},
      {"900000003",
       R"({"result":"invalid","code":1,"expected":[4,5],)"
       R"("sentence":"The check digit is 3 and 4 or 5 was expected."})"},
      {"%10101010",
       R"({"result":"invalid","code":1,"expected":[],"sentence":"The check )"
       R"(digit is 0, and no check digit is accepted after the first eight )"
       R"(characters."})"},
      {"   ", R"({"result":"malformed","code":2,"reason":"empty",)"
              R"("sentence":"It is empty, or spaces only."})"},
      {"1234", R"({"result":"malformed","code":2,"reason":"length","length":4,)"
               R"("sentence":"It has 4 characters, and a number has 9."})"},
      {"1234 5678",
       R"({"result":"malformed","code":2,"reason":"not-integer-text",)"
       R"("position":5,"sentence":"It is not integer text: reading )"
       R"(stopped at character 5."})"},
  };
  for (const auto& [text, json] : cases) {
    EXPECT_EQ(checkdigit::JsonOf(checkdigit::Explain(text)).view(), json)
        << "text \"" << text << "\"";
  }
}

TEST(JsonOf, EscapesTheSentenceAndHasRoomForTheLongest) {
  // No explanation of the library's puts a quote in a sentence; one made
  // up does, and the JSON escapes it.
  Explanation quoted;
  quoted.result = Invalid;
  quoted.reason = Reason::None;
  quoted.expected = {{8, 0}, 1};
  quoted.check = '"';
  EXPECT_EQ(checkdigit::JsonOf(quoted).view(),
            R"({"result":"invalid","code":1,"expected":[8],)"
            R"("sentence":"The check character is \" and 8 was expected."})");
  // Every control character is escaped by its code, a backslash by
  // another.
  checkdigit::Json escaped;
  checkdigit::numtext::AppendJsonString(escaped, "\x01\t\x1f \\~");
  EXPECT_EQ(escaped.view(), R"("\u0001\u0009\u001f \\~")");
  // A length of twenty digits, in the longer wording for bytes.
  Explanation huge;
  huge.reason = Reason::Length;
  huge.length = std::numeric_limits<std::size_t>::max();
  huge.ascii = false;
  const checkdigit::Json json = checkdigit::JsonOf(huge);
  EXPECT_EQ(json.view().back(), '}');
  EXPECT_LT(json.size(), checkdigit::kLongestJson);
}

// An explanation or a completion made by hand, and a value that is none of
// an enumeration's, have answers of their own, never another's.
TEST(SentenceOf, TellsAnExplanationOrCompletionMadeByHandAsTheEmptyTexts) {
  // A default Explanation equals the one for an empty text, so one that was never filled in reads
  // as malformed and not as valid.
  EXPECT_EQ(Explanation{}, checkdigit::Explain(""));
  EXPECT_EQ(checkdigit::SentenceOf(Explanation{}).view(),
            "It is empty, or spaces only.");
  const Completion completion{};
  EXPECT_EQ(completion.reason, checkdigit::Complete("").reason);
  EXPECT_EQ(checkdigit::SentenceOf(completion).view(),
            "It is empty, or spaces only.");
  // 3 is one past Malformed, and 4 is outside the reasons. Both give an empty name, as
  // Reason::None does, so an empty name alone doesn't show that a value is out of range.
  EXPECT_EQ(checkdigit::NameOf(static_cast<checkdigit::Result>(3)), "");
  EXPECT_EQ(checkdigit::NameOf(static_cast<Reason>(4)), "");
  EXPECT_EQ(checkdigit::NameOf(Reason::None), "");
}

// The same table is checked against Explain's sentences above and against the C interface in its
// own tests, so the three can't drift apart unseen.
TEST(Decide, AnswersAsTheProgramDoesForOneArgument) {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    EXPECT_EQ(checkdigit::Decide(argument), result)
        << "argument \"" << argument << "\"";
  }
}

}  // namespace
