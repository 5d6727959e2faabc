/*
 * Starts a program in a forked child, feeds its standard input, gathers its output and errors, and
 * returns how it ended. The child wires its descriptors and limits between fork and exec, while
 * the parent runs one poll loop over its ends of three pipes. A descriptor of -1 means closed
 * throughout: CloseIfOpen sets it, poll skips it, and the loop ends once all three are -1. Only
 * then is the child waited for. IsRuntimeErrorReport stands apart and checks the shape of a
 * collected report.
 */
#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace runner {
namespace {

struct Pipe {
  int read = -1;
  int write = -1;
};

Pipe MakePipe() {
  std::array<int, 2> ends{};
  // O_CLOEXEC drops these descriptors at exec, while the copies made by dup2 stay open. Otherwise
  // the child would keep its own write end of the input pipe and never see end of input.
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe2 failed");
  }
  return {ends[0], ends[1]};
}

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) {
    ::close(descriptor);
    descriptor = -1;
  }
}

}  // namespace

bool IsRuntimeErrorReport(const std::string& text, int errorNumber) {
  // Read by hand: GCC 12 warns falsely inside std::regex in sanitizer builds.
  const auto takeAddressLine = [](std::string_view& rest,
                                  std::string_view lead) {
    constexpr std::size_t kDigits = 8;
    // The size is checked first so that the substr and remove_prefix calls below stay inside the
    // text; the 2 is for the CR and LF.
    if (!rest.starts_with(lead) || rest.size() < lead.size() + kDigits + 2) {
      return false;
    }
    const std::string_view digits = rest.substr(lead.size(), kDigits);
    if (digits.find_first_not_of("0123456789ABCDEF") !=
            std::string_view::npos ||
        rest.substr(lead.size() + kDigits, 2) != "\r\n") {
      return false;
    }
    // The line is taken off only after it has matched in full, so a failed try leaves the rest
    // intact for the final comparison.
    rest.remove_prefix(lead.size() + kDigits + 2);
    return true;
  };
  std::string_view rest = text;
  const std::string first =
      "Runtime error " + std::to_string(errorNumber) + " at $";
  if (!takeAddressLine(rest, first)) {
    return false;
  }
  while (takeAddressLine(rest, "  $")) {
  }
  return rest == "\r\n";
}

RunResult RunProgram(const std::string& path,
                     const std::vector<std::string>& argv,
                     const RunOptions& options) {
  // Built before the fork because allocating memory is not async-signal-safe. The pointers borrow
  // the strings of argv, which execv does not modify.
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  for (const std::string& argument : argv) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);

  Pipe in = MakePipe();
  Pipe out = MakePipe();
  Pipe err = MakePipe();
  // Closed before the fork so that neither process holds a read end; a write by the child then
  // raises SIGPIPE or fails with EPIPE.
  if (options.output == Output::kReaderGone) {
    CloseIfOpen(out.read);
  }

  const pid_t child = ::fork();
  if (child < 0) {
    throw std::runtime_error("fork failed");
  }
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    ::dup2(in.read, STDIN_FILENO);
    switch (options.output) {
      case Output::kPipe:
      case Output::kReaderGone:
        ::dup2(out.write, STDOUT_FILENO);
        break;
      case Output::kSlowNonBlockingPipe:
        ::dup2(out.write, STDOUT_FILENO);
        ::fcntl(STDOUT_FILENO, F_SETFL, O_NONBLOCK);
        break;
      case Output::kAppendToFile: {
        const int file =
            ::open(options.outputFile.c_str(), O_WRONLY | O_APPEND);
        ::dup2(file, STDOUT_FILENO);
        break;
      }
      case Output::kFullDevice: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, STDOUT_FILENO);
        break;
      }
      // With descriptor 1 closed or sent elsewhere, the child's last write end of the output pipe
      // goes at exec, so the parent reads end of file and `out` stays empty.
      case Output::kClosed:
        ::close(STDOUT_FILENO);
        break;
      case Output::kOverFileSizeLimit: {
        // Writing past the limit raises SIGXFSZ, or fails with EFBIG.
        const int file = ::open("/tmp", O_TMPFILE | O_WRONLY, 0600);
        ::dup2(file, STDOUT_FILENO);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        break;
      }
    }
    if (options.nonBlockingInput) {
      ::fcntl(STDIN_FILENO, F_SETFL, O_NONBLOCK);
    }
    ::dup2(err.write, STDERR_FILENO);
    // An ignored signal stays ignored across exec, so the default is restored in case the test
    // process ignores SIGPIPE.
    static_cast<void>(std::signal(SIGPIPE, SIG_DFL));
    if (options.addressSpaceLimit) {
      const rlimit limit{*options.addressSpaceLimit,
                         *options.addressSpaceLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    if (options.stackLimit) {
      const rlimit limit{*options.stackLimit, *options.stackLimit};
      ::setrlimit(RLIMIT_STACK, &limit);
    }
    ::execv(path.c_str(), arguments.data());
    ::_exit(127);
  }

  // The parent must drop the child's ends: while it held a write end, the reads below would never
  // reach end of file and the loop would not finish.
  CloseIfOpen(in.read);
  CloseIfOpen(out.write);
  CloseIfOpen(err.write);

  // Feed standard input and drain both outputs together, so that no side
  // waits on a full pipe.
  RunResult result;
  std::string_view pending = options.input;
  const bool conversation = !options.turns.empty();
  std::size_t nextTurn = 0;
  bool awaitingAnswer = false;
  std::size_t answerAfter = 0;  // the output's size at the last turn
  // Asks for a new piece only once the last is fully written, so the bytes behind a piece must
  // stay valid until the next call.
  const auto nextPiece = [&] {
    if (pending.empty() && options.inputPieces) {
      pending = options.inputPieces();
    }
    return !pending.empty();
  };
  // The next turn of a conversation once the last one is answered; false
  // when there is none left.
  const auto nextTurnIfAnswered = [&] {
    // Any output beyond the size noted when the turn was queued counts as its answer.
    if (awaitingAnswer && result.out.size() > answerAfter) {
      awaitingAnswer = false;
      ++result.turnsAnswered;
    }
    if (awaitingAnswer) {
      return true;  // still waiting
    }
    if (nextTurn == options.turns.size()) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{100});
    pending = options.turns.at(nextTurn++);
    awaitingAnswer = true;
    answerAfter = result.out.size();
    return true;
  };
  // Non-blocking, so that a large write returns after a part instead of stalling the parent while
  // the child waits for its own output to be read.
  if (conversation || nextPiece()) {
    ::fcntl(in.write, F_SETFL, O_NONBLOCK);
  } else {
    CloseIfOpen(in.write);
  }
  // A child may exit without reading its input; the write then fails with EPIPE instead of killing
  // the test process. Set after the fork, so the child is unaffected.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  while (in.write >= 0 || out.read >= 0 || err.read >= 0) {
    if (conversation && in.write >= 0 && pending.empty() &&
        !nextTurnIfAnswered()) {
      CloseIfOpen(in.write);
    }
    // The input end is watched only when there is something to send; a pipe with room is always
    // ready, and the loop would spin while waiting for an answer.
    const bool feeding = in.write >= 0 && !pending.empty();
    std::array<pollfd, 3> watched{{{feeding ? in.write : -1, POLLOUT, 0},
                                   {out.read, POLLIN, 0},
                                   {err.read, POLLIN, 0}}};
    constexpr int kAnswerWithinMilliseconds = 10000;
    const int waited = ::poll(watched.data(), watched.size(),
                              awaitingAnswer ? kAnswerWithinMilliseconds : -1);
    if (waited < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw std::runtime_error("poll failed");
    }
    if (waited == 0) {
      CloseIfOpen(in.write);  // no answer came: the conversation is over
      awaitingAnswer = false;
      continue;
    }
    if (watched[0].revents != 0) {
      const ssize_t written = ::write(in.write, pending.data(), pending.size());
      if (written > 0) {
        pending.remove_prefix(static_cast<std::size_t>(written));
      }
      // A conversation keeps its input open between turns, so only a failed write closes it here.
      // After EAGAIN the unsent bytes remain pending and are tried again.
      if ((written < 0 && errno != EAGAIN) || (!conversation && !nextPiece())) {
        CloseIfOpen(in.write);  // all fed, or the child stopped reading
      }
    }
    const auto drain = [](pollfd& watch, int& descriptor, std::string& into,
                          std::size_t most) {
      // The read ends are blocking, so reading without an event could hang. A hang-up is an event
      // too: the remaining bytes are read first, then a read of 0 closes the end.
      if (watch.revents == 0) {
        return;
      }
      std::array<char, 65536> buffer{};
      const ssize_t got = ::read(descriptor, buffer.data(), most);
      if (got <= 0) {
        CloseIfOpen(descriptor);
      } else {
        into.append(buffer.data(), static_cast<std::size_t>(got));
      }
    };
    if (options.output == Output::kSlowNonBlockingPipe &&
        watched[1].revents != 0) {
      constexpr std::size_t kSlowPiece = 4096;
      std::this_thread::sleep_for(std::chrono::milliseconds{1});
      drain(watched[1], out.read, result.out, kSlowPiece);
    } else {
      drain(watched[1], out.read, result.out, std::size_t{65536});
    }
    drain(watched[2], err.read, result.err, std::size_t{65536});
  }
  static_cast<void>(std::signal(SIGPIPE, previous));

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace runner
