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
//   key     = mix(mix(seed) ^ kind)      (kind: 0 valid, 1 invalid, 2 malformed)
//   draw k  = mix(key + index + (k + 1) * 0x9E3779B97F4A7C15)
//
// all modulo 2^64: SplitMix64 seeded with key + index, so that the kinds of
// one seed are sequences of their own. A choice among
// n takes the next draw d and gives the high 64 bits of d * n, unless the
// low 64 bits are below 2^64 mod n, when it takes the next draw instead
// (Lemire's method): every choice is exactly uniform. A number is then made
// from choices, in this order:
//
//   valid:      the head, a choice among 10^8 written as eight digits with
//               leading zeros; then a choice among the digits that
//               `Explain` accepts after it (two inside the shifted block,
//               else one). Every head has the same chance, and every valid
//               number of nine decimal digits can come out.
//   invalid:    a choice among 10^9 written as nine digits, chosen again
//               while `Decide` says it is valid: every invalid number of
//               nine decimal digits has the same chance.
//   malformed:  the reason, a choice among 3, then a text for it:
//               empty:  a choice among 4 of the number of spaces, 0 to 3;
//               length: a choice among 11 of the length, 1 to 8 or 10 to 12
//                       in that order, then that many digits, each a choice
//                       among 10;
//               not integer text: nine digits, each a choice among 10, and
//                       then a choice among the 9 positions and one among
//                       the 85 characters from ' ' to '~' that are not
//                       digits, in ASCII order, to put there;
//               chosen again, for the same reason, until `Explain` gives
//               the text that reason ("+12345678" is well formed, and a
//               space at either end is trimmed).
//
// Every text is printable ASCII (0x20 to 0x7E), so a line, a CSV cell and a
// JSON string all hold it, and `Decide` answers each with its kind.
#ifndef CHECKDIGIT_GENERATE_HPP
#define CHECKDIGIT_GENERATE_HPP

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/checkdigit.hpp"

namespace checkdigit {

// Room for every test number: the longest is a malformed text of twelve
// characters.
inline constexpr std::size_t kLongestTestNumber = 12;
using TestNumber = numtext::FixedText<kLongestTestNumber>;

// The number `index` of the sequence `seed` of the kind `kind`: a text that
// `Decide` answers with `kind`, made as described above.
[[nodiscard, gnu::always_inline]] constexpr TestNumber Generate(
    Result kind, std::uint64_t seed, std::uint64_t index) noexcept;

// Implementation details follow.

namespace detail {

// The draws of one test number.
class Draws {
 public:
  constexpr Draws(Result kind, std::uint64_t seed, std::uint64_t index) noexcept
      : state_(Mix(Mix(seed) ^ static_cast<std::uint64_t>(kind)) + index) {}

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

  // A decimal digit, as a character.
  constexpr char Digit() noexcept {
    constexpr std::uint64_t kDigits = 10;
    return static_cast<char>('0' + Below(kDigits));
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

// `value` (below 10^width) as `width` decimal digits with leading zeros.
constexpr void AppendDigits(TestNumber& text, std::uint64_t value,
                            int width) noexcept {
  constexpr std::uint64_t kBase = 10;
  std::array<char, kLongestTestNumber> digits{};
  for (int place = width; place-- > 0;) {
    digits.at(static_cast<std::size_t>(place)) =
        static_cast<char>('0' + value % kBase);
    value /= kBase;
  }
  text.Append({digits.data(), static_cast<std::size_t>(width)});
}

using EightDigits = std::array<char, 8>;

// `value` (below 10^8) as eight decimal digits with leading zeros, all
// worked out at once: the value is split into two halves of four digits,
// each half into two of two, and each of those into two digits, every split
// done on all the parts side by side in lanes of one 64-bit word (32, then
// 16, then 8 bits wide). A lane's value times its magic number never
// reaches the lane above, and the quotients are exact for the values a lane
// can hold (below 10000, and below 100), so no lane spills into another.
constexpr EightDigits EightDigitsOf(std::uint64_t value) noexcept {
  constexpr std::uint64_t kHalf = 10000;
  // q = a * 5243 >> 19 is a / 100 for a below 43699.
  constexpr std::uint64_t kByHundred = 5243;
  constexpr int kByHundredShift = 19;
  constexpr std::uint64_t kHundredLanes = 0x0000007F0000007FU;
  // q = a * 103 >> 10 is a / 10 for a below 179.
  constexpr std::uint64_t kByTen = 103;
  constexpr int kByTenShift = 10;
  constexpr std::uint64_t kTenLanes = 0x000F000F000F000FU;
  constexpr std::uint64_t kZeros = 0x3030303030303030U;

  const std::uint64_t halves = (value / kHalf) | ((value % kHalf) << 32U);
  const std::uint64_t hundreds =
      ((halves * kByHundred) >> kByHundredShift) & kHundredLanes;
  const std::uint64_t pairs =
      hundreds | ((halves - hundreds * 100) << 16U);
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

// The valid number of the head `head` (below `kHeads`), eight digits with
// leading zeros, with one of the digits accepted after it.
constexpr TestNumber ValidWithHead(std::uint64_t head, Draws& draws) noexcept {
  const EightDigits digits = EightDigitsOf(head);
  const std::string_view headText{digits.data(), digits.size()};
  std::int32_t digit = ComputeCheckDigit(headText);
  // The digit above the check digit is accepted only inside the shifted
  // block, whose numbers all start with "90" (see `InShiftedBlock`); every
  // other head is accepted with its check digit alone.
  if (headText.starts_with("90")) [[unlikely]] {
    TestNumber number{headText};
    number.Append(static_cast<char>('0' + digit));
    const CheckDigits accepted = Explain(number).expected;
    digit = accepted.digits.at(draws.Below(accepted.count));
  }
  // One text, made in place for the caller.
  TestNumber number{headText};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

constexpr TestNumber GenerateInvalid(Draws& draws) noexcept {
  constexpr std::uint64_t kNumbers = 1'000'000'000;
  constexpr int kNumberLength = 9;
  for (;;) {
    TestNumber number;
    AppendDigits(number, draws.Below(kNumbers), kNumberLength);
    if (Decide(number) == Result::Invalid) {
      return number;
    }
  }
}

// A candidate text for `reason`, which `Explain` may yet give another reason.
constexpr TestNumber MalformedCandidate(Reason reason, Draws& draws) noexcept {
  constexpr std::uint64_t kSpaceCounts = 4;
  constexpr std::uint64_t kLengths = 11;  // 1 to 8, 10 to 12
  constexpr std::uint64_t kShortLengths = 8;
  constexpr std::uint64_t kNumberLength = 9;
  constexpr char kFirstPrintable = ' ';
  constexpr char kLastPrintable = '~';
  constexpr std::uint64_t kDigits = 10;
  constexpr std::uint64_t kNonDigits =
      kLastPrintable - kFirstPrintable + 1 - kDigits;

  TestNumber text;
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
        text.Append(draws.Digit());
      }
      break;
    }
    case Reason::NotIntegerText:
    case Reason::None: {
      std::array<char, kNumberLength> characters{};
      for (char& character : characters) {
        character = draws.Digit();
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

constexpr TestNumber GenerateMalformed(Draws& draws) noexcept {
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

constexpr TestNumber Generate(Result kind, std::uint64_t seed,
                              std::uint64_t index) noexcept {
  detail::Draws draws{kind, seed, index};
  switch (kind) {
    case Result::Valid:
      return detail::ValidWithHead(draws.Below(detail::kHeads), draws);
    case Result::Invalid:
      return detail::GenerateInvalid(draws);
    case Result::Malformed:
      break;
  }
  return detail::GenerateMalformed(draws);
}

}  // namespace checkdigit

#endif  // CHECKDIGIT_GENERATE_HPP
