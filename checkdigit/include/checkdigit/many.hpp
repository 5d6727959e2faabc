// Many answers at once: the decisions of the lines of a block and of many
// texts, each the same, byte for byte, as `Decide` gives one at a time.
//
// A kernel is a way of working them out: `Kernel::Avx2` uses AVX2, and
// `Kernel::Portable` plain C++, which every target runs: baseline x86-64,
// WebAssembly and every other architecture. The fastest kernel the processor
// has is chosen once, at the first call that does not name one; the environment
// variable CHECKDIGIT_KERNEL, set to a kernel's name ("avx2", "portable"),
// chooses that kernel instead when the processor has it, so that a program's
// slower kernels can be weighed and tested. A name that is none of the
// processor's kernels is passed over for the fastest, and `KernelNameRefused`
// tells so; the library never prints. Every call can also be given a kernel of
// its own: the one it names must be one the processor has (`HasKernel`); a
// value that is no kernel is taken as `Kernel::Portable`.
//
// Each kernel is compiled in the library's own sources, as a table of
// kernels; nothing here allocates or fails.
#ifndef CHECKDIGIT_MANY_HPP
#define CHECKDIGIT_MANY_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "checkdigit/decide.hpp"
#include "checkdigit/numtext.hpp"
#include "checkdigit/rule.hpp"

namespace checkdigit {

// The ways of working out many answers, fastest first in `kKernels`.
enum class Kernel : std::uint8_t { Portable, Avx2 };
inline constexpr std::array<Kernel, 2> kKernels{Kernel::Avx2, Kernel::Portable};

// "avx2" or "portable"; "" for a value that is no kernel.
[[nodiscard]] constexpr std::string_view NameOf(Kernel kernel) noexcept;

// True when this build has `kernel` and the processor runs it (the operating
// system keeping its registers): always for `Kernel::Portable`, never for a
// value that is no kernel.
[[nodiscard]] bool HasKernel(Kernel kernel) noexcept;

// The kernel of the calls that name none: the one CHECKDIGIT_KERNEL names if
// the processor has it, else the fastest it has. Chosen at the first call.
[[nodiscard]] Kernel ChosenKernel() noexcept;

// True when CHECKDIGIT_KERNEL names none of the kernels the processor has, so
// that `ChosenKernel` passed it over for the fastest. The library says
// nothing of it itself, in any host: a program tells its user.
[[nodiscard]] bool KernelNameRefused() noexcept;

// True when `bytes` starts with a plain line, whole: nine decimal digits
// followed by `recordEnd`, ten bytes, which `Decide` answers without
// trimming: the test that a reader of lines takes, and the portable kernel.
[[nodiscard, gnu::always_inline]] constexpr bool StartsWithPlainLine(
    std::string_view bytes, char recordEnd) noexcept;

// The plain lines at the start of `bytes`, decided (see
// `StartsWithPlainLine`). Decides as many as follow one another from the first
// byte on, at most `capacity`, writes the code (the `Result`, 0 or 1) of
// the ith to codes[i], and returns their count: 0 when the first line is
// not plain (a CR before the record end, a space, a sign, another length)
// or not whole in `bytes`. A caller decides that line another way, and then
// calls again from the line after it.
[[nodiscard]] std::size_t DecidePlainLines(
    std::string_view bytes, char recordEnd, std::int8_t* codes,
    std::size_t capacity, Kernel kernel = ChosenKernel()) noexcept;

// What `DecideLines` decided: the count of lines, and the bytes they took,
// their record ends included.
struct LinesDecided {
  std::size_t lines = 0;
  std::size_t bytes = 0;
};

// The whole lines at the start of `bytes`, of every kind, decided: a line is
// the bytes up to the next `recordEnd`, without one CR right before it, and
// its code is `Decide` of it (its spaces trimmed). Decides as many as end in
// `bytes`, at most `capacity`, and writes the code of the ith to codes[i].
// Fewer than `capacity` means that the rest of `bytes` holds no record end:
// a line not whole, which a reader of a stream carries to its next bytes.
[[nodiscard]] LinesDecided DecideLines(std::string_view bytes, char recordEnd,
                                       std::int8_t* codes, std::size_t capacity,
                                       Kernel kernel = ChosenKernel()) noexcept;

// `Decide` of `count` texts, the code of the ith to codes[i], for the
// layouts that hosts keep many texts in: laid end to end from `texts`, the
// ith `lengths[i]` bytes long; or the ith `lengths[i]` bytes at `texts[i]`,
// which may be null where its length is 0. Texts that lie end to end are
// decided several at once where they are nine bytes each; texts given by
// pointer, one at a time.
void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes,
                    Kernel kernel = ChosenKernel()) noexcept;
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept;

// The same where the ith text is the bytes of `data` from offsets[i] up to
// offsets[i + 1] (an Apache Arrow string array): `offsets` holds `count` + 1
// values, none below the one before. The texts lie end to end.
void DecideOffsets(const char* data, const std::int32_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel = ChosenKernel()) noexcept;
void DecideOffsets(const char* data, const std::int64_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel = ChosenKernel()) noexcept;

// The same where the ith text is the `width` bytes at data + i * width
// without the NUL bytes that pad its end, as NumPy's fixed-width bytes and
// C's arrays of char hold a text shorter than their room. Texts nine bytes
// wide are decided several at once.
void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes,
                      Kernel kernel = ChosenKernel()) noexcept;

// Lines as `DecideLines` splits them, for a reader of lines that takes the
// lines a kernel leaves to it: the first `recordEnd` from `from` on, before
// `end`, or null where there is none; and the line from `line` up to its
// record end at `lineEnd`, without one CR right before that end, which
// belongs to the line end.
[[nodiscard]] inline const char* FindRecordEnd(const char* from,
                                               const char* end,
                                               char recordEnd) noexcept;
[[nodiscard]] constexpr std::string_view LineWithoutEnd(
    const char* line, const char* lineEnd) noexcept;

// Implementation details follow.

inline const char* FindRecordEnd(const char* from, const char* end,
                                 char recordEnd) noexcept {
  // Most lines are short: their end is found a word at a time, here, and
  // only a long line's by memchr, whose call costs a short line more than
  // its search. In a word x ^ the record end repeated, a zero byte is a
  // record end; (y - 0x01..01) & ~y & 0x80..80 flags every zero byte of y,
  // and maybe bytes above the lowest zero (a borrow runs up from it), but
  // never one below it: so the lowest flag is the first record end.
  constexpr std::size_t kWord = 8;
  constexpr int kWordsInLine = 4;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint64_t ends = kOnes * static_cast<unsigned char>(recordEnd);
  for (int word = 0;
       word < kWordsInLine && end - from >= static_cast<std::ptrdiff_t>(kWord);
       ++word, from += kWord) {
    const std::uint64_t bytes = numtext::LoadEightBytes(from) ^ ends;
    const std::uint64_t zeros = (bytes - kOnes) & ~bytes & kHighBits;
    if (zeros != 0) {
      return from + static_cast<std::size_t>(std::countr_zero(zeros)) / kWord;
    }
  }
  // (Bytes that are none, as of an empty view, are never given to memchr,
  // which takes no null pointer.)
  if (from == end) {
    return nullptr;
  }
  return static_cast<const char*>(
      std::memchr(from, recordEnd, static_cast<std::size_t>(end - from)));
}

constexpr std::string_view LineWithoutEnd(const char* line,
                                          const char* lineEnd) noexcept {
  std::string_view text{line, static_cast<std::size_t>(lineEnd - line)};
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  return text;
}

constexpr bool StartsWithPlainLine(std::string_view bytes,
                                   char recordEnd) noexcept {
  return bytes.size() > kNumberLength && bytes[kNumberLength] == recordEnd &&
         detail::StartsWithEightDigits(bytes) &&
         detail::IsDigit(bytes[kHeadLength]);
}

constexpr std::string_view NameOf(Kernel kernel) noexcept {
  switch (kernel) {
    case Kernel::Avx2:
      return "avx2";
    case Kernel::Portable:
      return "portable";
  }
  return "";
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_MANY_HPP
