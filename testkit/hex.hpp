// Texts as the hexadecimal of their bytes, as the testkit's programs write
// them for the suites of other languages and read them back.
#ifndef CHECKDIGIT_TESTKIT_HEX_HPP
#define CHECKDIGIT_TESTKIT_HEX_HPP

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace testkit {

// Writes the bytes of `bytes` to standard output, two lowercase hexadecimal
// digits each.
inline void PrintHex(std::string_view bytes) {
  for (const char character : bytes) {
    std::printf("%02x", static_cast<unsigned char>(character));
  }
}

// The bytes that `hex`, two hexadecimal digits a byte, stands for.
inline std::string BytesOfHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
    bytes += static_cast<char>(
        std::stoi(std::string{hex.substr(index, 2)}, nullptr, 16));
  }
  return bytes;
}

}  // namespace testkit

#endif  // CHECKDIGIT_TESTKIT_HEX_HPP
