// Runs a built program as a child process and collects what it did, for the
// tests that judge the program by its bytes and exit status.
#ifndef CHECKDIGIT_TESTS_RUN_PROGRAM_HPP
#define CHECKDIGIT_TESTS_RUN_PROGRAM_HPP

#include <sys/resource.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner {

// Where the child's standard output goes.
enum class Output {
  kPipe,        // collected into `RunResult::out`
  kFullDevice,  // /dev/full: every write fails with ENOSPC
  kClosed,      // no descriptor 1 at all
  kReaderGone,  // a pipe whose read end is closed before the child starts
  kOverFileSizeLimit,  // a new regular file under a file-size limit of 0
  // A non-blocking pipe, read a little at a time and slowly, so that writes
  // find it full (EAGAIN); collected into `RunResult::out`.
  kSlowNonBlockingPipe,
  kAppendToFile,  // `RunOptions::outputFile`, opened to append
};

struct RunOptions {
  Output output = Output::kPipe;
  std::string input;  // standard input, closed after it
  // Standard input in pieces instead, for more than a string should hold:
  // called for the next piece until it returns an empty one.
  std::function<std::string_view()> inputPieces;
  // Standard input as the turns of a conversation instead: each is written
  // a moment after the child has answered the one before (the first a
  // moment after it starts), so that the child has found no input waiting
  // first. A child that gives no answer within ten seconds is sent no more.
  std::vector<std::string> turns;
  bool nonBlockingInput = false;  // the child's standard input is O_NONBLOCK
  std::string outputFile;         // for `Output::kAppendToFile`
  std::optional<rlim_t> addressSpaceLimit;
  std::optional<rlim_t> stackLimit;
};

struct RunResult {
  std::string out;
  std::string err;
  int exitStatus = -1;  // -1 when the child was ended by a signal
  int signal = 0;
  std::size_t turnsAnswered = 0;  // of `RunOptions::turns`
};

// True when `text` is the runtime's error report of `errorNumber`: its first
// line, back-trace lines, and the closing empty line.
bool IsRuntimeErrorReport(const std::string& text, int errorNumber);

// Runs `path` with the argument list `argv` exactly as given, the program
// name included (an empty list starts the program with no argv[0]). The
// child starts with SIGPIPE at its default action.
RunResult RunProgram(const std::string& path,
                     const std::vector<std::string>& argv,
                     const RunOptions& options = {});

}  // namespace runner

#endif  // CHECKDIGIT_TESTS_RUN_PROGRAM_HPP
