// The checkdigit program judged from outside: exact bytes on standard output,
// nothing on standard error, and the exit status.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "cases.hpp"
#include "run_program.hpp"

namespace {

using runner::IsRuntimeErrorReport;
using runner::Output;
using runner::RunOptions;
using runner::RunProgram;
using runner::RunResult;

const std::string kProgram = CHECKDIGIT_PROGRAM;

RunResult RunChecker(const std::vector<std::string>& arguments,
                     const RunOptions& options = {}) {
  std::vector<std::string> argv{kProgram};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(kProgram, argv, options);
}

TEST(Program, PrintsTheResultCodeAndExitsWithIt) {
  const auto expectAnswer = [](const std::vector<std::string>& arguments,
                               int code) {
    const RunResult result = RunChecker(arguments);
    EXPECT_EQ(result.out, std::to_string(code) + "\r\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, code);
  };
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{
           {}, {"123456788", "123456788"}, {"", ""}, {"1", "2", "3"}}) {
    SCOPED_TRACE(arguments.size());
    expectAnswer(arguments, 3);
  }
  for (const auto& [argument, answer, sentence] : testkit::kArgumentCases) {
    SCOPED_TRACE(argument);
    expectAnswer({std::string{argument}}, static_cast<int>(answer));
  }
}

TEST(Program, WritesExactlyThreeBytes) {
  EXPECT_EQ(RunChecker({"123456788"}).out, std::string("\x30\x0d\x0a"));
}

TEST(Program, StartedWithoutAnyArgumentListHasNoArgument) {
  const RunResult result = RunProgram(kProgram, {});
  EXPECT_EQ(result.out, "3\r\n");
  EXPECT_EQ(result.exitStatus, 3);
}

TEST(Program, TrimsALongArgumentInOneCopy) {
  const std::string digits(100000, '7');
  EXPECT_EQ(RunChecker({digits}).out, "2\r\n");
  const std::string spaces(60000, ' ');
  EXPECT_EQ(RunChecker({spaces + "123456788" + spaces}).out, "0\r\n");
}

void ExpectEndsWith101(const Output output) {
  RunOptions options;
  options.output = output;
  const RunResult result = RunChecker({"123456788"}, options);
  EXPECT_EQ(result.signal, 0)
      << "must not die by a signal such as SIGPIPE or SIGXFSZ";
  EXPECT_EQ(result.exitStatus, 101);
  EXPECT_EQ(result.err, "");
}

TEST(Program, EndsWith101WhenTheResultCannotBeWritten) {
  for (const Output output :
       {Output::kFullDevice, Output::kClosed, Output::kReaderGone}) {
    SCOPED_TRACE(static_cast<int>(output));
    ExpectEndsWith101(output);
  }
}

// Apart from the others: the coverage build leaves it out, since the
// profile runtime writes its counts at exit under the same limit.
TEST(Program, EndsWith101OverTheFileSizeLimit) {
  ExpectEndsWith101(Output::kOverFileSizeLimit);
}

// Under an address-space limit, the trimmed copy of a long argument is the
// allocation that fails. The limit that leaves room to start but not for the
// copy depends on the binary, so it is searched for: first the lowest limit
// at which the run succeeds, then below it the runs that fail for memory.
TEST(Program, EndsWith203AndAReportWhenMemoryRunsOut) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
#endif
  const std::string argument = " " + std::string(120000, '1') + " ";
  const auto runUnder = [&](rlim_t limit) {
    RunOptions options;
    options.addressSpaceLimit = limit;
    return RunChecker({argument}, options);
  };
  constexpr rlim_t kPage = 4096;
  rlim_t failing = 0;
  rlim_t passing = rlim_t{256} << 20;
  ASSERT_EQ(runUnder(passing).out, "2\r\n");
  while (passing - failing > kPage) {
    const rlim_t middle = (failing + passing) / 2 / kPage * kPage;
    (runUnder(middle).out == "2\r\n" ? passing : failing) = middle;
  }

  int reports = 0;
  for (rlim_t limit = passing - kPage; limit + 64 * kPage > passing;
       limit -= kPage) {
    const RunResult result = runUnder(limit);
    if (result.exitStatus != 203) {
      break;
    }
    ++reports;
    EXPECT_TRUE(IsRuntimeErrorReport(result.out, 203)) << result.out;
    EXPECT_EQ(result.err, "");
  }
  EXPECT_GT(reports, 0) << "no limit between start-up and the copy found";
}

}  // namespace
