// What the checkdigit programs write, and what becomes of a write that fails.
#ifndef CHECKDIGIT_OUTPUT_OUTPUT_HPP
#define CHECKDIGIT_OUTPUT_OUTPUT_HPP

#include <cstdint>
#include <string_view>

#include "checkdigit/numtext.hpp"

namespace output {

// How a result line ends.
inline constexpr std::string_view ResultLineEnd = "\r\n";

// A result code as the line it is printed as: the digit, then CR LF.
using ResultLine = checkdigit::numtext::FixedText<3>;
[[nodiscard]] constexpr ResultLine FormatResultLine(
    std::int32_t result) noexcept {
  ResultLine line{checkdigit::numtext::IntToDecimal(result)};
  line.Append(ResultLineEnd);
  return line;
}

// Makes every failed write show as a failed write(2) instead of a signal
// that ends the process: a pipe whose reader has gone (SIGPIPE, then EPIPE)
// and a file-size limit (SIGXFSZ, then EFBIG), like a full disk.
void IgnoreWriteSignals() noexcept;

// Writes `text` to `descriptor` whole, retrying short and interrupted
// writes and waiting while a non-blocking descriptor is full; false, with
// errno set, when some of it could not be written.
[[nodiscard]] bool WriteAll(int descriptor, std::string_view text) noexcept;

}  // namespace output

#endif  // CHECKDIGIT_OUTPUT_OUTPUT_HPP
