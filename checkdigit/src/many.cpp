// The table of kernels, the choice of one, and the entry points of
// <checkdigit/many.hpp>, each of which looks its path's kernel up.
#include "checkdigit/many.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "kernel.hpp"

namespace checkdigit {
namespace {

// The kernels this build has, fastest first, as `kPaths` orders them.
constexpr std::array kKernels {
#if CHECKDIGIT_X86_KERNELS
  &detail::kAvx2Kernel,
#endif
      &detail::kPortableKernel
};

// The kernel of `path` in the table, or null for a path this build lacks
// or a value that is no path.
const detail::Kernel* Find(Path path) noexcept {
  const auto* const found = std::find_if(
      kKernels.begin(), kKernels.end(),
      [path](const detail::Kernel* kernel) { return kernel->path == path; });
  return found == kKernels.end() ? nullptr : *found;
}

// The kernel of `path`: the portable one where the table has none.
const detail::Kernel& KernelOf(Path path) noexcept {
  const detail::Kernel* const kernel = Find(path);
  return kernel == nullptr ? detail::kPortableKernel : *kernel;
}

// The path of the calls that name none, and whether CHECKDIGIT_PATH named
// a path the processor lacks, which was passed over for the fastest.
struct Choice {
  Path path;
  bool refused;
};

// Where the portable path is the only one, the environment is not read,
// so that a WebAssembly module needs nothing of its host.
Choice Choose() noexcept {
#if CHECKDIGIT_X86_KERNELS
  const char* name = std::getenv("CHECKDIGIT_PATH");
  // The first path of the table's that the processor runs is the fastest.
  std::optional<Path> fastest;
  for (const detail::Kernel* kernel : kKernels) {
    // not covered: a processor with AVX2 has every path.
    if (kernel->runs()) {
      if (name == nullptr || NameOf(kernel->path) == name) {
        return {kernel->path, false};
      }
      fastest = fastest.value_or(kernel->path);
    }
  }
  // The portable path always runs.
  return {*fastest, true};
#else
  return {Path::Portable, false};
#endif
}

const Choice& TheChoice() noexcept {
  static const Choice choice = Choose();
  return choice;
}

}  // namespace

bool HasPath(Path path) noexcept {
  const detail::Kernel* const kernel = Find(path);
  if (kernel == nullptr) {
    return false;
  }
  return kernel->runs();
}

Path ChosenPath() noexcept { return TheChoice().path; }

bool PathNameRefused() noexcept { return TheChoice().refused; }

std::size_t DecidePlainLines(std::string_view bytes, char recordEnd,
                             std::int8_t* codes, std::size_t capacity,
                             Path path) noexcept {
  return KernelOf(path).plainLines(bytes.data(), bytes.size(), recordEnd, codes,
                                   capacity);
}

LinesDecided DecideLines(std::string_view bytes, char recordEnd,
                         std::int8_t* codes, std::size_t capacity,
                         Path path) noexcept {
  return KernelOf(path).lines(bytes.data(), bytes.size(), recordEnd, codes,
                              capacity);
}

void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes, Path path) noexcept {
  KernelOf(path).endToEnd(texts, lengths, count, codes);
}

// Texts given by pointer lie anywhere: one at a time on every path.
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = detail::CodeOfText(texts[index], lengths[index]);
  }
}

void DecideOffsets(const char* data, const std::int32_t* offsets,
                   std::size_t count, std::int8_t* codes, Path path) noexcept {
  KernelOf(path).offsets32(data, offsets, count, codes);
}

void DecideOffsets(const char* data, const std::int64_t* offsets,
                   std::size_t count, std::int8_t* codes, Path path) noexcept {
  KernelOf(path).offsets64(data, offsets, count, codes);
}

void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes, Path path) noexcept {
  KernelOf(path).fixedWidth(data, width, count, codes);
}

}  // namespace checkdigit
