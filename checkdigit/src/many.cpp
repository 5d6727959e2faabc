// The table of kernels, the choice of one, and the entry points of
// <checkdigit/many.hpp>, each of which looks up the calls of its kernel.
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

// The calls of the kernels this build has, fastest first, as `kKernels`
// orders the kernels.
constexpr std::array kTable {
#if CHECKDIGIT_X86_KERNELS
  &detail::kAvx2Kernel,
#endif
      &detail::kPortableKernel
};

// The calls of `kernel` in the table, or null for a kernel this build lacks
// or a value that is no kernel.
const detail::KernelCalls* Find(Kernel kernel) noexcept {
  const auto* const found = std::find_if(
      kTable.begin(), kTable.end(), [kernel](const detail::KernelCalls* calls) {
        return calls->kernel == kernel;
      });
  return found == kTable.end() ? nullptr : *found;
}

// The calls of `kernel`: the portable kernel's where the table has none.
const detail::KernelCalls& KernelOf(Kernel kernel) noexcept {
  const detail::KernelCalls* const calls = Find(kernel);
  return calls == nullptr ? detail::kPortableKernel : *calls;
}

// The kernel of the calls that name none, and whether CHECKDIGIT_KERNEL named
// a kernel the processor lacks, which was passed over for the fastest.
struct Choice {
  Kernel kernel;
  bool refused;
};

// Where the portable kernel is the only one, the environment is not read,
// so that a WebAssembly module needs nothing of its host.
Choice Choose() noexcept {
#if CHECKDIGIT_X86_KERNELS
  const char* name = std::getenv("CHECKDIGIT_KERNEL");
  // The first kernel of the table's that the processor runs is the fastest.
  std::optional<Kernel> fastest;
  for (const detail::KernelCalls* calls : kTable) {
    // not covered: a processor with AVX2 has every kernel.
    if (calls->runs()) {
      if (name == nullptr || NameOf(calls->kernel) == name) {
        return {calls->kernel, false};
      }
      fastest = fastest.value_or(calls->kernel);
    }
  }
  // The portable kernel always runs.
  return {*fastest, true};
#else
  return {Kernel::Portable, false};
#endif
}

const Choice& TheChoice() noexcept {
  static const Choice choice = Choose();
  return choice;
}

}  // namespace

bool HasKernel(Kernel kernel) noexcept {
  const detail::KernelCalls* const calls = Find(kernel);
  if (calls == nullptr) {
    return false;
  }
  return calls->runs();
}

Kernel ChosenKernel() noexcept { return TheChoice().kernel; }

bool KernelNameRefused() noexcept { return TheChoice().refused; }

std::size_t DecidePlainLines(std::string_view bytes, char recordEnd,
                             std::int8_t* codes, std::size_t capacity,
                             Kernel kernel) noexcept {
  return KernelOf(kernel).plainLines(bytes.data(), bytes.size(), recordEnd,
                                     codes, capacity);
}

LinesDecided DecideLines(std::string_view bytes, char recordEnd,
                         std::int8_t* codes, std::size_t capacity,
                         Kernel kernel) noexcept {
  return KernelOf(kernel).lines(bytes.data(), bytes.size(), recordEnd, codes,
                                capacity);
}

void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes,
                    Kernel kernel) noexcept {
  KernelOf(kernel).endToEnd(texts, lengths, count, codes);
}

// Texts given by pointer lie anywhere: one at a time on every kernel.
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = detail::CodeOfText(texts[index], lengths[index]);
  }
}

void DecideOffsets(const char* data, const std::int32_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel) noexcept {
  KernelOf(kernel).offsets32(data, offsets, count, codes);
}

void DecideOffsets(const char* data, const std::int64_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel) noexcept {
  KernelOf(kernel).offsets64(data, offsets, count, codes);
}

void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes, Kernel kernel) noexcept {
  KernelOf(kernel).fixedWidth(data, width, count, codes);
}

}  // namespace checkdigit
