// The number text toolkit: the small text routines through which all the
// arithmetic of the check-digit scheme runs.
//
// Texts are byte texts without any encoding. Every position is 1-based. The
// routines never fail: a text that is not integer text parses to the fixed
// `ParseFailureValue`, and slicing past either end of a text gives what is
// there, down to the empty text.
#ifndef CHECKDIGIT_NUMTEXT_HPP
#define CHECKDIGIT_NUMTEXT_HPP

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
#include <string>
#include <string_view>
#include <type_traits>

namespace checkdigit::numtext {

// What `ParseIntOr` answers for text that is not integer text, and so the
// value of every character that is not a decimal digit. Nothing tells it
// apart from a text that really reads -9999999.
inline constexpr std::int32_t ParseFailureValue = -9999999;

// A byte text of at most `Capacity` characters, held by value in place: it
// never allocates. Storing a longer text into it keeps the text's first
// `Capacity` characters.
template <std::size_t Capacity>
class FixedText {
 public:
  constexpr FixedText() noexcept = default;

  // The first `Capacity` characters of `text`.
  constexpr explicit FixedText(std::string_view text) noexcept { Append(text); }

  // Appends as much of `text` as there is room for; the rest is dropped.
  constexpr void Append(std::string_view text) noexcept;
  // Appends `character` if there is room for it.
  constexpr void Append(char character) noexcept;

  [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
  [[nodiscard]] constexpr std::string_view view() const noexcept {
    return {chars_.data(), size_};
  }
  // The text is read wherever a `std::string_view` is taken. The view points
  // into this object, so it must not outlive it.
  constexpr operator std::string_view() const noexcept { return view(); }

 private:
  // Value-initialized, so that a text is usable in constant expressions; only
  // the first `size_` characters are ever read.
  std::array<char, Capacity> chars_{};
  std::size_t size_ = 0;
};

// Room for the decimal text of every 32-bit value: "-2147483648".
using DecimalText = FixedText<11>;

// The decimal text of `value`: a '-' for a negative value, then the digits of
// its magnitude without leading zeros. Zero is "0"; the most negative value is
// "-2147483648". Never a '+' and never fill characters.
[[nodiscard]] constexpr DecimalText IntToDecimal(std::int32_t value) noexcept;

// The outcome of `ParseInt`. `errorPosition` is 0 on success; otherwise it is
// the 1-based position at which reading stopped (256 for a text of 256 or more
// characters), and `value` is 0.
struct ParseResult {
  std::int32_t value;
  int errorPosition;
};

// Reads `text` as integer text. The whole text must be consumed:
//   - texts of 256 characters or more, and the empty text, fail;
//   - leading spaces and tabs are skipped, and something must follow them;
//   - an optional sign: '-' negates, '+' is skipped;
//   - an optional base prefix right after the sign (or the blanks): '$', 'x'
//     or 'X' for base 16, '%' for base 2, '&' for base 8, and "0x" or "0X"
//     for base 16; without one the base is 10;
//   - leading '0's are skipped, but never the last character;
//   - at least one digit must follow; '0'-'9', 'A'-'F' and 'a'-'f' are the
//     digits, each must be below the base, and any other character (a
//     trailing blank included) fails the text at its position;
//   - the magnitude may reach 2147483647 in base 10 (2147483648 after a '-')
//     and 4294967295 in bases 2, 8 and 16; beyond that the text fails where
//     the limit was passed;
//   - the value is the magnitude as a 32-bit two's-complement number, negated
//     after a '-': "$FFFFFFFF" reads -1.
// A NUL character is not a digit and fails the text like any other.
[[nodiscard]] constexpr ParseResult ParseInt(std::string_view text) noexcept;

// The value of `ParseInt(text)`, or `ParseFailureValue` where it fails.
[[nodiscard]] constexpr std::int32_t ParseIntOr(std::string_view text) noexcept;

// `ParseIntOr` of the one-character text `character`: 0 to 9 for the
// characters '0' to '9', `ParseFailureValue` for every other character (a
// lone sign, blank, prefix or letter is never integer text).
[[nodiscard]] constexpr std::int32_t DigitValue(char character) noexcept;

// `text` without its leading and trailing spaces (0x20). Only the space is
// trimmed: tabs and every other character stay. A text of spaces only becomes
// empty. The result is the one owned copy of the kept characters, allocated
// once at its final size; it throws `std::bad_alloc` when memory runs out.
[[nodiscard]] inline std::string TrimSpaces(std::string_view text);

// The same characters as `TrimSpaces(text)`, as a view into `text`: nothing
// is copied or allocated.
[[nodiscard]] constexpr std::string_view TrimSpacesView(
    std::string_view text) noexcept;

// `text` with `fill` prepended max(0, width - length) times. A text already
// `width` long or longer comes back unchanged. Like every fixed-capacity
// text, the result keeps its first `Capacity` characters.
template <std::size_t Capacity>
[[nodiscard]] constexpr FixedText<Capacity> PadLeft(
    char fill, const FixedText<Capacity>& text, int width) noexcept;

// The `count` characters of `text` from the 1-based position `start`. A start
// below 1 counts as 1; the slice ends at the end of the text at the latest; a
// start past the end, or a count of 0 or less, gives the empty text. The
// result is a view into `text`.
[[nodiscard]] constexpr std::string_view Substring(std::string_view text,
                                                   int start,
                                                   int count) noexcept;

// The first min(length, capacity) characters of `text`, as a view into it; a
// capacity of 0 or less gives the empty text.
[[nodiscard]] constexpr std::string_view TruncateTo(std::string_view text,
                                                    int capacity) noexcept;

// The eight bytes at `bytes` as one word, the first in its lowest byte, on
// any target and in constant evaluation: what the routines that test eight
// characters at once read.
[[nodiscard]] constexpr std::uint64_t LoadEightBytes(
    const char* bytes) noexcept;

// Appends `bytes` to `json` (a `FixedText`, or a std::string) as a JSON string,
// quotes included, that gives the bytes back: '"', '\\' and the control
// characters are escaped, valid UTF-8 is copied as it is, and each byte
// that is not part of valid UTF-8 is written as the escape of the lone
// surrogate U+DC00 plus the byte (0x80 to 0xFF become \udc80 to \udcff),
// which no valid UTF-8 text holds. Decoding the string and encoding it as
// UTF-8 with such surrogates turned back into their bytes (Python's
// "surrogateescape") restores the input exactly. An ASCII text is only
// escaped.
template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes);

// Implementation details follow.

template <std::size_t Capacity>
constexpr void FixedText<Capacity>::Append(std::string_view text) noexcept {
  const std::size_t kept = std::min(text.size(), Capacity - size_);
  std::copy_n(text.data(), kept, chars_.data() + size_);
  size_ += kept;
}

template <std::size_t Capacity>
constexpr void FixedText<Capacity>::Append(char character) noexcept {
  if (size_ < Capacity) {
    chars_[size_++] = character;
  }
}

namespace detail {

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

}  // namespace detail

constexpr ParseResult ParseInt(std::string_view text) noexcept {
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

  while (index < length && detail::IsBlank(text[index])) {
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

  // The magnitude is kept in 64 bits, so that one test against the limit
  // after each digit also covers "the old magnitude times the base would
  // pass 2^32": both fail at the same position.
  const std::uint64_t limit = base != 10 ? kPrefixedLimit
                              : negative ? kNegativeDecimalLimit
                                         : kDecimalLimit;
  std::uint64_t magnitude = 0;
  for (; index < length; ++index) {
    const std::uint32_t digit = detail::DigitInAnyBase(text[index]);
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

constexpr std::int32_t ParseIntOr(std::string_view text) noexcept {
  const ParseResult result = ParseInt(text);
  return result.errorPosition == 0 ? result.value : ParseFailureValue;
}

constexpr std::string_view TrimSpacesView(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

inline std::string TrimSpaces(std::string_view text) {
  return std::string{TrimSpacesView(text)};
}

constexpr DecimalText IntToDecimal(std::int32_t value) noexcept {
  // The magnitude in unsigned arithmetic, so that the most negative value
  // has one too.
  std::uint32_t magnitude = value < 0 ? 0U - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  std::array<char, 10> lowestFirst{};
  std::size_t count = 0;
  do {
    lowestFirst[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  DecimalText text;
  if (value < 0) {
    text.Append('-');
  }
  while (count > 0) {
    text.Append(lowestFirst[--count]);
  }
  return text;
}

constexpr std::int32_t DigitValue(char character) noexcept {
  // One unsigned comparison tells the ten digits from every other byte.
  const std::uint32_t digit =
      static_cast<unsigned char>(character) - std::uint32_t{'0'};
  return digit < 10 ? static_cast<std::int32_t>(digit) : ParseFailureValue;
}

template <std::size_t Capacity>
constexpr FixedText<Capacity> PadLeft(char fill,
                                      const FixedText<Capacity>& text,
                                      int width) noexcept {
  FixedText<Capacity> padded;
  for (auto length = static_cast<int>(text.size()); length < width; ++length) {
    padded.Append(fill);
  }
  padded.Append(text);
  return padded;
}

constexpr std::string_view Substring(std::string_view text, int start,
                                     int count) noexcept {
  const auto first = static_cast<std::size_t>(std::max(start, 1) - 1);
  if (count <= 0 || first >= text.size()) {
    return {};
  }
  return text.substr(first, static_cast<std::size_t>(count));
}

constexpr std::string_view TruncateTo(std::string_view text,
                                      int capacity) noexcept {
  return text.substr(0, static_cast<std::size_t>(std::max(capacity, 0)));
}

constexpr std::uint64_t LoadEightBytes(const char* bytes) noexcept {
  constexpr std::size_t kCount = 8;
  constexpr unsigned kByteBits = 8;
  std::uint64_t word = 0;
  // not covered: decided by the compiler, which takes this branch when it
  // builds the tables and the other at run time, and counts neither.
  if (std::is_constant_evaluated()) {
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

namespace detail {

// Appends `piece` to `text`: a FixedText or a std::string.
template <typename Text>
constexpr void Put(Text& text, std::string_view piece) {
  // not covered: decided when compiling, for each kind of text.
  if constexpr (requires { text.Append(piece); }) {
    text.Append(piece);
  } else {
    text.append(piece);
  }
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// it does not start with one (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
constexpr std::size_t Utf8SequenceLength(std::string_view bytes) noexcept {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
  };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;  // the bounds of the second byte
  unsigned high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = first == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    low = first == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    high = first == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t index = 2; index < length; ++index) {
    if (byte(index) < 0x80 || byte(index) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace detail

template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  constexpr unsigned kFirstPrintable = 0x20;
  constexpr unsigned kFirstNotAscii = 0x80;
  constexpr unsigned kEscapedByteBase = 0xDC00;
  constexpr unsigned kNibble = 4;
  const auto escape = [&json, kHexDigits](unsigned codePoint) {
    const std::array<char, 6> escaped{
        '\\',
        'u',
        kHexDigits[(codePoint >> (3 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> (2 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> kNibble) & 0xFU],
        kHexDigits[codePoint & 0xFU]};
    detail::Put(json, {escaped.data(), escaped.size()});
  };
  detail::Put(json, "\"");
  while (!bytes.empty()) {
    const auto code = static_cast<unsigned char>(bytes.front());
    std::size_t taken = 1;
    if (code == '"' || code == '\\') {
      const std::array<char, 2> escaped{'\\', bytes.front()};
      detail::Put(json, {escaped.data(), escaped.size()});
    } else if (code < kFirstPrintable) {
      escape(code);
    } else if (code < kFirstNotAscii) {
      detail::Put(json, bytes.substr(0, 1));
    } else if (const std::size_t length = detail::Utf8SequenceLength(bytes);
               length != 0) {
      detail::Put(json, bytes.substr(0, length));
      taken = length;
    } else {
      escape(kEscapedByteBase + code);
    }
    bytes.remove_prefix(taken);
  }
  detail::Put(json, "\"");
}

}  // namespace checkdigit::numtext

#endif  // C++20

#endif  // CHECKDIGIT_NUMTEXT_HPP
