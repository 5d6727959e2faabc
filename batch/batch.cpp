#include "batch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"
#include "output.hpp"
#include "runtime_error.hpp"

namespace batch {
namespace {

using checkdigit::Result;
namespace numtext = checkdigit::numtext;


// The answers, collected into one write per buffer or per read.
class Answers {
 public:
  void Put(Result result) noexcept {
    const output::ResultLine line =
        output::FormatResultLine(static_cast<std::int32_t>(result));
    if (buffer_.size() - size_ < line.size()) {
      Flush();
    }
    std::copy_n(line.view().data(), line.size(), buffer_.data() + size_);
    size_ += line.size();
    seen_[static_cast<std::size_t>(result)] = true;
  }

  void Flush() noexcept {
    if (!output::WriteAll(STDOUT_FILENO, {buffer_.data(), size_})) {
      output::ExitWithRuntimeError(output::RuntimeErrorWriteFailed,
                                   STDOUT_FILENO);
    }
    size_ = 0;
  }

  // 2 if any line was malformed, else 1 if any was invalid, else 0.
  [[nodiscard]] Result Worst() const noexcept {
    return seen_[static_cast<std::size_t>(Result::Malformed)] ? Result::Malformed
           : seen_[static_cast<std::size_t>(Result::Invalid)] ? Result::Invalid
                                                              : Result::Valid;
  }

 private:
  std::array<char, 65536> buffer_{};
  std::size_t size_ = 0;
  std::array<bool, 3> seen_{};  // by result code
};

// One line as far as it has been read. Spaces are counted as they come, and
// only the first ten characters of the trimmed text are kept: a trimmed text
// of ten or more is malformed whatever follows.
struct Line {
  numtext::FixedText<10> kept;
  std::uint64_t spaces = 0;     // since the last other character, not yet kept
  bool carriageReturn = false;  // a CR that may yet turn out to end the line
  bool started = false;         // the line has a byte, so it counts
};

constexpr std::size_t kNumberLength = 9;

void Take(Line& line, char character) noexcept {
  line.started = true;
  if (character == ' ') {
    // Leading spaces are dropped; the others wait to see whether another
    // character follows them.
    if (line.kept.size() > 0) {
      ++line.spaces;
    }
    return;
  }
  for (; line.spaces > 0 && line.kept.size() <= kNumberLength; --line.spaces) {
    line.kept.Append(' ');
  }
  line.spaces = 0;
  line.kept.Append(character);
}

void Finish(Line& line, Answers& answers) noexcept {
  if (line.carriageReturn) {
    line.carriageReturn = false;
    Take(line, '\r');
  }
  if (line.started) {
    answers.Put(line.kept.size() > kNumberLength
                    ? Result::Malformed
                    : checkdigit::Decide(line.kept));
  }
  line = Line{};
}

void Feed(Line& line, std::string_view bytes, Answers& answers) noexcept {
  for (const char character : bytes) {
    if (line.carriageReturn) {
      line.carriageReturn = false;
      if (character == '\n') {
        Finish(line, answers);
        continue;
      }
      Take(line, '\r');
    }
    if (character == '\n') {
      line.started = true;
      Finish(line, answers);
    } else if (character == '\r') {
      line.started = true;
      line.carriageReturn = true;
    } else {
      Take(line, character);
    }
  }
}

void Complain(std::string_view name, int error) noexcept {
  numtext::FixedText<512> message{"checkdigit-batch: "};
  message.Append(name);
  message.Append(": ");
  message.Append(std::strerror(error));
  message.Append("\n");
  static_cast<void>(output::WriteAll(STDERR_FILENO, message));
}

// Answers every line of one input; false when it could not be opened or read.
bool AnswerInput(const char* name, Answers& answers) noexcept {
  const bool standardInput = std::string_view{name} == "-";
  const int descriptor =
      standardInput
          ? STDIN_FILENO
          : ::open(name, O_RDONLY | O_CLOEXEC);  // NOLINT(*-pro-type-vararg)
  if (descriptor < 0) {
    Complain(name, errno);
    return false;
  }
  Line line;
  std::array<char, 65536> chunk{};
  bool readable = true;
  for (;;) {
    // Nothing answered may wait while the caller waits for it.
    answers.Flush();
    const ssize_t got = ::read(descriptor, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      Complain(standardInput ? "standard input" : name, errno);
      readable = false;
      break;
    }
    if (got == 0) {
      Finish(line, answers);
      break;
    }
    Feed(line, {chunk.data(), static_cast<std::size_t>(got)}, answers);
  }
  if (!standardInput) {
    ::close(descriptor);
  }
  return readable;
}

}  // namespace

std::int32_t RunBatch(std::span<const char* const> arguments) {
  // Options end at the first "--"; before it, nothing but "-" may start
  // with '-'.
  for (const std::string_view argument : arguments) {
    if (argument == "--") {
      break;
    }
    if (argument.size() > 1 && argument.front() == '-') {
      static_cast<void>(output::WriteAll(
          STDERR_FILENO, "usage: checkdigit-batch [FILE...]\n"));
      return ExitUsage;
    }
  }

  output::IgnoreWriteSignals();
  Answers answers;
  bool allReadable = true;
  bool anyFile = false;
  bool optionsEnded = false;
  for (const std::string_view argument : arguments) {
    if (argument == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    anyFile = true;
    allReadable = AnswerInput(argument.data(), answers) && allReadable;
  }
  if (!anyFile) {
    allReadable = AnswerInput("-", answers);
  }
  answers.Flush();
  return allReadable ? static_cast<std::int32_t>(answers.Worst())
                     : ExitUnreadableFile;
}

}  // namespace batch
