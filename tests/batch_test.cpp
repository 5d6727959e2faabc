// checkdigit-batch judged from outside: each line must be answered exactly
// as checkdigit answers it as its argument.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "argument_cases.hpp"
#include "run_program.hpp"

namespace {

using testsupport::Output;
using testsupport::RunOptions;
using testsupport::RunProgram;
using testsupport::RunResult;

const std::string kBatch = CHECKDIGIT_BATCH_PROGRAM;

RunResult Batch(const std::vector<std::string>& arguments,
                const RunOptions& options) {
  std::vector<std::string> argv{kBatch};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(kBatch, argv, options);
}

RunResult BatchOf(const std::string& input) {
  RunOptions options;
  options.input = input;
  return Batch({}, options);
}

TEST(Batch, AnswersEachLineAsCheckdigitAnswersItsArgument) {
  std::string expected;
  std::string byLineFeed;
  std::string byCarriageReturn;
  for (const auto& [argument, result] : testsupport::kArgumentCases) {
    expected += std::to_string(static_cast<int>(result)) + "\r\n";
    byLineFeed += std::string{argument} + "\n";
    byCarriageReturn += (byCarriageReturn.empty() ? "" : "\r\n");
    byCarriageReturn += argument;
  }
  // The same lines ended by LF, and by CR LF with no line end after the last.
  for (const std::string& input : {byLineFeed, byCarriageReturn}) {
    const RunResult result = BatchOf(input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
}

TEST(Batch, SplitsLinesAtLineFeedsOnly) {
  const struct {
    std::string input;
    std::string out;
  } cases[] = {
      {"", ""},
      {"\n", "2\r\n"},
      {"\r\n", "2\r\n"},
      {"123456788", "0\r\n"},
      {"12345678\r8\n", "2\r\n"},  // a CR before another byte is a character
      {"\r123456788\n", "2\r\n"},
      {"123456788\n\n", "0\r\n2\r\n"},
      {"12345678\r\n8\n", "2\r\n2\r\n"},
      {std::string{"12345678\0\n", 10}, "2\r\n"},  // NUL is a character
      {std::string{"\0", 1}, "2\r\n"},
  };
  for (const auto& [input, out] : cases) {
    EXPECT_EQ(BatchOf(input).out, out) << "input of " << input.size();
  }
}

TEST(Batch, ExitsWithTheWorstResult) {
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"", 0},
      {"123456788\n000000000\n", 0},
      {"123456788\n123456789\n", 1},
      {"123456789\nnot a number\n123456788\n", 2},
  };
  for (const auto& [input, status] : cases) {
    EXPECT_EQ(BatchOf(input).exitStatus, status) << input;
  }
}

TEST(Batch, RefusesUnknownOptionsWithUsage) {
  for (const std::string option : {"-x", "--help", "--verbose"}) {
    const RunResult result = Batch({option}, {});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "usage: checkdigit-batch [FILE...]\n");
  }
}

class BatchFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + "checkdigit-batch-" + name;
    std::ofstream{path, std::ios::binary} << content;
    written_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& path : written_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }

 private:
  std::vector<std::string> written_;
};

TEST_F(BatchFiles, ReadsFilesInOrderAndDashAsStandardInput) {
  const std::string first = Write("first", "123456788\n123456789");
  const std::string second = Write("second", "12345678\n");
  RunOptions options;
  options.input = "000000000\n";
  const RunResult result = Batch({first, "-", second}, options);
  EXPECT_EQ(result.out, "0\r\n1\r\n0\r\n2\r\n");
  EXPECT_EQ(result.exitStatus, 2);

  const std::string dashed = Write("-x", "123456788\n");
  EXPECT_EQ(Batch({"--", dashed}, {}).out, "0\r\n");
}

TEST_F(BatchFiles, ReportsAFileItCannotReadAndGoesOn) {
  const std::string good = Write("good", "123456788\n");
  const std::string missing = ::testing::TempDir() + "checkdigit-batch-none";
  const RunResult result = Batch({good, missing, good}, {});
  EXPECT_EQ(result.out, "0\r\n0\r\n");
  EXPECT_EQ(result.err,
            "checkdigit-batch: " + missing + ": No such file or directory\n");
  EXPECT_EQ(result.exitStatus, 100);
}

TEST(Batch, EndsWith101WhenAnAnswerCannotBeWritten) {
  for (const Output output : {Output::kFullDevice, Output::kClosed,
                              Output::kReaderGone, Output::kOverFileSizeLimit}) {
    SCOPED_TRACE(static_cast<int>(output));
    RunOptions options;
    options.output = output;
    options.input = "123456788\n";
    const RunResult result = Batch({}, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 101);
    EXPECT_EQ(result.err, "");
  }
}

// A gibibyte of one character in pieces, then `tail`.
RunOptions GibibyteOf(char fill, const std::string& head,
                      const std::string& tail) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  RunOptions options;
  options.addressSpaceLimit = rlim_t{64} << 20;
  options.input = head;
  options.inputPieces = [piece = std::string(kPiece, fill), tail,
                         left = std::size_t{1025}]() mutable {
    if (left == 0) {
      return std::string_view{};
    }
    --left;
    return left > 0 ? std::string_view{piece} : std::string_view{tail};
  };
  return options;
}

TEST(Batch, AnswersLinesOfAnyLengthInConstantMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
#endif
  const RunResult digits = Batch({}, GibibyteOf('7', "", "\n123456788\n"));
  EXPECT_EQ(digits.out, "2\r\n0\r\n");
  const RunResult spaces =
      Batch({}, GibibyteOf(' ', std::string(1000, ' ') + "123456788", "\n"));
  EXPECT_EQ(spaces.out, "0\r\n");
  EXPECT_EQ(spaces.exitStatus, 0);
}

// Reads what the child has written within a few seconds; empty if nothing.
std::string ReadWithin(int descriptor, std::size_t size) {
  std::string got;
  while (got.size() < size) {
    pollfd watch{descriptor, POLLIN, 0};
    if (::poll(&watch, 1, 10000) <= 0) {
      break;
    }
    std::array<char, 64> buffer{};
    const ssize_t count = ::read(descriptor, buffer.data(), size - got.size());
    if (count <= 0) {
      break;
    }
    got.append(buffer.data(), static_cast<std::size_t>(count));
  }
  return got;
}

TEST(Batch, AnswersEachLineBeforeWaitingForTheNext) {
  std::array<int, 2> toChild{};
  std::array<int, 2> fromChild{};
  ASSERT_EQ(::pipe(toChild.data()), 0);
  ASSERT_EQ(::pipe(fromChild.data()), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(toChild[0], STDIN_FILENO);
    ::dup2(fromChild[1], STDOUT_FILENO);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    ::execl(kBatch.c_str(), kBatch.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  for (const auto& [line, answer] : {std::pair{"123456788\n", "0\r\n"},
                                     std::pair{"123456789\r\n", "1\r\n"}}) {
    ASSERT_EQ(::write(toChild[1], line, std::string_view{line}.size()),
              static_cast<ssize_t>(std::string_view{line}.size()));
    EXPECT_EQ(ReadWithin(fromChild[0], 3), answer);
  }
  ::close(toChild[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(fromChild[0]);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
