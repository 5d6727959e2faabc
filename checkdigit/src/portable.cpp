// The portable kernel: plain C++, a text at a time, which every target runs
// (baseline x86-64, WebAssembly and every other architecture).
#include <cstddef>
#include <cstdint>

#include "kernel.hpp"

namespace checkdigit::detail {
namespace portable {
namespace {

// Choose in many.cpp dereferences the fastest kernel that runs, so this one answering true
// guarantees there is one.
bool Runs() noexcept { return true; }

// The texts have no separators, so each begins where the lengths before it end; `length` maps an
// index to a byte count.
template <typename Length>
void DecideLaidEndToEnd(const char* texts, std::size_t count,
                        std::int8_t* codes, Length length) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = CodeOfText(texts, length(index));
    texts += length(index);
  }
}

void EndToEnd(const char* texts, const std::size_t* lengths, std::size_t count,
              std::int8_t* codes) noexcept {
  DecideLaidEndToEnd(texts, count, codes, LengthsOf{lengths});
}

// Reads count + 1 offsets, or none when count is 0. Offsets 5, 14, 14 give nine bytes from data +
// 5, then an empty text.
template <typename Offset>
void Offsets(const char* data, const Offset* offsets, std::size_t count,
             std::int8_t* codes) noexcept {
  DecideLaidEndToEnd(FirstOf(data, offsets, count), count, codes,
                     OffsetsOf<Offset>{offsets});
}

}  // namespace
}  // namespace portable

// Initializers follow the member order of KernelCalls. The extern declaration in kernel.hpp gives
// this const object the external linkage many.cpp needs.
const KernelCalls kPortableKernel{Kernel::Portable,
                                  portable::Runs,
                                  DecidePlainLinesOneByOne,
                                  DecideLinesOneByOne,
                                  portable::EndToEnd,
                                  portable::Offsets<std::int32_t>,
                                  portable::Offsets<std::int64_t>,
                                  DecideFixedWidthOneByOne};

}  // namespace checkdigit::detail
