// ParseInt over arbitrary bytes: it never fails a sanitizer, reports an
// error position of 0 or 1 to 256 with the value 0 on failure, and every
// value it reads comes back through its decimal text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "checkdigit/numtext.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text{reinterpret_cast<const char*>(data), size};
  const numtext::ParseResult result = numtext::ParseInt(text);
  if (result.errorPosition < 0 || result.errorPosition > 256) {
    std::abort();
  }
  if (result.errorPosition != 0 && result.value != 0) {
    std::abort();
  }
  if (result.errorPosition == 0 && numtext::ParseIntOr(numtext::IntToDecimal(
                                       result.value)) != result.value) {
    std::abort();
  }
  return 0;
}
