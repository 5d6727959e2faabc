// The AVX2 kernel: four numbers at a time, their heads' terms looked up by
// byte shuffles, where four plain lines or four texts of nine digits follow
// one another; a text at a time where they do not. Its functions are
// compiled for AVX2 by their attributes, so that the file builds for every
// x86-64 processor and runs only where the processor has AVX2.
#include "kernel.hpp"

#if CHECKDIGIT_X86_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace checkdigit::detail {
namespace avx2 {
namespace {

bool Runs() noexcept {
  __builtin_cpu_init();
  return static_cast<bool>(__builtin_cpu_supports("avx2"));
}

// The code of a text, never in line: for the loops of the vector kernels,
// which keep their registers for the vectors.
[[gnu::noinline]] std::int8_t CodeOfTextOutOfLine(const char* text,
                                                  std::size_t length) noexcept {
  return CodeOfText(text, length);
}

[[gnu::noinline]] std::int8_t CodeOfLineOutOfLine(
    const char* line, const char* lineEnd) noexcept {
  return CodeOfLine(line, lineEnd);
}

// The byte tables of the vector kernels, from the rule's own tables.
template <std::size_t Size>
using ByteTable = std::array<std::uint8_t, Size>;

constexpr std::uint32_t kSixteenOnes = 0xFFFF;
constexpr std::uint32_t kThirtyTwoOnes = 0xFFFFFFFF;

// Each position's terms by digit, for the byte shuffles of the AVX2 kernel:
// in both 16-byte lanes, since a shuffle looks up within its lane.
consteval std::array<ByteTable<32>, kHeadLength> MakeDigitTerms() noexcept {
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

constexpr std::array<ByteTable<32>, kHeadLength> kDigitTerms = MakeDigitTerms();

// The bytes of each head position in four heads of eight bytes, for the
// blends of the AVX2 kernel: their high bits set.
consteval std::array<ByteTable<32>, kHeadLength> MakePositionMasks() noexcept {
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

constexpr std::array<ByteTable<32>, kHeadLength> kPositionMasks =
    MakePositionMasks();

// The four code bytes of four numbers, by the bits of those whose sum ends
// in 0 (bit k for number k).
consteval std::array<std::uint32_t, 16> MakeFourCodes() noexcept {
  std::array<std::uint32_t, 16> table{};
  for (std::uint32_t valid = 0; valid < table.size(); ++valid) {
    for (std::uint32_t number = 0; number < 4; ++number) {
      const std::uint32_t code = ((valid >> number) & 1U) ^ 1U;
      table.at(valid) |= code << (8 * number);
    }
  }
  return table;
}

constexpr std::array<std::uint32_t, 16> kFourCodes = MakeFourCodes();

// The record ends of four plain lines: bytes 9, 19 and 29 of the first 32,
// and bytes 5 and 15 of the 16 from byte 24 on.
constexpr std::uint32_t kRecordEndsOfFirst32 = 0x20080200;
constexpr std::uint32_t kRecordEndsFrom24 = 0x8020;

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

// The bytes of the AVX2 kernel's block of four plain lines.
constexpr std::size_t kAvx2Block = 4 * kPlainLineLength;

// Four lines at a time: the 40 bytes are tested against the pattern of
// digits and record ends at once, and the four numbers decided at once.
[[gnu::target("avx2")]] std::size_t DecidePlainLinesAvx2(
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
      break;  // the portable kernel finds the first line that is not plain
    }
    DecideFourAvx2<kPlainLineLength>(block, codes + count);
  }
  return count + DecidePlainLinesOneByOne(bytes + count * kPlainLineLength,
                                          size - count * kPlainLineLength,
                                          recordEnd, codes + count,
                                          capacity - count);
}

// Whether the four texts from the ith are nine bytes each: the lengths of
// an array of them compared at once, and any others one by one.
[[gnu::target("avx2"), gnu::always_inline]] inline bool FourOfNine(
    LengthsOf length, std::size_t index) noexcept {
  static_assert(sizeof(std::size_t) == sizeof(std::int64_t));
  const __m256i four = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(length.lengths + index));
  return _mm256_movemask_epi8(
             _mm256_cmpeq_epi64(four, _mm256_set1_epi64x(kNumberLength))) == -1;
}
template <typename Length>
[[gnu::target("avx2"), gnu::always_inline]] inline bool FourOfNine(
    Length length, std::size_t index) noexcept {
  return ((static_cast<int>(length(index) == kNumberLength) &
           static_cast<int>(length(index + 1) == kNumberLength) &
           static_cast<int>(length(index + 2) == kNumberLength) &
           static_cast<int>(length(index + 3) == kNumberLength)) != 0);
}

// Texts that lie end to end, the ith `length(i)` bytes long, from `texts`:
// four at a time where four texts of nine digits follow one another (36
// bytes, tested at once), else one.
template <typename Length>
[[gnu::target("avx2")]] void DecideEndToEndAvx2(const char* texts,
                                                std::size_t count,
                                                std::int8_t* codes,
                                                Length length) noexcept {
  constexpr std::size_t kTexts = 4;
  constexpr std::size_t kBlock = kTexts * kNumberLength;
  constexpr std::size_t kLastEight = kBlock - 8;
  std::size_t index = 0;
  for (;;) {
    // A run of fours, in a loop of its own that holds nothing else. The
    // four lengths are tested by one branch, so that texts of mixed lengths
    // cost one branch that fails, not one of four.
    while (count - index >= kTexts && FourOfNine(length, index) &&
           DigitBits(_mm256_loadu_si256(
               reinterpret_cast<const __m256i*>(texts))) == kThirtyTwoOnes &&
           AllDigits(numtext::LoadEightBytes(texts + kLastEight))) {
      DecideFourAvx2<kNumberLength>(texts, codes + index);
      texts += kBlock;
      index += kTexts;
    }
    // The block did not fit: the next four are decided one at a time, so
    // that texts of mixed kinds pay for one failed test in four.
    const std::size_t after = std::min(count, index + kTexts);
    if (index == after) {
      return;
    }
    for (; index < after; ++index) {
      codes[index] = CodeOfText(texts, length(index));
      texts += length(index);
    }
  }
}

// Texts nine bytes wide, four at a time where all 36 bytes are digits (and
// so no text is padded), else one.
[[gnu::target("avx2")]] void DecideNineWideAvx2(const char* data,
                                                std::size_t count,
                                                std::int8_t* codes) noexcept {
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

// A run shorter than a block, the common one among other lines, is not
// worth the vector loop's start.
[[gnu::target("avx2")]] std::size_t PlainLines(const char* bytes,
                                               std::size_t size, char recordEnd,
                                               std::int8_t* codes,
                                               std::size_t capacity) noexcept {
  if (size >= kAvx2Block && bytes[kAvx2Block - 1] == recordEnd) {
    return DecidePlainLinesAvx2(bytes, size, recordEnd, codes, capacity);
  }
  return DecidePlainLinesOneByOne(bytes, size, recordEnd, codes, capacity);
}

// The bits of the 64 bytes of `low` and `high`, `low`'s lowest, that equal
// those of `byte`.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t BitsOf(
    __m256i low, __m256i high, __m256i byte) noexcept {
  const auto lowBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte)));
  const auto highBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte)));
  return (std::uint64_t{highBits} << 32U) | lowBits;
}

// The lines found in a block that are decided after it: the nine digits
// of each line that trims to nine digits, copied into records of 16 bytes
// to be decided four at a time, and each line that trims to nine other
// characters, for the grammar; each with the index of its code.
struct Deferred {
  static constexpr std::size_t kRecord = 16;
  static constexpr std::size_t kCapacity = 256;
  // One more of each than are kept, for the copy that is not.
  std::array<char, (kCapacity + 1) * kRecord> records;
  std::array<std::size_t, kCapacity + 1> recordSlots;
  std::array<const char*, kCapacity + 1> others;
  std::array<std::size_t, kCapacity + 1> otherSlots;
};

// Decides the `records` and `others` lines that `deferred` holds, each code
// to codes[slot].
[[gnu::target("avx2")]] void DecideDeferred(Deferred& deferred,
                                            std::size_t records,
                                            std::size_t others,
                                            std::int8_t* codes) noexcept {
  std::array<std::int8_t, Deferred::kCapacity> found{};
  const char* const first = deferred.records.data();
  std::size_t record = 0;
  for (; record + 4 <= records; record += 4) {
    DecideFourAvx2<Deferred::kRecord>(first + record * Deferred::kRecord,
                                      found.data() + record);
  }
  for (; record < records; ++record) {
    found[record] = CodeOfNineDigits(first + record * Deferred::kRecord);
  }
  for (record = 0; record < records; ++record) {
    codes[deferred.recordSlots[record]] = found[record];
  }
  for (std::size_t other = 0; other < others; ++other) {
    codes[deferred.otherSlots[other]] =
        CodeOfTextOutOfLine(deferred.others[other], kNumberLength);
  }
}

// Lines of every kind, 64 bytes at a time: in each block, the record ends,
// CRs, spaces and digits are each a bit mask, and every line that ends in
// the block is found from those masks, its trimmed bounds the lowest and
// highest bits in it that are not spaces. A line that trims to another
// length than nine is malformed; one that trims to nine digits is copied
// into a record, and the records decided four at a time; one that trims to
// nine other characters goes to the grammar. Which of the three a line is
// takes no branch: each line's copy and place are written, and kept or not.
// Four plain lines in a row at a block's start are decided at once; a line
// longer than a block, and the lines of the last bytes, a line at a time.
[[gnu::target("avx2")]] LinesDecided Lines(const char* bytes, std::size_t size,
                                           char recordEnd, std::int8_t* codes,
                                           std::size_t capacity) noexcept {
  constexpr unsigned kBlock = 64;
  // A block's last line may start at its last byte: a record's copy reads
  // 16 bytes from there.
  constexpr std::size_t kReadable = kBlock + Deferred::kRecord;
  constexpr std::uint64_t kNineBits = 0x1FF;
  constexpr std::uint64_t kHighestBit = std::uint64_t{1} << (kBlock - 1);
  const __m256i ends = _mm256_set1_epi8(recordEnd);
  const __m256i spaces = _mm256_set1_epi8(' ');
  const __m256i returns = _mm256_set1_epi8('\r');
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): written, then read
  Deferred deferred;
  std::size_t records = 0;
  std::size_t others = 0;
  const char* next = bytes;
  const char* const end = bytes + size;
  std::size_t count = 0;
  while (count < capacity &&
         static_cast<std::size_t>(end - next) >= kReadable) {
    // One branch for the four record ends, which is seldom taken where
    // lines of other kinds mix with plain ones.
    if ((static_cast<int>(next[kNumberLength] == recordEnd) &
         static_cast<int>(next[kNumberLength + kPlainLineLength] == recordEnd) &
         static_cast<int>(next[kNumberLength + 2 * kPlainLineLength] ==
                          recordEnd) &
         static_cast<int>(next[kAvx2Block - 1] == recordEnd)) != 0) {
      const std::size_t plain =
          DecidePlainLinesAvx2(next, static_cast<std::size_t>(end - next),
                               recordEnd, codes + count, capacity - count);
      if (plain != 0) {
        count += plain;
        next += plain * kPlainLineLength;
        continue;
      }
    }
    const __m256i low =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
    const __m256i high =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next + 32));
    const std::uint64_t lineEnds = BitsOf(low, high, ends);
    if (lineEnds == 0) [[unlikely]] {
      const char* const lineEnd = FindRecordEnd(next + kBlock, end, recordEnd);
      if (lineEnd == nullptr) {
        break;
      }
      codes[count++] = CodeOfLineOutOfLine(next, lineEnd);
      next = lineEnd + 1;
      continue;
    }
    // Bit i + 1 for a CR at byte i: bit j for one right before a record end
    // at byte j.
    const std::uint64_t carriageReturns = BitsOf(low, high, returns) << 1U;
    const std::uint64_t nonSpaces = ~BitsOf(low, high, spaces);
    const std::uint64_t digits =
        (std::uint64_t{DigitBits(high)} << 32U) | DigitBits(low);
    // The lines that end in the block, each from `start`.
    unsigned start = 0;
    for (std::uint64_t rest = lineEnds; rest != 0 && count < capacity;
         rest &= rest - 1) {
      const auto lineEnd = static_cast<unsigned>(std::countr_zero(rest));
      // (Never before the start, whatever the record end: were it a CR, the
      // byte before an empty line's end would be the end of the line before.)
      const unsigned contentEnd = std::max(
          start,
          lineEnd - static_cast<unsigned>((carriageReturns >> lineEnd) & 1U));
      // The bytes from `start` up to `contentEnd` that are not spaces; with
      // none, a first of 63 and a last of 1: a trimmed length not nine. (The
      // bits or'd in make neither count a zero, which is undefined.)
      const std::uint64_t inLine =
          (nonSpaces >> start) &
          ((std::uint64_t{1} << (contentEnd - start)) - 1);
      const auto first =
          static_cast<unsigned>(std::countr_zero(inLine | kHighestBit));
      const unsigned last =
          kBlock - static_cast<unsigned>(std::countl_zero(inLine | 1U));
      const bool nine = last - first == kNumberLength;
      const bool allDigits =
          ((digits >> ((start + first) % kBlock)) & kNineBits) == kNineBits;
      const char* const text = next + start + (nine ? first : 0);
      // Malformed, unless the line trims to nine characters: such a line's
      // code is written over this one when it is decided.
      codes[count] = static_cast<std::int8_t>(Result::Malformed);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(deferred.records.data() +
                                                  records * Deferred::kRecord),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)));
      deferred.recordSlots[records] = count;
      deferred.others[others] = text;
      deferred.otherSlots[others] = count;
      records += static_cast<std::size_t>(static_cast<int>(nine) &
                                          static_cast<int>(allDigits));
      others += static_cast<std::size_t>(static_cast<int>(nine) &
                                         static_cast<int>(!allDigits));
      ++count;
      if (std::max(records, others) == Deferred::kCapacity) [[unlikely]] {
        DecideDeferred(deferred, records, others, codes);
        records = 0;
        others = 0;
      }
      start = lineEnd + 1;
    }
    next += start;
  }
  DecideDeferred(deferred, records, others, codes);
  const LinesDecided rest =
      DecideLinesOneByOne(next, static_cast<std::size_t>(end - next), recordEnd,
                          codes + count, capacity - count);
  return {count + rest.lines,
          static_cast<std::size_t>(next - bytes) + rest.bytes};
}

[[gnu::target("avx2")]] void EndToEnd(const char* texts,
                                      const std::size_t* lengths,
                                      std::size_t count,
                                      std::int8_t* codes) noexcept {
  DecideEndToEndAvx2(texts, count, codes, LengthsOf{lengths});
}

template <typename Offset>
[[gnu::target("avx2")]] void Offsets(const char* data, const Offset* offsets,
                                     std::size_t count,
                                     std::int8_t* codes) noexcept {
  DecideEndToEndAvx2(FirstOf(data, offsets, count), count, codes,
                     OffsetsOf<Offset>{offsets});
}

// Texts of another width than nine are decided a text at a time.
[[gnu::target("avx2")]] void FixedWidth(const char* data, std::size_t width,
                                        std::size_t count,
                                        std::int8_t* codes) noexcept {
  if (width == kNumberLength) {
    DecideNineWideAvx2(data, count, codes);
    return;
  }
  DecideFixedWidthOneByOne(data, width, count, codes);
}

}  // namespace
}  // namespace avx2

const KernelCalls kAvx2Kernel{Kernel::Avx2,
                              avx2::Runs,
                              avx2::PlainLines,
                              avx2::Lines,
                              avx2::EndToEnd,
                              avx2::Offsets<std::int32_t>,
                              avx2::Offsets<std::int64_t>,
                              avx2::FixedWidth};

}  // namespace checkdigit::detail

#endif  // CHECKDIGIT_X86_KERNELS
