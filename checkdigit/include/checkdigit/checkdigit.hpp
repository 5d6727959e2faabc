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
#ifndef CHECKDIGIT_CHECKDIGIT_HPP
#define CHECKDIGIT_CHECKDIGIT_HPP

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

// What a text is as a number. The values are the result codes the
// `checkdigit` program prints and exits with.
enum class Result : std::int32_t {
  Valid = 0,      // a well-formed number whose check digit is accepted
  Invalid = 1,    // a well-formed number whose check digit is wrong
  Malformed = 2,  // empty, not nine characters, or not integer text
};

// The characters of a number, and of its head: the first eight, which the
// check character follows.
inline constexpr std::size_t kNumberLength = 9;
inline constexpr std::size_t kHeadLength = 8;

// The answer of the `checkdigit` program for `argument` as its one argument:
// the argument without its leading and trailing spaces (only spaces; tabs
// stay) is `Malformed` unless `IsWellFormedNumber`, and otherwise `Valid` or
// `Invalid` as `ValidateNumber` says. Reads `argument` in place.
[[nodiscard, gnu::always_inline]] constexpr Result Decide(
    std::string_view argument) noexcept;

// Why a text is no well-formed number.
enum class Reason : std::uint8_t {
  None,            // it is well formed
  Empty,           // nothing is left once its spaces are trimmed
  Length,          // trimmed, it is not as long as it must be
  NotIntegerText,  // long enough, but not integer text
};

// The check digits that a head is accepted with, in increasing order: none,
// one, or two (the check digit and the one above it, inside the shifted
// block).
struct CheckDigits {
  std::array<std::int32_t, 2> digits{};
  std::size_t count = 0;

  [[nodiscard]] constexpr const std::int32_t* begin() const noexcept {
    return digits.data();
  }
  [[nodiscard]] constexpr const std::int32_t* end() const noexcept {
    return digits.data() + count;
  }
  constexpr bool operator==(const CheckDigits&) const noexcept = default;
};

// All that may be told about a text as the `checkdigit` program's argument.
// One made otherwise than by `Explain` is that of the empty text.
struct Explanation {
  // Always `Decide(text)`.
  Result result = Result::Malformed;
  // `Reason::None` unless `result` is `Malformed`; then `Empty`, `Length`
  // (the trimmed text is not nine characters) or `NotIntegerText`.
  Reason reason = Reason::Empty;
  // The length of the text without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the trimmed text at which
  // reading it as integer text stopped. Otherwise 0.
  int position = 0;
  // For a well-formed text (`Valid` or `Invalid`): exactly the digits d for
  // which the trimmed text's first eight characters followed by d are
  // `Valid`. This may be none: "%10101010" is well formed, but its head's
  // check digit 7 is no binary digit, so "%10101017" is malformed. Empty for
  // a malformed text.
  CheckDigits expected;

  constexpr bool operator==(const Explanation&) const noexcept = default;
};

// The explanation of `text` as the one argument of the `checkdigit` program.
[[nodiscard]] constexpr Explanation Explain(std::string_view text) noexcept;

// What completing a head gives. One made otherwise than by `Complete` is
// that of the empty head.
struct Completion {
  // The digit that makes the trimmed head a `Valid` number, or none.
  std::optional<std::int32_t> digit;
  // That number, the trimmed head followed by the digit; empty when there is
  // no digit.
  numtext::FixedText<kNumberLength> number;
  // Why there is none: `Empty`, `Length` (the trimmed head is not eight
  // characters) or `NotIntegerText` (the head followed by its check digit is
  // not integer text). `Reason::None` when there is a digit.
  Reason reason = Reason::Empty;
  // The length of the head without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the completed number at
  // which reading it stopped. Otherwise 0.
  int position = 0;
};

// Completes `head`, without its leading and trailing spaces, into a number:
// the digit is `ComputeCheckDigit` of the trimmed head when that head is
// eight characters and the head followed by the digit is `Valid`. Inside the
// shifted block, where the digit above is accepted too, it is still the
// plain check digit. "1234" and "123456789" have no digit (the wrong
// length), nor has "%1010101" (7 is no binary digit).
[[nodiscard]] constexpr Completion Complete(std::string_view head) noexcept;

// Room for every sentence that `SentenceOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestSentence = 127;
using Sentence = numtext::FixedText<kLongestSentence>;

// The one English sentence that tells a person what `explanation`, which is
// `Explain(text)`, says of `text`: a complete sentence, capitalized and ending
// in a period, the same on every surface.
//   valid:             "It is a valid number."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a number has 9."
//   not integer text:  "It is not integer text: reading stopped at
//                       character 5."
//   wrong check digit: "The check digit is 9 and 8 was expected.", "... and
//                       4 or 5 was expected.", or, when no digit is
//                       accepted, "The check digit is 0, and no check digit
//                       is accepted after the first eight characters." (A
//                       check character that is no decimal digit, as in
//                       "$FFFFFFFF", is called the check character.)
// A length counts bytes, and a byte is a character to a reader only in
// ASCII: for a text with a byte that is not ASCII the sentence says bytes
// ("It has 10 bytes, and a number has 9 characters of one byte each." for
// "12345678é", nine characters of ten bytes).
[[nodiscard]] constexpr Sentence SentenceOf(const Explanation& explanation,
                                            std::string_view text) noexcept;

// The one English sentence that tells a person what `completion`, which is
// `Complete(head)`, says of `head`, in the manner of the sentence of an
// explanation:
//   a digit:           "Its check digit is 8."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a head has 8." ("It has 24
//                       bytes, and a head has 8 characters of one byte
//                       each." where the trimmed head holds a byte that is
//                       not ASCII)
//   not integer text:  "With its check digit it is not integer text:
//                       reading stopped at character 9."
[[nodiscard]] constexpr Sentence SentenceOf(const Completion& completion,
                                            std::string_view head) noexcept;

// Room for every JSON object that `JsonOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestJson = 255;
using Json = numtext::FixedText<kLongestJson>;

// The explanation of `text` as one JSON object, the one that every surface
// gives, with its members in this order and no white space:
//   {"result":"valid","code":0,"expected":[8],"sentence":"It is a valid
//    number."}
//   {"result":"invalid","code":1,"expected":[4,5],"sentence":"The check
//    digit is 3 and 4 or 5 was expected."}
//   {"result":"malformed","code":2,"reason":"length","length":4,
//    "sentence":"It has 4 characters, and a number has 9."}
// `result` (`NameOf` the result) and `code` (its value) always; for a
// well-formed text `expected`, the check digits; for a malformed one
// `reason` (`NameOf` the reason), with `length` for a length and `position`
// for a text that is not integer text; last, `sentence`, `SentenceOf` the
// explanation. `explanation` is `Explain(text)`. Every byte is ASCII: a
// string's '"', '\\' and control characters are escaped.
[[nodiscard]] constexpr Json JsonOf(const Explanation& explanation,
                                    std::string_view text) noexcept;

// The names under which the results and reasons are shown to people and
// programs ("valid", "invalid", "malformed"; "empty", "length",
// "not-integer-text"; "" for `Reason::None`, and for a value that is none of
// the enumeration's): every surface uses these.
[[nodiscard]] constexpr std::string_view NameOf(Result result) noexcept;
[[nodiscard]] constexpr std::string_view NameOf(Reason reason) noexcept;

// The result that `NameOf` names `name`; none for any other text.
[[nodiscard]] constexpr std::optional<Result> ResultNamed(
    std::string_view name) noexcept;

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
  // not covered: at run time only totals below 0 come here (those from 0 to
  // 72 are tabulated, and no head totals more), and of those the character
  // kept is the first digit of the total's magnitude, never 0.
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

// Eight bytes as one word, the first in its lowest byte, on any target.
constexpr std::uint64_t LoadEightBytes(const char* bytes) noexcept {
  constexpr std::size_t kCount = 8;
  constexpr unsigned kByteBits = 8;
  std::uint64_t word = 0;
  // not covered: decided by the compiler, which takes this branch when it
  // builds the tables and the other at run time, and counts neither.
  if (std::is_constant_evaluated()) {
    // not covered: run only when the compiler builds the tables.
    for (std::size_t index = kCount; index-- > 0;) {
      word = (word << kByteBits) | static_cast<unsigned char>(bytes[index]);
    }
    return word;
  }
  std::memcpy(&word, bytes, sizeof word);
  // not covered: decided when compiling, for a little-endian target here.
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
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
  return AllDigits(LoadEightBytes(text.data()));
}

using TermTable =
    std::array<std::array<std::int32_t, kByteValues>, kWeightedPositions>;

constexpr TermTable MakeTermTable() noexcept {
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

constexpr TotalTable MakeTotalTable() noexcept {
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

constexpr PairTable MakePairTable(std::size_t firstPosition) noexcept {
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
constexpr HalfTable MakeHalfTable(std::size_t firstPair) noexcept {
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
constexpr bool CheckDigitIsComplementOfLastDigit() noexcept {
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
constexpr std::uint32_t LastDigitsByHalves(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHalfLanes = 0x0000FFFF0000FFFF;
  constexpr unsigned kSecondHalf = 32;
  const std::uint64_t pairs = PairsOf(word);
  const std::uint64_t halves =
      (pairs * kRadix * kRadix + (pairs >> 16U)) & kHalfLanes;
  return std::uint32_t{kFirstHalfTerms[static_cast<std::uint32_t>(halves)]} +
         kSecondHalfTerms[halves >> kSecondHalf];
}
constexpr std::uint32_t LastDigitsOfHead(std::uint64_t word) noexcept {
#if defined(__wasm__)
  return LastDigitsByPairs(word);
#else
  return LastDigitsByHalves(word);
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
  const std::uint64_t head = LoadEightBytes(number.data());
  const std::uint32_t lastDigits = LastDigitsOfHead(head);
  const auto ninth =
      static_cast<std::uint32_t>(numtext::DigitValue(number[kHeadLength]));
  const auto result = static_cast<Result>(
      ((kSumsEndingInZero >> (lastDigits + ninth)) & 1U) ^ 1U);
  if ((head & kFirstTwo) == kNinety && result == Result::Invalid) [[unlikely]] {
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

namespace detail {

// `head`, eight characters, followed by the character of `digit` (0 to 9).
constexpr numtext::FixedText<kNumberLength> WithCheckDigit(
    std::string_view head, std::int32_t digit) noexcept {
  numtext::FixedText<kNumberLength> number{head};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

// The digits d for which `head`, eight characters, followed by d is `Valid`.
// Only two can be: a ninth character is accepted when it is the head's check
// digit, or inside the shifted block when it is one above it (modulo 10). So
// those two are put to `Decide`, and no other digit.
constexpr CheckDigits AcceptedCheckDigits(std::string_view head) noexcept {
  constexpr std::int32_t kDigits = 10;
  const std::int32_t plain = ComputeCheckDigit(head);
  const std::int32_t above = (plain + 1) % kDigits;
  CheckDigits accepted;
  for (std::int32_t digit = 0; digit < kDigits; ++digit) {
    if ((digit == plain || digit == above) &&
        Decide(WithCheckDigit(head, digit)) == Result::Valid) {
      accepted.digits[accepted.count++] = digit;
    }
  }
  return accepted;
}

}  // namespace detail

constexpr Explanation Explain(std::string_view text) noexcept {
  const std::string_view number = numtext::TrimSpacesView(text);
  Explanation explanation;
  explanation.result = Decide(text);
  explanation.length = number.size();
  if (explanation.result != Result::Malformed) {
    explanation.reason = Reason::None;
    explanation.expected =
        detail::AcceptedCheckDigits(number.substr(0, kHeadLength));
  } else if (number.empty()) {
    explanation.reason = Reason::Empty;
  } else if (number.size() != kNumberLength) {
    explanation.reason = Reason::Length;
  } else {
    explanation.reason = Reason::NotIntegerText;
    explanation.position = numtext::ParseInt(number).errorPosition;
  }
  return explanation;
}

constexpr Completion Complete(std::string_view head) noexcept {
  const std::string_view trimmed = numtext::TrimSpacesView(head);
  Completion completion;
  completion.length = trimmed.size();
  if (trimmed.empty()) {
    completion.reason = Reason::Empty;
  } else if (trimmed.size() != kHeadLength) {
    completion.reason = Reason::Length;
  } else {
    // The number is nine characters with no space at either end, and its
    // ninth is the head's own check digit: so it is `Valid` unless it is not
    // integer text.
    const std::int32_t digit = ComputeCheckDigit(trimmed);
    const numtext::FixedText<kNumberLength> number =
        detail::WithCheckDigit(trimmed, digit);
    if (Decide(number) == Result::Valid) {
      completion.digit = digit;
      completion.number = number;
      completion.reason = Reason::None;
    } else {
      completion.reason = Reason::NotIntegerText;
      completion.position = numtext::ParseInt(number).errorPosition;
    }
  }
  return completion;
}

namespace detail {

// Appends the decimal digits of `value`.
template <std::size_t Capacity>
constexpr void AppendDecimal(numtext::FixedText<Capacity>& sentence,
                             std::uint64_t value) noexcept {
  constexpr std::uint64_t kBase = 10;
  std::array<char, 20> digits{};  // 2^64 has twenty decimal digits
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % kBase);
    value /= kBase;
  } while (value != 0);
  while (count != 0) {
    sentence.Append(digits[--count]);
  }
}

// True when every byte of `bytes` is ASCII, so that a count of bytes is a
// count of characters.
constexpr bool IsAscii(std::string_view bytes) noexcept {
  constexpr unsigned char kLastAscii = 0x7F;
  return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
    return static_cast<unsigned char>(byte) <= kLastAscii;
  });
}

}  // namespace detail

namespace detail {

// Appends the sentence of a text that is not `whole` ("a number", "a head",
// of `wholeLength` characters) for `reason`, which is not `Reason::None`:
// `trimmed` is the text without its spaces, `length` its length, and
// `position` where reading it (with `read`, what was read: "It", or "With
// its check digit it") stopped.
constexpr void AppendReason(Sentence& sentence, Reason reason,
                            std::string_view trimmed, std::size_t length,
                            int position, std::string_view read,
                            std::string_view whole,
                            std::size_t wholeLength) noexcept {
  switch (reason) {
    case Reason::Empty:
      sentence.Append("It is empty, or spaces only.");
      return;
    case Reason::Length:
      sentence.Append("It has ");
      AppendDecimal(sentence, length);
      sentence.Append(IsAscii(trimmed) ? " character" : " byte");
      if (length != 1) {
        sentence.Append('s');
      }
      sentence.Append(", and ");
      sentence.Append(whole);
      sentence.Append(" has ");
      AppendDecimal(sentence, wholeLength);
      sentence.Append(IsAscii(trimmed) ? "." : " characters of one byte each.");
      return;
    case Reason::NotIntegerText:
    // not covered: never called with Reason::None, which has a case so that
    // every reason has one.
    case Reason::None:
      // Reading stops at the first byte that is not ASCII, if not before:
      // so every byte before the position is a character.
      sentence.Append(read);
      sentence.Append(" is not integer text: reading stopped at character ");
      AppendDecimal(sentence, static_cast<std::uint64_t>(position));
      sentence.Append('.');
      return;
  }
}

}  // namespace detail

constexpr Sentence SentenceOf(const Explanation& explanation,
                              std::string_view text) noexcept {
  const std::string_view number = numtext::TrimSpacesView(text);
  Sentence sentence;
  if (explanation.reason != Reason::None) {
    detail::AppendReason(sentence, explanation.reason, number,
                         explanation.length, explanation.position, "It",
                         "a number", kNumberLength);
    return sentence;
  }
  if (explanation.result == Result::Valid) {
    sentence.Append("It is a valid number.");
    return sentence;
  }
  const char found = number[kNumberLength - 1];
  sentence.Append(detail::IsDigit(found) ? "The check digit is "
                                         : "The check character is ");
  sentence.Append(found);
  if (explanation.expected.count == 0) {
    sentence.Append(
        ", and no check digit is accepted after the first eight characters.");
    return sentence;
  }
  const char* separator = " and ";
  for (const std::int32_t digit : explanation.expected) {
    sentence.Append(separator);
    sentence.Append(static_cast<char>('0' + digit));
    separator = " or ";
  }
  sentence.Append(" was expected.");
  return sentence;
}

constexpr Sentence SentenceOf(const Completion& completion,
                              std::string_view head) noexcept {
  Sentence sentence;
  if (completion.digit) {
    sentence.Append("Its check digit is ");
    sentence.Append(static_cast<char>('0' + *completion.digit));
    sentence.Append('.');
    return sentence;
  }
  detail::AppendReason(sentence, completion.reason,
                       numtext::TrimSpacesView(head), completion.length,
                       completion.position, "With its check digit it", "a head",
                       kHeadLength);
  return sentence;
}

namespace detail {

// Appends `text` as a JSON string: in quotes, with '"', '\\' and control
// characters escaped.
constexpr void AppendJsonString(Json& json, std::string_view text) noexcept {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  constexpr unsigned char kFirstPrintable = 0x20;
  constexpr unsigned kNibble = 4;
  json.Append('"');
  for (const char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      json.Append('\\');
      json.Append(character);
    } else if (byte < kFirstPrintable) {
      json.Append("\\u00");
      json.Append(kHexDigits[byte >> kNibble]);
      json.Append(kHexDigits[byte & 0xFU]);
    } else {
      json.Append(character);
    }
  }
  json.Append('"');
}

}  // namespace detail

constexpr Json JsonOf(const Explanation& explanation,
                      std::string_view text) noexcept {
  Json json;
  json.Append(R"({"result":")");
  json.Append(NameOf(explanation.result));
  json.Append(R"(","code":)");
  detail::AppendDecimal(json, static_cast<std::uint64_t>(explanation.result));
  if (explanation.result != Result::Malformed) {
    json.Append(R"(,"expected":[)");
    for (const std::int32_t digit : explanation.expected) {
      if (json.view().back() != '[') {
        json.Append(',');
      }
      json.Append(static_cast<char>('0' + digit));
    }
    json.Append(']');
  } else {
    json.Append(R"(,"reason":")");
    json.Append(NameOf(explanation.reason));
    json.Append('"');
    if (explanation.reason == Reason::Length) {
      json.Append(R"(,"length":)");
      detail::AppendDecimal(json, explanation.length);
    } else if (explanation.reason == Reason::NotIntegerText) {
      json.Append(R"(,"position":)");
      detail::AppendDecimal(json,
                            static_cast<std::uint64_t>(explanation.position));
    }
  }
  json.Append(R"(,"sentence":)");
  detail::AppendJsonString(json, SentenceOf(explanation, text));
  json.Append('}');
  return json;
}

constexpr std::string_view NameOf(Result result) noexcept {
  switch (result) {
    case Result::Valid:
      return "valid";
    case Result::Invalid:
      return "invalid";
    case Result::Malformed:
      return "malformed";
  }
  return "";
}

constexpr std::string_view NameOf(Reason reason) noexcept {
  switch (reason) {
    case Reason::Empty:
      return "empty";
    case Reason::Length:
      return "length";
    case Reason::NotIntegerText:
      return "not-integer-text";
    case Reason::None:
      return "";
  }
  return "";
}

constexpr std::optional<Result> ResultNamed(std::string_view name) noexcept {
  constexpr std::array<Result, 3> kResults{Result::Valid, Result::Invalid,
                                           Result::Malformed};
  for (const Result result : kResults) {
    if (name == NameOf(result)) {
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_CHECKDIGIT_HPP
