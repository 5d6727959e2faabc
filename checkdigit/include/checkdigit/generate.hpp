// Test numbers made by the rule itself: valid numbers, well-formed numbers
// with a wrong check digit, and malformed texts, for fixtures, database rows
// and property-based tests.
//
// A sequence is named by a seed, and its number `index` is made from the seed
// and the index alone: any slice of a sequence can be made on its own, in any
// order, in parallel, and the same on every platform. Each number has its own
// stream of 64-bit draws:
//
//   mix(z)  = z ^= z >> 30; z *= 0xBF58476D1CE4E5B9;
//             z ^= z >> 27; z *= 0x94D049BB133111EB; z ^= z >> 31
//   key     = mix(mix(seed) ^ kind)
//   draw k  = mix(key + index + (k + 1) * 0x9E3779B97F4A7C15)
//
// all modulo 2^64, the kind being its result code (0 valid, 1 invalid, 2
// malformed): SplitMix64 seeded with key + index, so that the kinds of one
// seed are sequences of their own. A choice among n takes the next draw d
// and gives the high 64 bits of d * n, unless the low 64 bits are below
// 2^64 mod n, when it takes the next draw instead (Lemire's method): every
// choice is exactly uniform. A number is then made from choices, in this
// order:
//
//   valid:      the head, a choice among 10^8 written as eight digits with
//               leading zeros; then a choice among the digits that
//               `Explain` accepts after it (two inside the shifted block,
//               else one). Every head has the same chance, and every valid
//               number of nine decimal digits can come out.
//   invalid:    the head, as for a valid number; then a choice among the
//               digits that `Explain` does not accept after it, in
//               increasing order. Every head has the same chance.
//   malformed:  the reason, a choice among 3, then a text for it:
//               empty:  a choice among 4 of the number of spaces, 0 to 3;
//               length: a choice among 11 of the length, 1 to 8 or 10 to 12
//                       in that order, then that many digits, each a choice
//                       among 10;
//               not integer text: nine digits, each a choice among 10, and
//                       then a choice among the 9 positions and one among
//                       the 84 characters from '!' to '~' that are not
//                       digits, in ASCII order, to put there (a space
//                       would be trimmed at either end: so the smallest
//                       choices make "!00000000");
//               chosen again, for the same reason, until `Explain` gives
//               the text that reason ("+12345678" is well formed).
//
// Every text is printable ASCII (0x20 to 0x7E), so a line, a CSV cell and a
// JSON string all hold it, and `Decide` answers each with its kind.
#ifndef CHECKDIGIT_GENERATE_HPP
#define CHECKDIGIT_GENERATE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "checkdigit/explain.hpp"
#include "checkdigit/rule.hpp"

namespace checkdigit {

// Room for every test number: the longest is a malformed text of twelve
// characters.
inline constexpr std::size_t kLongestTestNumber = 12;
using TestNumber = numtext::FixedText<kLongestTestNumber>;

// The number `index` of the sequence `seed` of the kind `kind`: a text that
// `Decide` answers with `kind`, made as described above. A kind that is none
// of the three results gives the empty text.
[[nodiscard, gnu::always_inline]] constexpr TestNumber Generate(
    Result kind, std::uint64_t seed, std::uint64_t index) noexcept;

// The number of the kind `kind` made from the choices of `chooser`, whose
// `chooser.Below(n)` gives a choice from 0 to n - 1 each time it is called,
// in the order described above: how `Generate` makes a number from its
// draws, and how a property-based testing library makes one from choices of
// its own, which it shrinks towards 0, and so the number towards a small
// head (the head 00000000; for a malformed text, the empty one). A text
// that is not integer text is chosen again while `Explain` gives it another
// reason, so a chooser must not repeat the same choices for ever. A kind
// that is none of the three results gives the empty text, and asks the
// chooser nothing.
template <typename Chooser>
[[nodiscard, gnu::always_inline]] constexpr TestNumber GenerateBy(
    Result kind, Chooser& chooser) noexcept;

// Test numbers `first` to `first` + `count` - 1 of the sequence `seed` of
// the kind `kind`, each `Generate(kind, seed, index)` followed by `end`,
// written one after another to `out`, which has room for `count` times
// (kLongestTestNumber + 1) bytes. Returns the count of bytes written: none
// for a kind that is none of the three results. The index runs modulo 2^64.
[[nodiscard]] std::size_t GenerateLines(Result kind, std::uint64_t seed,
                                        std::uint64_t first, std::size_t count,
                                        char end, char* out) noexcept;

// The chooser of `Generate`: the draws of the number `index` of the
// sequence `seed` of the kind `kind`, a SplitMix64 stream of its own whose
// `Below(count)` gives 0 to count - 1, each exactly as likely (Lemire's
// multiply and reject). A binding whose own chooser fails part way may
// finish the number with one of these.
class Draws {
 public:
  constexpr Draws(Result kind, std::uint64_t seed, std::uint64_t index) noexcept
      : state_(Mix(Mix(seed) ^ static_cast<std::uint64_t>(kind)) + index) {}

  // The draws of the number `index` of the same sequence, when none has been
  // drawn from these yet: `Draws(kind, seed, 0).Of(index)` is
  // `Draws(kind, seed, index)`, without mixing the seed again.
  [[nodiscard]] constexpr Draws Of(std::uint64_t index) const noexcept {
    Draws draws = *this;
    draws.state_ += index;
    return draws;
  }

  // A choice among `count` (at least 1): 0 to count - 1, each as likely.
  constexpr std::uint64_t Below(std::uint64_t count) noexcept {
    // 2^64 mod count, the low products that would favour small choices.
    const std::uint64_t favoured = (0 - count) % count;
    for (;;) {
      const Wide product = static_cast<Wide>(Next()) * count;
      if (static_cast<std::uint64_t>(product) >= favoured) {
        return static_cast<std::uint64_t>(product >> kWordBits);
      }
    }
  }

  static constexpr std::uint64_t Mix(std::uint64_t word) noexcept {
    word = (word ^ (word >> 30U)) * 0xBF58476D1CE4E5B9U;
    word = (word ^ (word >> 27U)) * 0x94D049BB133111EBU;
    return word ^ (word >> 31U);
  }

 private:
  __extension__ using Wide = unsigned __int128;
  static constexpr int kWordBits = 64;
  static constexpr std::uint64_t kIncrement = 0x9E3779B97F4A7C15U;

  constexpr std::uint64_t Next() noexcept {
    state_ += kIncrement;
    return Mix(state_);
  }

  std::uint64_t state_;
};

// Implementation details follow.

namespace detail {

// A decimal digit chosen by `chooser`, as a character.
template <typename Chooser>
constexpr char ChosenDigit(Chooser& chooser) noexcept {
  constexpr std::uint64_t kDigits = 10;
  return static_cast<char>('0' + chooser.Below(kDigits));
}

using EightDigits = std::array<char, 8>;

// The values of the two halves of `value` (below 10^8), side by side: its
// first four digits' in the low 32 bits, its last four's in the high.
constexpr std::uint64_t HalvesOf(std::uint64_t value) noexcept {
  constexpr std::uint64_t kHalf = 10000;
  return (value / kHalf) | ((value % kHalf) << 32U);
}

// `value` (below 10^8) as eight decimal digits with leading zeros, all
// worked out at once: the value is split into two halves of four digits,
// each half into two of two, and each of those into two digits, every split
// done on all the parts side by side in lanes of one 64-bit word (32, then
// 16, then 8 bits wide). A lane's value times its magic number never
// reaches the lane above, and the quotients are exact for the values a lane
// can hold (below 10000, and below 100), so no lane spills into another.
constexpr EightDigits EightDigitsOf(std::uint64_t value) noexcept {
  // q = a * 5243 >> 19 is a / 100 for a below 43699.
  constexpr std::uint64_t kByHundred = 5243;
  constexpr int kByHundredShift = 19;
  constexpr std::uint64_t kHundredLanes = 0x0000007F0000007FU;
  // q = a * 103 >> 10 is a / 10 for a below 179.
  constexpr std::uint64_t kByTen = 103;
  constexpr int kByTenShift = 10;
  constexpr std::uint64_t kTenLanes = 0x000F000F000F000FU;
  constexpr std::uint64_t kZeros = 0x3030303030303030U;

  const std::uint64_t halves = HalvesOf(value);
  const std::uint64_t hundreds =
      ((halves * kByHundred) >> kByHundredShift) & kHundredLanes;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16U);
  const std::uint64_t tens = ((pairs * kByTen) >> kByTenShift) & kTenLanes;
  const std::uint64_t digits = (tens | ((pairs - tens * 10) << 8U)) + kZeros;
  // The first digit is in the lowest byte.
  EightDigits text{};
  for (std::size_t index = 0; index < text.size(); ++index) {
    text.at(index) = static_cast<char>(digits >> (8 * index));
  }
  return text;
}

inline constexpr std::uint64_t kHeads = 100'000'000;

// The digits that `head`, eight decimal digits, is accepted with.
constexpr CheckDigits AcceptedAfter(std::string_view head) noexcept {
  // The digit above the check digit is accepted only inside the shifted
  // block, whose numbers all start with "90" (see `InShiftedBlock`); every
  // other head is accepted with its check digit alone.
  const std::int32_t digit = ComputeCheckDigit(head);
  if (head.starts_with("90")) [[unlikely]] {
    TestNumber number{head};
    number.Append(static_cast<char>('0' + digit));
    return Explain(number).expected;
  }
  return {{digit, 0}, 1};
}

// The head `head` (below `kHeads`), eight digits with leading zeros,
// followed by a digit it is accepted with (`valid`) or one it is not,
// chosen by `chooser` in increasing order.
template <typename Chooser>
constexpr TestNumber NumberWithHead(std::uint64_t head, bool valid,
                                    Chooser& chooser) noexcept {
  constexpr std::int32_t kDigits = 10;
  const EightDigits digits = EightDigitsOf(head);
  const std::string_view headText{digits.data(), digits.size()};
  const CheckDigits accepted = AcceptedAfter(headText);
  std::int32_t digit = 0;
  if (valid) {
    digit = accepted.digits.at(chooser.Below(accepted.count));
  } else {
    // The digits not accepted, counted up to the one chosen.
    auto left = static_cast<std::int32_t>(
        chooser.Below(static_cast<std::uint64_t>(kDigits) - accepted.count));
    for (;; ++digit) {
      const bool taken =
          std::find(accepted.begin(), accepted.end(), digit) != accepted.end();
      if (!taken && left-- == 0) {
        break;
      }
    }
  }
  // One text, made in place for the caller.
  TestNumber number{headText};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

// A candidate text for `reason`, which `Explain` may yet give another reason.
template <typename Chooser>
constexpr TestNumber MalformedCandidate(Reason reason,
                                        Chooser& draws) noexcept {
  constexpr std::uint64_t kSpaceCounts = 4;
  constexpr std::uint64_t kLengths = 11;  // 1 to 8, 10 to 12
  constexpr std::uint64_t kShortLengths = 8;
  constexpr char kFirstPrintable = '!';  // a space at an end is trimmed
  constexpr char kLastPrintable = '~';
  constexpr std::uint64_t kDigits = 10;
  constexpr std::uint64_t kNonDigits =
      kLastPrintable - kFirstPrintable + 1 - kDigits;

  TestNumber text;
  // not covered: every reason has a case, so none falls past them.
  switch (reason) {
    case Reason::Empty:
      for (std::uint64_t spaces = draws.Below(kSpaceCounts); spaces > 0;
           --spaces) {
        text.Append(' ');
      }
      break;
    case Reason::Length: {
      std::uint64_t length = 1 + draws.Below(kLengths);
      length += length > kShortLengths ? 1 : 0;
      while (text.size() < length) {
        text.Append(ChosenDigit(draws));
      }
      break;
    }
    case Reason::NotIntegerText:
    // not covered: candidates are made for the three reasons of a malformed
    // text; Reason::None has a case so that every reason has one.
    case Reason::None: {
      std::array<char, kNumberLength> characters{};
      for (char& character : characters) {
        character = ChosenDigit(draws);
      }
      const std::uint64_t position = draws.Below(kNumberLength);
      std::uint64_t replacement = kFirstPrintable + draws.Below(kNonDigits);
      replacement += replacement >= '0' ? kDigits : 0;
      characters.at(position) = static_cast<char>(replacement);
      text.Append({characters.data(), characters.size()});
      break;
    }
  }
  return text;
}

template <typename Chooser>
constexpr TestNumber GenerateMalformed(Chooser& draws) noexcept {
  constexpr std::array<Reason, 3> kReasons{Reason::Empty, Reason::Length,
                                           Reason::NotIntegerText};
  const Reason reason = kReasons.at(draws.Below(kReasons.size()));
  for (;;) {
    const TestNumber text = MalformedCandidate(reason, draws);
    if (Explain(text).reason == reason) {
      return text;
    }
  }
}

}  // namespace detail

template <typename Chooser>
constexpr TestNumber GenerateBy(Result kind, Chooser& chooser) noexcept {
  // not covered: in a copy whose caller refuses a kind that is no result
  // first, as the Python module's does; the library's own copy is tested
  // with one.
  switch (kind) {
    case Result::Valid:
    case Result::Invalid:
      return detail::NumberWithHead(chooser.Below(detail::kHeads),
                                    kind == Result::Valid, chooser);
    case Result::Malformed:
      return detail::GenerateMalformed(chooser);
  }
  return {};  // not covered: as above, in such a copy.
}

constexpr TestNumber Generate(Result kind, std::uint64_t seed,
                              std::uint64_t index) noexcept {
  Draws draws{kind, seed, index};
  return GenerateBy(kind, draws);
}

namespace detail {

// A valid (`valid`) or invalid test number as `Generate` makes it, for a
// head that does not start with "90" (whose only accepted digit is its check
// digit), written with `end` after it to `out`: ten bytes. A valid number takes
// its one accepted digit without a draw, since a choice among one is always
// the first and no choice follows it.
inline void WriteNumberWithHead(std::uint64_t head, bool valid, Draws& draws,
                                char end, char* out) noexcept {
  constexpr std::uint32_t kDigits = 10;
  const EightDigits digits = EightDigitsOf(head);
  // The halves' values are at hand: the total needs no reading of the
  // digits.
  const auto check =
      static_cast<std::uint32_t>(kCheckDigitOfTotal[LastDigitsOfHead(
          numtext::LoadEightBytes(digits.data()), HalvesOf(head))]);
  std::uint32_t digit = check;
  if (!valid) {
    // The digits not accepted are those below the check digit and those
    // above it: the choice among them skips the check digit.
    const auto left = static_cast<std::uint32_t>(draws.Below(kDigits - 1));
    digit = left < check ? left : left + 1;
  }
  std::memcpy(out, digits.data(), digits.size());
  out[kHeadLength] = static_cast<char>('0' + digit);
  out[kNumberLength] = end;
}

// `number` and `end` after it, written from `at`; returns where they end.
inline char* WriteLine(const TestNumber& number, char end, char* at) noexcept {
  std::memcpy(at, number.view().data(), number.size());
  at += number.size();
  *at++ = end;
  return at;
}

// The lines of valid (`Valid`) or invalid numbers of the kind `kind`, as
// `GenerateLines` writes them, from `at`; returns where they end.
template <bool Valid>
char* WriteNumberLines(Result kind, const Draws& sequence, std::uint64_t seed,
                       std::uint64_t first, std::size_t count, char end,
                       char* at) noexcept {
  constexpr std::uint64_t kNinetyHeads = 90'000'000;
  constexpr std::uint64_t kAfterNinetyHeads = 91'000'000;
  for (std::size_t offset = 0; offset < count; ++offset) {
    const std::uint64_t index = first + offset;
    Draws draws = sequence.Of(index);
    const std::uint64_t head = draws.Below(kHeads);
    if (head < kNinetyHeads || head >= kAfterNinetyHeads) [[likely]] {
      WriteNumberWithHead(head, Valid, draws, end, at);
      at += kNumberLength + 1;
      continue;
    }
    at = WriteLine(Generate(kind, seed, index), end, at);
  }
  return at;
}

}  // namespace detail

inline std::size_t GenerateLines(Result kind, std::uint64_t seed,
                                 std::uint64_t first, std::size_t count,
                                 char end, char* out) noexcept {
  const Draws sequence{kind, seed, 0};
  char* at = out;
  switch (kind) {
    case Result::Valid:
      at = detail::WriteNumberLines<true>(kind, sequence, seed, first, count,
                                          end, out);
      break;
    case Result::Invalid:
      at = detail::WriteNumberLines<false>(kind, sequence, seed, first, count,
                                           end, out);
      break;
    case Result::Malformed:
      for (std::size_t offset = 0; offset < count; ++offset) {
        at = detail::WriteLine(Generate(kind, seed, first + offset), end, at);
      }
      break;
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_GENERATE_HPP
