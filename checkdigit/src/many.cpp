// The table of kernels, the choice of one, and the entry points of
// <checkdigit/many.hpp>, each of which looks its path's kernel up.
#include "checkdigit/many.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Where the portable path is the only one, the environment is not read,
// so that a WebAssembly module needs nothing of its host.
Path ChoosePath() noexcept {
#if CHECKDIGIT_X86_KERNELS
  // The paths the processor has, fastest first.
  std::array<Path, kKernels.size()> had{};
  std::size_t count = 0;
  for (const detail::Kernel* kernel : kKernels) {
    // not covered: a processor with AVX2 has every path.
    if (kernel->runs()) {
      had.at(count++) = kernel->path;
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

}  // namespace

bool HasPath(Path path) noexcept {
  const detail::Kernel* const kernel = Find(path);
  if (kernel == nullptr) {
    return false;
  }
  return kernel->runs();
}

Path ChosenPath() noexcept {
  static const Path chosen = ChoosePath();
  return chosen;
}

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
