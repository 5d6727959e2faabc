// A kernel: one way of working out the many-at-once answers of
// <checkdigit/many.hpp>, each the same, byte for byte, as `Decide` one at a
// time. Each kernel is in a file of its own (portable.cpp, avx2.cpp);
// many.cpp holds the table of those this build has, chooses one, and looks
// it up for each call. Only those files include this header, so the vector
// intrinsics are compiled here and nowhere a consumer of the library reads.
#ifndef CHECKDIGIT_SRC_KERNEL_HPP
#define CHECKDIGIT_SRC_KERNEL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checkdigit/decide.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/rule.hpp"

// The x86-64 kernels are compiled wherever GCC or clang targets x86-64; each
// runs only where the processor has its instructions.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor can
// leave out what another target's compiler cannot compile.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CHECKDIGIT_X86_KERNELS 1
#else
#define CHECKDIGIT_X86_KERNELS 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

namespace checkdigit::detail {

// A kernel's calls, each as its entry point in <checkdigit/many.hpp> says.
struct KernelCalls {
  Kernel kernel;
  // True when the processor runs the kernel (the operating system keeping its
  // registers).
  bool (*runs)() noexcept;
  std::size_t (*plainLines)(const char* bytes, std::size_t size, char recordEnd,
                            std::int8_t* codes, std::size_t capacity) noexcept;
  LinesDecided (*lines)(const char* bytes, std::size_t size, char recordEnd,
                        std::int8_t* codes, std::size_t capacity) noexcept;
  void (*endToEnd)(const char* texts, const std::size_t* lengths,
                   std::size_t count, std::int8_t* codes) noexcept;
  void (*offsets32)(const char* data, const std::int32_t* offsets,
                    std::size_t count, std::int8_t* codes) noexcept;
  void (*offsets64)(const char* data, const std::int64_t* offsets,
                    std::size_t count, std::int8_t* codes) noexcept;
  void (*fixedWidth)(const char* data, std::size_t width, std::size_t count,
                     std::int8_t* codes) noexcept;
};

extern const KernelCalls kPortableKernel;
#if CHECKDIGIT_X86_KERNELS
extern const KernelCalls kAvx2Kernel;
#endif

// What every kernel does a text at a time: the portable kernel throughout,
// the others where their blocks do not fit.

inline constexpr std::size_t kPlainLineLength = kNumberLength + 1;

// The code of `number`, nine decimal digits: `Decide(number)`.
inline std::int8_t CodeOfNineDigits(const char* number) noexcept {
  return static_cast<std::int8_t>(DecideNineDigits({number, kNumberLength}));
}

// The plain lines from `bytes`, one at a time.
inline std::size_t DecidePlainLinesOneByOne(const char* bytes, std::size_t size,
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

// The code of the line from `line` up to its record end at `lineEnd`.
inline std::int8_t CodeOfLine(const char* line, const char* lineEnd) noexcept {
  // A trimmed line of another length than nine is malformed, read no
  // further.
  const std::string_view trimmed =
      numtext::TrimSpacesView(LineWithoutEnd(line, lineEnd));
  if (trimmed.size() != kNumberLength) {
    return static_cast<std::int8_t>(Result::Malformed);
  }
  return CodeOfText(trimmed.data(), kNumberLength);
}

// The whole lines from `bytes`, one at a time, runs of plain lines by the
// loop above.
inline LinesDecided DecideLinesOneByOne(const char* bytes, std::size_t size,
                                        char recordEnd, std::int8_t* codes,
                                        std::size_t capacity) noexcept {
  const char* next = bytes;
  const char* const end = bytes + size;
  std::size_t count = 0;
  while (count < capacity) {
    const std::size_t plain =
        DecidePlainLinesOneByOne(next, static_cast<std::size_t>(end - next),
                                 recordEnd, codes + count, capacity - count);
    count += plain;
    next += plain * kPlainLineLength;
    if (count == capacity) {
      break;
    }
    const char* const lineEnd = FindRecordEnd(next, end, recordEnd);
    if (lineEnd == nullptr) {
      break;
    }
    codes[count++] = CodeOfLine(next, lineEnd);
    next = lineEnd + 1;
  }
  return {count, static_cast<std::size_t>(next - bytes)};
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

// Texts of fixed width `width` from `data`, one at a time.
inline void DecideFixedWidthOneByOne(const char* data, std::size_t width,
                                     std::size_t count,
                                     std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index, data += width) {
    codes[index] = CodeOfPaddedText(data, width);
  }
}

// The length of the ith of texts given by `lengths`, and by Arrow's offsets.
struct LengthsOf {
  const std::size_t* lengths;
  std::size_t operator()(std::size_t index) const noexcept {
    return lengths[index];
  }
};
template <typename Offset>
struct OffsetsOf {
  const Offset* offsets;
  std::size_t operator()(std::size_t index) const noexcept {
    return static_cast<std::size_t>(offsets[index + 1] - offsets[index]);
  }
};

// Where the texts of Arrow's offsets begin.
template <typename Offset>
const char* FirstOf(const char* data, const Offset* offsets,
                    std::size_t count) noexcept {
  return count == 0 ? data : data + offsets[0];
}

}  // namespace checkdigit::detail

#endif  // CHECKDIGIT_SRC_KERNEL_HPP
