/*
 * Checks the result code for argument lists: any count but one gives the bad-count code, and one
 * gives its table case's result.
 */
#include "cli.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cases.hpp"

namespace {

std::int32_t Decide(std::vector<const char*> arguments) {
  return cli::DecideResult(arguments);
}

TEST(DecideResult, CountsTheArgumentsFirst) {
  EXPECT_EQ(Decide({}), cli::ResultBadArgumentCount);
  EXPECT_EQ(Decide({"123456788", "123456788"}), cli::ResultBadArgumentCount);
  // Two empty strings still count as two arguments.
  EXPECT_EQ(Decide({"", ""}), cli::ResultBadArgumentCount);
  EXPECT_EQ(Decide({"1", "2", "3"}), cli::ResultBadArgumentCount);
}

TEST(DecideResult, AnswersOneArgumentAsTheLibraryDecidesIt) {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    // Holds the characters that `c_str()` points to until the call returns.
    const std::string owned{argument};
    EXPECT_EQ(Decide({owned.c_str()}), static_cast<std::int32_t>(result))
        << "argument \"" << owned << "\"";
  }
}

}  // namespace
