#include "cli.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime_error.hpp"

namespace {

TEST(IsWellFormedNumber, NineCharactersOfIntegerText) {
  const struct {
    std::string_view text;
    bool wellFormed;
  } cases[] = {
      {"123456788", true},   {"000000000", true},  {"+12345677", true},
      {"-12345677", true},   {"$FFFFFFFF", true},  {"x1234567F", true},
      {"\t12345678", true},  {"0x1234567", true},  {"12345678", false},
      {"1234567890", false}, {"1234 5678", false}, {"00000000x", false},
      {"%12345678", false},  {"&12345678", false}, {"12345678\t", false},
      {"123456 78", false},  {"$12345678", true},  {"2147483648", false},
      {"-        ", false},  {"", false},
  };
  for (const auto& [text, wellFormed] : cases) {
    EXPECT_EQ(cli::IsWellFormedNumber(text), wellFormed)
        << "text \"" << text << "\"";
  }
}

std::int32_t Decide(std::vector<const char*> arguments) {
  return cli::DecideResult(arguments);
}

TEST(DecideResult, CountsTheArgumentsFirst) {
  EXPECT_EQ(Decide({}), cli::ResultBadArgumentCount);
  EXPECT_EQ(Decide({"123456788", "123456788"}), cli::ResultBadArgumentCount);
  EXPECT_EQ(Decide({"", ""}), cli::ResultBadArgumentCount);
  EXPECT_EQ(Decide({"1", "2", "3"}), cli::ResultBadArgumentCount);
}

TEST(DecideResult, AnswersOneArgument) {
  const struct {
    const char* argument;
    std::int32_t result;
  } cases[] = {
      {"123456788", cli::ResultValid},
      {"123456789", cli::ResultInvalid},
      {"  123456788  ", cli::ResultValid},
      {"\t123456788\t", cli::ResultMalformed},
      {"", cli::ResultMalformed},
      {"     ", cli::ResultMalformed},
      {"12345678", cli::ResultMalformed},
      {"1234567890", cli::ResultMalformed},
      {"1234 5678", cli::ResultMalformed},
      {"00000000x", cli::ResultMalformed},
      {"%12345678", cli::ResultMalformed},
      {"&12345678", cli::ResultMalformed},
      {"000000000", cli::ResultValid},
      {"+12345677", cli::ResultValid},
      {"-12345677", cli::ResultValid},
      {"+12345678", cli::ResultInvalid},
      {"$FFFFFFFF", cli::ResultInvalid},
      {"900000005", cli::ResultValid},
      {" 905180000", cli::ResultValid},
      {"905180018", cli::ResultInvalid},
  };
  for (const auto& [argument, result] : cases) {
    EXPECT_EQ(Decide({argument}), result) << "argument \"" << argument << "\"";
  }
}

TEST(FormatRuntimeErrorReport, WritesTheReportByteForByte) {
  const std::array<std::uintptr_t, 2> backtrace{0x401DD7, 0xABCDEF0123};
  EXPECT_EQ(cli::FormatRuntimeErrorReport(101, 0x4011a5, backtrace).view(),
            "Runtime error 101 at $004011A5\r\n"
            "  $00401DD7\r\n"
            "  $CDEF0123\r\n"
            "\r\n");
  EXPECT_EQ(cli::FormatRuntimeErrorReport(203, 0, {}).view(),
            "Runtime error 203 at $00000000\r\n\r\n");
}

TEST(FormatRuntimeErrorReport, KeepsAtMostTheBacktraceLinesItHasRoomFor) {
  const std::vector<std::uintptr_t> deep(100, 0xFFFFFFFF);
  const std::string report{
      cli::FormatRuntimeErrorReport(203, 0xFFFFFFFF, deep).view()};
  std::string expected = "Runtime error 203 at $FFFFFFFF\r\n";
  for (std::size_t line = 0; line < cli::MaxBacktraceLines; ++line) {
    expected += "  $FFFFFFFF\r\n";
  }
  expected += "\r\n";
  EXPECT_EQ(report, expected);
}

}  // namespace
