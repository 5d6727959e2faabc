// What both programs write when the runtime fails: the report, byte for byte.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime_error.hpp"

namespace {

// Addresses are written as eight upper-case hexadecimal digits: shorter ones are filled with
// zeros, and longer ones keep their low 32 bits, so 0xABCDEF0123 becomes CDEF0123.
TEST(FormatRuntimeErrorReport, WritesTheReportByteForByte) {
  const std::array<std::uintptr_t, 2> backtrace{0x401DD7, 0xABCDEF0123};
  EXPECT_EQ(output::FormatRuntimeErrorReport(101, 0x4011a5, backtrace).view(),
            "Runtime error 101 at $004011A5\r\n"
            "  $00401DD7\r\n"
            "  $CDEF0123\r\n"
            "\r\n");
  EXPECT_EQ(output::FormatRuntimeErrorReport(203, 0, {}).view(),
            "Runtime error 203 at $00000000\r\n\r\n");
}

TEST(FormatRuntimeErrorReport, KeepsAtMostTheBacktraceLinesItHasRoomFor) {
  // The depth of 100 has to stay above MaxBacktraceLines, or the cut would go untested. The
  // closing empty line must survive it.
  const std::vector<std::uintptr_t> deep(100, 0xFFFFFFFF);
  const std::string report{
      output::FormatRuntimeErrorReport(203, 0xFFFFFFFF, deep).view()};
  std::string expected = "Runtime error 203 at $FFFFFFFF\r\n";
  for (std::size_t line = 0; line < output::MaxBacktraceLines; ++line) {
    expected += "  $FFFFFFFF\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(report, expected);
}

}  // namespace
