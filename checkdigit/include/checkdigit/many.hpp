// Many answers at once: the decisions of the lines of a block and of many
// texts, each the same, byte for byte, as `Decide` gives one at a time.
//
// A path is a way of working them out: `Path::Avx2` uses AVX2, and
// `Path::Portable` plain C++, which every target runs: baseline x86-64,
// WebAssembly and every other architecture. The fastest path the processor has
// is chosen once, at the first call that does not name one; the environment
// variable CHECKDIGIT_PATH, set to a path's name ("avx2", "portable"), chooses
// that path instead when the processor has it, so that a program's slower paths
// can be weighed and tested. A name that is none of the processor's paths is
// told in one line on standard error, with the paths there are, and the
// fastest is taken. Every call can also be given a path of its own: the one
// it names must be one the processor has (`HasPath`).
//
// Nothing here allocates or fails.
#ifndef CHECKDIGIT_MANY_HPP
#define CHECKDIGIT_MANY_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "checkdigit/decide.hpp"
#include "checkdigit/rule.hpp"

// The x86-64 paths are compiled wherever GCC or clang targets x86-64; each
// runs only where the processor has its instructions.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor can
// leave out what another target's compiler cannot compile.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CHECKDIGIT_X86_PATHS 1
#include <immintrin.h>
#else
#define CHECKDIGIT_X86_PATHS 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

namespace checkdigit {

// The ways of working out many answers, fastest first in `kPaths`.
enum class Path : std::uint8_t { Portable, Avx2 };
inline constexpr std::array<Path, 2> kPaths{Path::Avx2, Path::Portable};

// "avx2" or "portable"; "" for a value that is no path.
[[nodiscard]] constexpr std::string_view NameOf(Path path) noexcept;

// True when this build has `path` and the processor runs it (the operating
// system keeping its registers): always for `Path::Portable`, never for a
// value that is no path.
[[nodiscard]] bool HasPath(Path path) noexcept;

// The path of the calls that name none: the one CHECKDIGIT_PATH names if
// the processor has it, else the fastest it has (saying so on standard
// error when the variable names another). Chosen at the first call.
[[nodiscard]] Path ChosenPath() noexcept;

// True when `bytes` starts with a plain line, whole: nine decimal digits
// followed by `recordEnd`, ten bytes, which `Decide` answers without
// trimming: the test that a reader of lines takes, and the portable path.
[[nodiscard, gnu::always_inline]] constexpr bool StartsWithPlainLine(
    std::string_view bytes, char recordEnd) noexcept;

// The plain lines at the start of `bytes`, decided (see
// `StartsWithPlainLine`). Decides as many as follow one another from the first
// byte on, at most `capacity`, writes the code (the `Result`, 0 or 1) of
// the ith to codes[i], and returns their count: 0 when the first line is
// not plain (a CR before the record end, a space, a sign, another length)
// or not whole in `bytes`. A caller decides that line another way, and then
// calls again from the line after it.
[[nodiscard]] std::size_t DecidePlainLines(std::string_view bytes,
                                           char recordEnd, std::int8_t* codes,
                                           std::size_t capacity,
                                           Path path = ChosenPath()) noexcept;

// `Decide` of `count` texts, the code of the ith to codes[i], for the
// layouts that hosts keep many texts in: laid end to end from `texts`, the
// ith `lengths[i]` bytes long; or the ith `lengths[i]` bytes at `texts[i]`,
// which may be null where its length is 0. Texts that lie end to end are
// decided several at once where they are nine bytes each; texts given by
// pointer, one at a time.
void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes,
                    Path path = ChosenPath()) noexcept;
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept;

// The same where the ith text is the bytes of `data` from offsets[i] up to
// offsets[i + 1] (an Apache Arrow string array): `offsets` holds `count` + 1
// values, none below the one before. The texts lie end to end.
template <typename Offset>
void DecideOffsets(const char* data, const Offset* offsets, std::size_t count,
                   std::int8_t* codes, Path path = ChosenPath()) noexcept;

// The same where the ith text is the `width` bytes at data + i * width
// without the NUL bytes that pad its end, as NumPy's fixed-width bytes and
// C's arrays of char hold a text shorter than their room. Texts nine bytes
// wide are decided several at once.
void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes, Path path = ChosenPath()) noexcept;

// Implementation details follow.

constexpr bool StartsWithPlainLine(std::string_view bytes,
                                   char recordEnd) noexcept {
  return bytes.size() > kNumberLength && bytes[kNumberLength] == recordEnd &&
         detail::StartsWithEightDigits(bytes) &&
         detail::IsDigit(bytes[kHeadLength]);
}

constexpr std::string_view NameOf(Path path) noexcept {
  switch (path) {
    case Path::Avx2:
      return "avx2";
    case Path::Portable:
      return "portable";
  }
  return "";
}

namespace detail {

inline constexpr std::size_t kPlainLineLength = kNumberLength + 1;

// The code of `number`, nine decimal digits: `Decide(number)`.
inline std::int8_t CodeOfNineDigits(const char* number) noexcept {
  return static_cast<std::int8_t>(DecideNineDigits({number, kNumberLength}));
}

// The plain lines from `bytes`, one at a time: the portable path, and the
// end of every other path's block.
inline std::size_t DecidePlainLinesPortable(const char* bytes, std::size_t size,
                                            char recordEnd, std::int8_t* codes,
                                            std::size_t capacity) noexcept {
  const std::size_t lines = std::min(size / kPlainLineLength, capacity);
  std::size_t count = 0;
  for (; count < lines; ++count) {
    const char* line = bytes + count * kPlainLineLength;
    // The test of `StartsWithPlainLine`, written out for a line known to be
    // whole: a call of it lays this loop out three instructions a line
    // slower (bench/callgrind_batch.sh).
    const std::uint64_t head = numtext::LoadEightBytes(line);
    if (line[kNumberLength] != recordEnd || !AllDigits(head) ||
        !IsDigit(line[kHeadLength])) {
      break;
    }
    codes[count] = CodeOfNineDigits(line);
  }
  return count;
}

// The code of the text of `length` bytes at `text`.
inline std::int8_t CodeOfText(const char* text, std::size_t length) noexcept {
  if (length == kNumberLength) {
    const std::uint64_t head = numtext::LoadEightBytes(text);
    if (AllDigits(head) && IsDigit(text[kHeadLength])) [[likely]] {
      return CodeOfNineDigits(text);
    }
  }
  return static_cast<std::int8_t>(
      DecideAnyText({length == 0 ? "" : text, length}));
}

// The same, never in line: for the loops of the vector paths, which keep
// their registers for the vectors.
[[gnu::noinline]] inline std::int8_t CodeOfTextOutOfLine(
    const char* text, std::size_t length) noexcept {
  return CodeOfText(text, length);
}

// The code of the text of fixed width `width` at `text`: without the NULs
// that pad its end.
inline std::int8_t CodeOfPaddedText(const char* text,
                                    std::size_t width) noexcept {
  std::size_t length = width;
  while (length > 0 && text[length - 1] == '\0') {
    --length;
  }
  return CodeOfText(text, length);
}

#if CHECKDIGIT_X86_PATHS

// The byte tables of the vector paths, from the rule's own tables.
template <std::size_t Size>
using ByteTable = std::array<std::uint8_t, Size>;

inline constexpr std::uint32_t kSixteenOnes = 0xFFFF;
inline constexpr std::uint32_t kThirtyTwoOnes = 0xFFFFFFFF;

// Each position's terms by digit, for the byte shuffles of the AVX2 path:
// in both 16-byte lanes, since a shuffle looks up within its lane.
constexpr std::array<ByteTable<32>, kHeadLength> MakeDigitTerms() noexcept {
  constexpr std::size_t kLane = 16;
  std::array<ByteTable<32>, kHeadLength> tables{};
  for (std::size_t position = 0; position < kHeadLength; ++position) {
    for (std::size_t digit = 0; digit < 10; ++digit) {
      const auto term =
          static_cast<std::uint8_t>(kPositionTerms.at(position).at(
              ByteOf(static_cast<char>('0' + digit))));
      tables.at(position).at(digit) = term;
      tables.at(position).at(kLane + digit) = term;
    }
  }
  return tables;
}

inline constexpr std::array<ByteTable<32>, kHeadLength> kDigitTerms =
    MakeDigitTerms();

// The bytes of each head position in four heads of eight bytes, for the
// blends of the AVX2 path: their high bits set.
constexpr std::array<ByteTable<32>, kHeadLength> MakePositionMasks() noexcept {
  constexpr std::uint8_t kHighBit = 0x80;
  std::array<ByteTable<32>, kHeadLength> masks{};
  for (std::size_t position = 0; position < kHeadLength; ++position) {
    for (std::size_t byte = position; byte < masks.at(position).size();
         byte += kHeadLength) {
      masks.at(position).at(byte) = kHighBit;
    }
  }
  return masks;
}

inline constexpr std::array<ByteTable<32>, kHeadLength> kPositionMasks =
    MakePositionMasks();

// The four code bytes of four numbers, by the bits of those whose sum ends
// in 0 (bit k for number k).
constexpr std::array<std::uint32_t, 16> MakeFourCodes() noexcept {
  std::array<std::uint32_t, 16> table{};
  for (std::uint32_t valid = 0; valid < table.size(); ++valid) {
    for (std::uint32_t number = 0; number < 4; ++number) {
      const std::uint32_t code = ((valid >> number) & 1U) ^ 1U;
      table.at(valid) |= code << (8 * number);
    }
  }
  return table;
}

inline constexpr std::array<std::uint32_t, 16> kFourCodes = MakeFourCodes();

// The record ends of four plain lines: bytes 9, 19 and 29 of the first 32,
// and bytes 5 and 15 of the 16 from byte 24 on.
inline constexpr std::uint32_t kRecordEndsOfFirst32 = 0x20080200;
inline constexpr std::uint32_t kRecordEndsFrom24 = 0x8020;

// The bits of the bytes of `bytes` that are decimal digits.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t DigitBits(
    __m256i bytes) noexcept {
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(_mm256_min_epu8(values, _mm256_set1_epi8(9)), values)));
}

// The terms of head position `position` by digit, in each 16-byte lane; and
// the bytes of that position in four heads.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i TermsOf(
    std::size_t position) noexcept {
  return _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kDigitTerms[position].data()));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BytesOf(
    std::size_t position) noexcept {
  return _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kPositionMasks[position].data()));
}

// The codes of four numbers of nine decimal digits, `Stride` bytes apart
// from `first`, to codes[0] to codes[3]: the four heads gathered into one
// register, each position's terms looked up by a byte shuffle of its own and
// blended in, each head's terms added by a sum of absolute differences, and
// the ninth digit added.
template <std::size_t Stride>
[[gnu::target("avx2"), gnu::always_inline]] inline void DecideFourAvx2(
    const char* first, std::int8_t* codes) noexcept {
  constexpr std::size_t kNumbers = 4;
  std::array<std::int64_t, kNumbers> words{};
  for (std::size_t number = 0; number < kNumbers; ++number) {
    std::memcpy(&words.at(number), first + number * Stride, kHeadLength);
  }
  const __m256i heads =
      _mm256_set_epi64x(words[3], words[2], words[1], words[0]);
  __m256i headTerms = _mm256_shuffle_epi8(TermsOf(0), heads);
  for (std::size_t position = 1; position < kHeadLength; ++position) {
    headTerms = _mm256_blendv_epi8(
        headTerms, _mm256_shuffle_epi8(TermsOf(position), heads),
        BytesOf(position));
  }
  const __m256i ninths = _mm256_and_si256(
      _mm256_set_epi64x(first[3 * Stride + kHeadLength],
                        first[2 * Stride + kHeadLength],
                        first[Stride + kHeadLength], first[kHeadLength]),
      _mm256_set1_epi64x(0x0F));
  const __m256i sums = _mm256_add_epi64(
      _mm256_sad_epu8(headTerms, _mm256_setzero_si256()), ninths);
  // s * 205 >> 11 is s / 10 for every sum (at most 81).
  const __m256i tens =
      _mm256_srli_epi64(_mm256_mul_epu32(sums, _mm256_set1_epi64x(205)), 11);
  const __m256i lastDigits =
      _mm256_sub_epi64(sums, _mm256_mul_epu32(tens, _mm256_set1_epi64x(10)));
  const auto valid =
      static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(
          _mm256_cmpeq_epi64(lastDigits, _mm256_setzero_si256()))));
  std::memcpy(codes, &kFourCodes.at(valid), kNumbers);
  auto ninety = static_cast<std::uint32_t>(
      _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(
          _mm256_and_si256(heads, _mm256_set1_epi64x(0xFFFF)),
          _mm256_set1_epi64x(0x3039)))));
  // A head that starts with "90" may lie in the shifted block: the exact
  // routine decides it again.
  for (; ninety != 0; ninety &= ninety - 1) {
    const auto number = static_cast<std::size_t>(std::countr_zero(ninety));
    codes[number] = static_cast<std::int8_t>(
        DecideNineDigits({first + number * Stride, kNumberLength}));
  }
}

// The bytes of the AVX2 path's block of four plain lines.
inline constexpr std::size_t kAvx2Block = 4 * kPlainLineLength;

// Four lines at a time: the 40 bytes are tested against the pattern of
// digits and record ends at once, and the four numbers decided at once.
[[gnu::target("avx2")]] inline std::size_t DecidePlainLinesAvx2(
    const char* bytes, std::size_t size, char recordEnd, std::int8_t* codes,
    std::size_t capacity) noexcept {
  constexpr std::size_t kLines = 4;
  constexpr std::size_t kBlock = kAvx2Block;
  constexpr std::size_t kSecondLoad = 24;
  const __m256i ends = _mm256_set1_epi8(recordEnd);

  std::size_t count = 0;
  for (;
       count + kLines <= capacity && size - count * kPlainLineLength >= kBlock;
       count += kLines) {
    const char* block = bytes + count * kPlainLineLength;
    // Where plain lines come one or two at a time among others, most blocks
    // fail here, before any vector work.
    if (block[kBlock - 1] != recordEnd) {
      break;
    }
    const __m256i first =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i rest = _mm256_zextsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + kSecondLoad)));
    const auto firstEnds = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(first, ends)));
    const auto restEnds = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(rest, ends)));
    if (((DigitBits(first) & ~kRecordEndsOfFirst32) |
         (firstEnds & kRecordEndsOfFirst32)) != kThirtyTwoOnes ||
        (((DigitBits(rest) & ~kRecordEndsFrom24) |
          (restEnds & kRecordEndsFrom24)) &
         kSixteenOnes) != kSixteenOnes) {
      break;  // the portable path finds the first line that is not plain
    }
    DecideFourAvx2<kPlainLineLength>(block, codes + count);
  }
  return count + DecidePlainLinesPortable(bytes + count * kPlainLineLength,
                                          size - count * kPlainLineLength,
                                          recordEnd, codes + count,
                                          capacity - count);
}

// Texts that lie end to end, the ith `length(i)` bytes long, from `texts`:
// four at a time where four texts of nine digits follow one another (36
// bytes, tested at once), else one.
template <typename Length>
[[gnu::target("avx2")]] inline void DecideEndToEndAvx2(const char* texts,
                                                       std::size_t count,
                                                       std::int8_t* codes,
                                                       Length length) noexcept {
  constexpr std::size_t kTexts = 4;
  constexpr std::size_t kBlock = kTexts * kNumberLength;
  constexpr std::size_t kLastEight = kBlock - 8;
  std::size_t index = 0;
  for (;;) {
    // A run of fours, in a loop of its own that holds nothing else.
    while (count - index >= kTexts && length(index) == kNumberLength &&
           length(index + 1) == kNumberLength &&
           length(index + 2) == kNumberLength &&
           length(index + 3) == kNumberLength &&
           DigitBits(_mm256_loadu_si256(
               reinterpret_cast<const __m256i*>(texts))) == kThirtyTwoOnes &&
           AllDigits(numtext::LoadEightBytes(texts + kLastEight))) {
      DecideFourAvx2<kNumberLength>(texts, codes + index);
      texts += kBlock;
      index += kTexts;
    }
    if (index == count) {
      return;
    }
    codes[index] = CodeOfTextOutOfLine(texts, length(index));
    texts += length(index);
    ++index;
  }
}

// Texts nine bytes wide, four at a time where all 36 bytes are digits (and
// so no text is padded), else one.
[[gnu::target("avx2")]] inline void DecideNineWideAvx2(
    const char* data, std::size_t count, std::int8_t* codes) noexcept {
  constexpr std::size_t kTexts = 4;
  constexpr std::size_t kBlock = kTexts * kNumberLength;
  constexpr std::size_t kLastEight = kBlock - 8;
  std::size_t index = 0;
  while (index < count) {
    if (count - index >= kTexts &&
        DigitBits(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data))) ==
            kThirtyTwoOnes &&
        AllDigits(numtext::LoadEightBytes(data + kLastEight))) {
      DecideFourAvx2<kNumberLength>(data, codes + index);
      data += kBlock;
      index += kTexts;
      continue;
    }
    codes[index++] = CodeOfPaddedText(data, kNumberLength);
    data += kNumberLength;
  }
}

#endif  // CHECKDIGIT_X86_PATHS

// Where the portable path is the only one, the environment is not read,
// so that a WebAssembly module needs nothing of its host.
inline Path ChoosePath() noexcept {
#if CHECKDIGIT_X86_PATHS
  // The paths the processor has, fastest first.
  std::array<Path, kPaths.size()> had{};
  std::size_t count = 0;
  for (const Path path : kPaths) {
    // not covered: a processor with AVX2 has every path.
    if (HasPath(path)) {
      had.at(count++) = path;
    }
  }
  const char* name = std::getenv("CHECKDIGIT_PATH");
  if (name == nullptr) {
    return had[0];
  }
  // Their names, "avx2, portable", for a name that is none of them.
  std::array<char, 32> names{};
  std::size_t size = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const std::string_view path = NameOf(had.at(index));
    if (path == name) {
      return had.at(index);
    }
    if (index != 0) {
      names.at(size++) = ',';
      names.at(size++) = ' ';
    }
    std::copy(path.begin(), path.end(), names.begin() + size);
    size += path.size();
  }
  // One call, so that the line goes out whole; a failed write of it leaves
  // nothing else to do.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
  static_cast<void>(std::fprintf(
      stderr,
      "CHECKDIGIT_PATH=%s is none of this processor's paths (%s): taking %s\n",
      name, names.data(), NameOf(had[0]).data()));
  return had[0];
#else
  return Path::Portable;
#endif
}

}  // namespace detail

inline bool HasPath(Path path) noexcept {
#if CHECKDIGIT_X86_PATHS
  __builtin_cpu_init();
  switch (path) {
    case Path::Avx2:
      return static_cast<bool>(__builtin_cpu_supports("avx2"));
    case Path::Portable:
      break;
  }
#endif
  return path == Path::Portable;
}

inline Path ChosenPath() noexcept {
  static const Path chosen = detail::ChoosePath();
  return chosen;
}

inline std::size_t DecidePlainLines(std::string_view bytes, char recordEnd,
                                    std::int8_t* codes, std::size_t capacity,
                                    Path path) noexcept {
#if CHECKDIGIT_X86_PATHS
  // A run shorter than a block, the common one among other lines, is not
  // worth the vector path's start.
  if (path == Path::Avx2 && bytes.size() >= detail::kAvx2Block &&
      bytes[detail::kAvx2Block - 1] == recordEnd) {
    return detail::DecidePlainLinesAvx2(bytes.data(), bytes.size(), recordEnd,
                                        codes, capacity);
  }
#endif
  static_cast<void>(path);
  return detail::DecidePlainLinesPortable(bytes.data(), bytes.size(), recordEnd,
                                          codes, capacity);
}

namespace detail {

// Texts that lie end to end from `texts`, the ith `length(i)` bytes long,
// on `path`: what the layouts of lengths and of offsets both are.
template <typename Length>
void DecideLaidEndToEnd(const char* texts, std::size_t count,
                        std::int8_t* codes, Length length, Path path) noexcept {
#if CHECKDIGIT_X86_PATHS
  if (path == Path::Avx2) {
    DecideEndToEndAvx2(texts, count, codes, length);
    return;
  }
#endif
  static_cast<void>(path);
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = CodeOfText(texts, length(index));
    texts += length(index);
  }
}

}  // namespace detail

inline void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                           std::size_t count, std::int8_t* codes,
                           Path path) noexcept {
  detail::DecideLaidEndToEnd(
      texts, count, codes,
      [lengths](std::size_t index) { return lengths[index]; }, path);
}

inline void DecidePointers(const char* const* texts, const std::size_t* lengths,
                           std::size_t count, std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = detail::CodeOfText(texts[index], lengths[index]);
  }
}

template <typename Offset>
void DecideOffsets(const char* data, const Offset* offsets, std::size_t count,
                   std::int8_t* codes, Path path) noexcept {
  detail::DecideLaidEndToEnd(
      count == 0 ? data : data + offsets[0], count, codes,
      [offsets](std::size_t index) {
        return static_cast<std::size_t>(offsets[index + 1] - offsets[index]);
      },
      path);
}

inline void DecideFixedWidth(const char* data, std::size_t width,
                             std::size_t count, std::int8_t* codes,
                             Path path) noexcept {
#if CHECKDIGIT_X86_PATHS
  if (path == Path::Avx2 && width == kNumberLength) {
    detail::DecideNineWideAvx2(data, count, codes);
    return;
  }
#endif
  static_cast<void>(path);
  for (std::size_t index = 0; index < count; ++index, data += width) {
    codes[index] = detail::CodeOfPaddedText(data, width);
  }
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_MANY_HPP
