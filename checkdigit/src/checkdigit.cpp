#include "checkdigit/checkdigit.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/numtext.hpp"

namespace checkdigit {
namespace {

// The value of the character at a 1-based position; a position the text does
// not have reads like any character that is not a digit.
constexpr std::int32_t DigitValueAt(std::string_view text,
                                    int position) noexcept {
  const std::string_view character = numtext::Substring(text, position, 1);
  return character.empty() ? numtext::ParseFailureValue
                           : numtext::DigitValue(character.front());
}

// The product modulo 2^32, as a two's-complement value; it never overflows.
constexpr std::int32_t WrappingProduct(std::int32_t left,
                                       std::int32_t right) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) *
                                   static_cast<std::uint32_t>(right));
}

}  // namespace

std::int32_t DigitSum(std::int32_t value) noexcept {
  constexpr int kDigitsAdded = 8;
  constexpr std::int32_t kFinishedBelow = 10;

  const numtext::DecimalText decimal = numtext::IntToDecimal(value);
  std::int32_t sum = 0;
  for (const char digit : numtext::TruncateTo(decimal, kDigitsAdded)) {
    sum += numtext::DigitValue(digit);
  }
  // Eight characters add up to at most 72, so this ends after two more rounds.
  return sum < kFinishedBelow ? sum : DigitSum(sum);
}

std::int32_t ComputeCheckDigit(std::string_view head) noexcept {
  constexpr std::int32_t kEmptyHeadResult = -1;
  constexpr int kWeightedPositions = 8;
  constexpr std::int32_t kFirstWeight = 256;
  constexpr std::int32_t kFirstAddend = 8;
  constexpr std::int32_t kReducedFrom = 10;
  constexpr int kReducedKeeps = 2;  // the character kept of a reduced sum
  constexpr int kPadWidth = 2;
  constexpr char kPadFill = '0';
  constexpr int kTotalKeeps = 2;  // the character used of the padded total
  constexpr std::int32_t kComplementBase = 10;

  if (head.empty()) {
    return kEmptyHeadResult;
  }
  const numtext::FixedText<9> kept{head};
  std::int32_t total = 0;
  std::int32_t weight = kFirstWeight;
  std::int32_t addend = kFirstAddend;
  for (int position = 1; position <= kWeightedPositions; ++position) {
    std::int32_t term = DigitValueAt(kept, position) + addend;
    if (term >= kReducedFrom) {
      term = DigitValueAt(numtext::IntToDecimal(term), kReducedKeeps);
    }
    total += DigitSum(WrappingProduct(term, weight));
    addend -= 1;
    weight /= 2;
  }
  const std::int32_t lastDigit = DigitValueAt(
      numtext::PadLeft(kPadFill, numtext::IntToDecimal(total), kPadWidth),
      kTotalKeeps);
  return lastDigit == 0 ? 0 : kComplementBase - lastDigit;
}

std::int32_t ValidateNumber(std::string_view number) noexcept {
  constexpr std::int32_t kValid = 0;
  constexpr std::int32_t kInvalid = 1;
  constexpr std::size_t kMinimumLength = 9;
  constexpr int kHeadStart = 1;
  constexpr int kHeadLength = 8;
  constexpr int kCheckPosition = 9;
  // The ShiftedCheckRange: both bounds are excluded, and both are valid by
  // the plain rule anyway (check digits 4 and 9).
  constexpr std::int32_t kShiftedAbove = 900000004;
  constexpr std::int32_t kShiftedBelow = 905180009;
  constexpr std::int32_t kDigitReplacingZero = 9;

  const auto carriesCheckDigit = [](std::string_view text) {
    return DigitValueAt(text, kCheckPosition) ==
           ComputeCheckDigit(numtext::Substring(text, kHeadStart, kHeadLength));
  };

  if (number.size() < kMinimumLength) {
    return kInvalid;
  }
  if (carriesCheckDigit(number)) {
    return kValid;
  }

  // A text that starts with '9' and is integer text is nine decimal digits,
  // so its value is the plain number.
  if (number.front() != '9') {
    return kInvalid;
  }
  const std::int32_t value = numtext::ParseIntOr(number);
  if (value <= kShiftedAbove || value >= kShiftedBelow) {
    return kInvalid;
  }
  // The ShiftedAlternative: the number with its ninth digit one lower. A
  // ninth digit 0 becomes 9 without borrowing from the head, so the head is
  // the same either way.
  numtext::FixedText<9> shiftedAlternative;
  if (DigitValueAt(number, kCheckPosition) == 0) {
    shiftedAlternative.Append(
        numtext::Substring(number, kHeadStart, kHeadLength));
    shiftedAlternative.Append(numtext::IntToDecimal(kDigitReplacingZero));
  } else {
    shiftedAlternative.Append(numtext::IntToDecimal(value - 1));
  }
  return carriesCheckDigit(shiftedAlternative) ? kValid : kInvalid;
}

}  // namespace checkdigit
