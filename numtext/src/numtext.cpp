#include "checkdigit/numtext.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numtext {
namespace {

// The value of a digit in any base up to 16; 16 marks a character that is a
// digit in no base.
constexpr std::uint32_t DigitInAnyBase(char character) noexcept {
  constexpr std::uint32_t kNoDigit = 16;
  if (character >= '0' && character <= '9') {
    return static_cast<std::uint32_t>(character - '0');
  }
  if (character >= 'A' && character <= 'F') {
    return static_cast<std::uint32_t>(character - 'A' + 10);
  }
  if (character >= 'a' && character <= 'f') {
    return static_cast<std::uint32_t>(character - 'a' + 10);
  }
  return kNoDigit;
}

constexpr bool IsBlank(char character) noexcept {
  return character == ' ' || character == '\t';
}

}  // namespace

ParseResult ParseInt(std::string_view text) noexcept {
  constexpr std::size_t kLongestText = 255;
  constexpr int kTooLongPosition = 256;
  constexpr std::uint64_t kDecimalLimit = 2147483647;
  constexpr std::uint64_t kNegativeDecimalLimit = 2147483648;
  constexpr std::uint64_t kPrefixedLimit = 4294967295;

  if (text.size() > kLongestText) {
    return {0, kTooLongPosition};
  }
  const std::size_t length = text.size();
  std::size_t index = 0;  // 0-based; a failure reports index + 1.
  const auto failAt = [](std::size_t failedIndex) {
    return ParseResult{0, static_cast<int>(failedIndex) + 1};
  };

  while (index < length && IsBlank(text[index])) {
    ++index;
  }
  if (index == length) {
    return failAt(index);
  }

  const bool negative = text[index] == '-';
  if (negative || text[index] == '+') {
    ++index;
  }

  std::uint32_t base = 10;
  if (index < length) {
    const char first = text[index];
    const bool zeroThenX = first == '0' && index + 1 < length &&
                           (text[index + 1] == 'x' || text[index + 1] == 'X');
    if (first == '$' || first == 'x' || first == 'X') {
      base = 16;
      index += 1;
    } else if (first == '%') {
      base = 2;
      index += 1;
    } else if (first == '&') {
      base = 8;
      index += 1;
    } else if (zeroThenX) {
      base = 16;
      index += 2;
    }
  }

  // Leading zeros go, but the last character is always read as a digit.
  while (index + 1 < length && text[index] == '0') {
    ++index;
  }
  if (index == length) {
    return failAt(index);
  }

  const std::uint64_t limit = base != 10 ? kPrefixedLimit
                              : negative ? kNegativeDecimalLimit
                                         : kDecimalLimit;
  std::uint64_t magnitude = 0;
  for (; index < length; ++index) {
    const std::uint32_t digit = DigitInAnyBase(text[index]);
    if (digit >= base) {
      return failAt(index);
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) {
      return failAt(index);
    }
  }

  // Two's complement in unsigned arithmetic: "$FFFFFFFF" is -1, and
  // "-2147483648" needs no signed negation.
  const auto bits = static_cast<std::uint32_t>(magnitude);
  return {static_cast<std::int32_t>(negative ? 0U - bits : bits), 0};
}

std::int32_t ParseIntOr(std::string_view text) noexcept {
  const ParseResult result = ParseInt(text);
  return result.errorPosition == 0 ? result.value : ParseFailureValue;
}

std::string TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return std::string{text.substr(first, last - first + 1)};
}

}  // namespace numtext
