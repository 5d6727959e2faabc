// The check-digit scheme itself: the check digit of a head, the repeated
// digit sum it is made of, and the test of a number's check character with
// the exception of the shifted block, each as the rule reads, run through
// `numtext`'s text routines, with the tables that constant evaluation
// builds from them.
#ifndef CHECKDIGIT_RULE_HPP
#define CHECKDIGIT_RULE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#include "checkdigit/numtext.hpp"

namespace checkdigit {

// The characters of a number, and of its head: the first eight, which the
// check character follows.
inline constexpr std::size_t kNumberLength = 9;
inline constexpr std::size_t kHeadLength = 8;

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

// True when the check digit plus one modulo 10 is accepted for `number` as
// well: its first character is '9' and the whole text reads as a value from
// 900000005 to 905180008. A text that does so is nine decimal digits.
[[nodiscard]] constexpr bool InShiftedBlock(std::string_view number) noexcept;

// Implementation details follow.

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

namespace detail {

// The value of the character at a 1-based position; a position the text does
// not have reads like any character that is not a digit.
constexpr std::int32_t DigitValueAt(std::string_view text,
                                    int position) noexcept {
  const std::string_view character = numtext::Substring(text, position, 1);
  // not covered: at run time every caller reads a position its text has.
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

// The term of a head position depends on nothing but the position and its
// character. So the rule is run here, in constant evaluation, for all eight
// positions and every byte; a check digit is then eight reads of this table.
inline constexpr int kWeightedPositions = 8;
inline constexpr std::size_t kByteValues = 256;
// A position the head does not have reads like a character that is not a
// digit, such as NUL.
inline constexpr char kMissingCharacter = '\0';

// The column of `character` in the table.
constexpr std::size_t ByteOf(char character) noexcept {
  return static_cast<unsigned char>(character);
}

constexpr bool IsDigit(char character) noexcept {
  return numtext::DigitValue(character) != numtext::ParseFailureValue;
}

// True when every byte of `word` is a decimal digit, all eight tested at
// once: a byte is a digit exactly when its high nibble is 3 and adding 6
// leaves that nibble 3 (the low nibble is at most 9). The addition runs over
// the whole word, but once every high nibble is 3 every byte is below 0x40,
// so no byte's sum carries into the next.
constexpr bool AllDigits(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  constexpr std::uint64_t kSixes = 0x0606060606060606;
  return (word & kHighNibbles) == kThrees &&
         ((word + kSixes) & kHighNibbles) == kThrees;
}

// True when the first eight characters of `text`, which has at least eight,
// are all decimal digits.
constexpr bool StartsWithEightDigits(std::string_view text) noexcept {
  return AllDigits(numtext::LoadEightBytes(text.data()));
}

using TermTable =
    std::array<std::array<std::int32_t, kByteValues>, kWeightedPositions>;

consteval TermTable MakeTermTable() noexcept {
  TermTable table{};
  for (int position = 1; position <= kWeightedPositions; ++position) {
    auto& row = table.at(static_cast<std::size_t>(position - 1));
    for (std::size_t byte = 0; byte < kByteValues; ++byte) {
      row.at(byte) =
          PositionTerm(position, numtext::DigitValue(static_cast<char>(byte)));
    }
  }
  return table;
}

inline constexpr TermTable kPositionTerms = MakeTermTable();

// Heads of digits only total 0 to 72 (eight terms of at most 9); their check
// digits are tabulated, and any other total runs the rule itself.
inline constexpr std::int32_t kLargestDigitTotal = 72;

using TotalTable = std::array<std::int32_t, kLargestDigitTotal + 1>;

consteval TotalTable MakeTotalTable() noexcept {
  TotalTable table{};
  for (std::int32_t total = 0; total <= kLargestDigitTotal; ++total) {
    table.at(static_cast<std::size_t>(total)) = CheckDigitOfTotal(total);
  }
  return table;
}

inline constexpr TotalTable kCheckDigitOfTotal = MakeTotalTable();

// The worked examples: position 1 of "90000000" adds 1 and position 2 adds 5;
// a character that is not a digit adds 9 at position 1 (the product wraps)
// and -9999954 at position 2.
static_assert(kPositionTerms[0]['9'] == 1 && kPositionTerms[1]['0'] == 5);
static_assert(kPositionTerms[0]['+'] == 9 &&
              kPositionTerms[1]['+'] == -9999954);
static_assert(kCheckDigitOfTotal[36] == 4 && kCheckDigitOfTotal[72] == 8 &&
              kCheckDigitOfTotal[40] == 0);

// The terms of a few head positions depend on their digits alone: so the
// total of the terms of two digits (a pair) or of four (a half head) is
// tabulated by their value, and a check digit is four reads of tables of
// 100 entries, or two of 10,000. Only a total's last digit is kept, since
// only that decides the check digit: the kept digits add up to a total with
// the same last digit as the head's, and so the same check digit.
inline constexpr std::size_t kRadix = 10;

inline constexpr std::size_t kPairValues = 100;
using PairTable = std::array<std::uint8_t, kPairValues>;
using HalfTable = std::array<std::uint8_t, kPairValues * kPairValues>;

consteval PairTable MakePairTable(std::size_t firstPosition) noexcept {
  PairTable table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    const std::int32_t total =
        kPositionTerms.at(firstPosition)
            .at(ByteOf(static_cast<char>('0' + value / kRadix))) +
        kPositionTerms.at(firstPosition + 1)
            .at(ByteOf(static_cast<char>('0' + value % kRadix)));
    table.at(value) =
        static_cast<std::uint8_t>(static_cast<std::size_t>(total) % kRadix);
  }
  return table;
}

inline constexpr std::array<PairTable, 4> kPairTerms{
    MakePairTable(0), MakePairTable(2), MakePairTable(4), MakePairTable(6)};

// A half head's kept digit is its two pairs' kept digits added.
consteval HalfTable MakeHalfTable(std::size_t firstPair) noexcept {
  HalfTable table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table.at(value) = static_cast<std::uint8_t>(
        (kPairTerms.at(firstPair).at(value / kPairValues) +
         kPairTerms.at(firstPair + 1).at(value % kPairValues)) %
        kRadix);
  }
  return table;
}

inline constexpr HalfTable kFirstHalfTerms = MakeHalfTable(0);
inline constexpr HalfTable kSecondHalfTerms = MakeHalfTable(2);

// Why the last digit is enough: the check digit of every total of a head of
// digits is the ten's complement of its last digit.
consteval bool CheckDigitIsComplementOfLastDigit() noexcept {
  for (std::size_t total = 0; total < kCheckDigitOfTotal.size(); ++total) {
    if (static_cast<std::size_t>(kCheckDigitOfTotal.at(total)) !=
        (kRadix - total % kRadix) % kRadix) {
      return false;
    }
  }
  return true;
}
static_assert(CheckDigitIsComplementOfLastDigit());

// The pairs of a head of eight digits, `word` as `LoadEightBytes` gives it,
// as their values, 0 to 99, in the low bytes of its four 16-bit lanes, the
// first pair lowest: 10 a + b for the digits a and b of each, side by side;
// no lane's sum reaches the next (99 < 2^8).
constexpr std::uint64_t PairsOf(std::uint64_t word) noexcept {
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  constexpr std::uint64_t kPairLanes = 0x00FF00FF00FF00FF;
  const std::uint64_t value = word - kZeros;
  return (value * kRadix + (value >> 8U)) & kPairLanes;
}

// The sum of the kept last digits of the head of eight digits `word`, as
// `LoadEightBytes` gives it: its pairs' (0 to 36), or its halves' (0 to
// 18), whose values are the pairs combined side by side as the digits
// were (100 p + q in each 32-bit lane; 9999 < 2^16). The two end in the
// same digit, as the exhaustive tests prove for every head. The halves take
// the fewest instructions; the pairs' tables are a fiftieth the size, which
// is what a WebAssembly module carries to every page, so it takes them.
constexpr std::uint32_t LastDigitsByPairs(std::uint64_t word) noexcept {
  constexpr unsigned kLane = 16;
  constexpr std::uint64_t kLaneValue = 0xFF;
  const std::uint64_t pairs = PairsOf(word);
  return std::uint32_t{kPairTerms[0][pairs & kLaneValue]} +
         kPairTerms[1][(pairs >> kLane) & kLaneValue] +
         kPairTerms[2][(pairs >> (2 * kLane)) & kLaneValue] +
         kPairTerms[3][pairs >> (3 * kLane)];
}
// By the halves' values themselves, side by side as `LastDigitsByHalves`
// has them: the first four digits' value in the low 32 bits, the last
// four's in the high.
constexpr std::uint32_t LastDigitsOfHalves(std::uint64_t halves) noexcept {
  constexpr unsigned kSecondHalf = 32;
  return std::uint32_t{kFirstHalfTerms[static_cast<std::uint32_t>(halves)]} +
         kSecondHalfTerms[halves >> kSecondHalf];
}
constexpr std::uint32_t LastDigitsByHalves(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHalfLanes = 0x0000FFFF0000FFFF;
  const std::uint64_t pairs = PairsOf(word);
  const std::uint64_t halves =
      (pairs * kRadix * kRadix + (pairs >> 16U)) & kHalfLanes;
  return LastDigitsOfHalves(halves);
}
constexpr std::uint32_t LastDigitsOfHead(std::uint64_t word) noexcept {
#if defined(__wasm__)
  return LastDigitsByPairs(word);
#else
  return LastDigitsByHalves(word);
#endif
}

// The same for a head made from its value, whose halves' values are known
// as well as its digits: where the halves' tables are taken, by those
// values, with no reading of the digits.
constexpr std::uint32_t LastDigitsOfHead(std::uint64_t word,
                                         std::uint64_t halves) noexcept {
#if defined(__wasm__)
  static_cast<void>(halves);
  return LastDigitsByPairs(word);
#else
  static_cast<void>(word);
  return LastDigitsOfHalves(halves);
#endif
}

// 123456788 is valid: its head's last digits and its ninth digit end in 0.
static_assert((LastDigitsByHalves(0x3837363534333231) + 8) % kRadix == 0 &&
              (LastDigitsByPairs(0x3837363534333231) + 8) % kRadix == 0);

// The total of the terms of the first eight characters of `head`, which has
// at least eight.
constexpr std::int32_t TotalOfTerms(std::string_view head) noexcept {
  std::int32_t total = 0;
  for (std::size_t index = 0; index < kWeightedPositions; ++index) {
    total += kPositionTerms[index][ByteOf(head[index])];
  }
  return total;
}

// 0 when the number `number` (nine characters or more), whose head has the
// check digit `checkDigit` and whose ninth character has the value `found`,
// is accepted, else 1.
constexpr std::int32_t AcceptCheckCharacter(std::string_view number,
                                            std::int32_t checkDigit,
                                            std::int32_t found) noexcept;

}  // namespace detail

constexpr std::int32_t ComputeCheckDigit(std::string_view head) noexcept {
  constexpr std::int32_t kEmptyHeadResult = -1;
  constexpr auto kPositions =
      static_cast<std::size_t>(detail::kWeightedPositions);

  if (head.empty()) {
    return kEmptyHeadResult;
  }
  std::int32_t total = 0;
  if (head.size() >= kPositions) {
    total = detail::TotalOfTerms(head);
  } else {
    numtext::FixedText<kPositions> padded{head};
    while (padded.size() < kPositions) {
      padded.Append(detail::kMissingCharacter);
    }
    total = detail::TotalOfTerms(padded);
  }
  // not covered: the second test never fails, as no head totals more than
  // 72 (eight terms of at most 9); it keeps the table read in bounds.
  return total >= 0 && total <= detail::kLargestDigitTotal
             ? detail::kCheckDigitOfTotal[static_cast<std::size_t>(total)]
             : detail::CheckDigitOfTotal(total);
}

constexpr std::int32_t ValidateNumber(std::string_view number) noexcept {
  constexpr std::int32_t kInvalid = 1;
  constexpr std::size_t kMinimumLength = 9;
  constexpr int kHeadStart = 1;
  constexpr int kHeadCharacters = 8;
  constexpr int kCheckPosition = 9;

  if (number.size() < kMinimumLength) {
    return kInvalid;
  }
  return detail::AcceptCheckCharacter(
      number,
      ComputeCheckDigit(
          numtext::Substring(number, kHeadStart, kHeadCharacters)),
      detail::DigitValueAt(number, kCheckPosition));
}

constexpr std::int32_t detail::AcceptCheckCharacter(
    std::string_view number, std::int32_t checkDigit,
    std::int32_t found) noexcept {
  constexpr std::int32_t kValid = 0;
  constexpr std::int32_t kInvalid = 1;
  constexpr std::int32_t kDigitReplacingZero = 9;

  if (found == checkDigit) {
    return kValid;
  }
  if (!InShiftedBlock(number)) [[likely]] {
    return kInvalid;
  }
  // The ShiftedAlternative is the number with its ninth digit one lower: a
  // ninth digit 0 becomes 9 without borrowing from the head, and a number of
  // the block is nine decimal digits, so any other ninth digit d makes the
  // value one lower, whose text is the same head followed by d - 1. The head
  // is the same either way, so the alternative carries its check digit
  // exactly when its ninth digit is the one the head has already given.
  const std::int32_t lowered = found == 0 ? kDigitReplacingZero : found - 1;
  return lowered == checkDigit ? kValid : kInvalid;
}

constexpr bool InShiftedBlock(std::string_view number) noexcept {
  // Both bounds are excluded, and both are valid by the plain rule anyway
  // (check digits 4 and 9).
  constexpr std::int32_t kShiftedAbove = 900000004;
  constexpr std::int32_t kShiftedBelow = 905180009;

  // A text that starts with '9' has no blank, sign or prefix, so as integer
  // text it is decimal digits, and nine of them to read as a value of the
  // block; so every text of the block starts with "90", and no other text
  // needs to be read.
  if (!number.starts_with("90")) [[likely]] {
    return false;
  }
  const std::int32_t value = numtext::ParseIntOr(number);
  return value > kShiftedAbove && value < kShiftedBelow;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_RULE_HPP
