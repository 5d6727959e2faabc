// ParseInt over arbitrary bytes: it never fails a sanitizer, reports an
// error position of 0 or 1 to 256 with the value 0 on failure, and every
// value it reads comes back through its decimal text. On the texts that
// std::from_chars also reads, [-+]?[0-9]+ in base 10 and $[0-9A-Fa-f]+ in
// base 16, both must agree on success and value.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "checkdigit/numtext.hpp"

namespace {

namespace numtext = checkdigit::numtext;

bool AllOf(std::string_view text, std::string_view allowed) {
  return !text.empty() &&
         text.find_first_not_of(allowed) == std::string_view::npos;
}

// What std::from_chars reads the whole of `digits` as, in `base`.
template <typename Integer>
bool FromChars(std::string_view digits, int base, Integer& value) {
  const auto [end, error] = std::from_chars(
      digits.data(), digits.data() + digits.size(), value, base);
  return error == std::errc{} && end == digits.data() + digits.size();
}

// Checks `result` against std::from_chars where that reads the same text.
void CompareWithFromChars(std::string_view text,
                          const numtext::ParseResult& result) {
  if (text.size() > 255) {
    return;
  }
  bool read = false;
  std::int32_t value = 0;
  if (!text.empty() && text.front() == '$' &&
      AllOf(text.substr(1), "0123456789abcdefABCDEF")) {
    std::uint32_t bits = 0;
    read = FromChars(text.substr(1), 16, bits);
    value = static_cast<std::int32_t>(bits);
  } else {
    // One sign at most. from_chars takes a '-' but no '+'.
    const bool signed_text =
        !text.empty() && (text.front() == '+' || text.front() == '-');
    if (!AllOf(signed_text ? text.substr(1) : text, "0123456789")) {
      return;
    }
    read = FromChars(text.front() == '+' ? text.substr(1) : text, 10, value);
  }
  if (read != (result.errorPosition == 0) || (read && value != result.value)) {
    std::abort();
  }
}

}  // namespace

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
  CompareWithFromChars(text, result);
  return 0;
}
