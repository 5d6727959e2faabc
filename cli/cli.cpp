#include "cli.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"
#include "runtime_error.hpp"

namespace cli {

bool IsWellFormedNumber(std::string_view text) noexcept {
  constexpr std::size_t kNumberLength = 9;
  return text.size() == kNumberLength &&
         numtext::ParseInt(text).errorPosition == 0;
}

std::int32_t DecideNumber(std::string_view numberText) noexcept {
  if (numberText.empty() || !IsWellFormedNumber(numberText)) {
    return ResultMalformed;
  }
  return checkdigit::ValidateNumber(numberText);
}

std::int32_t DecideResult(std::span<const char* const> arguments) {
  if (arguments.size() != 1) {
    return ResultBadArgumentCount;
  }
  const std::string numberText = numtext::TrimSpaces(arguments.front());
  return DecideNumber(numberText);
}

void RunCommandLine(std::span<const char* const> arguments) noexcept {
  std::int32_t result = ResultBadArgumentCount;
  try {
    result = DecideResult(arguments);
  } catch (const std::bad_alloc&) {
    ExitWithRuntimeError(RuntimeErrorOutOfMemory);
  }

  const ResultLine line = FormatResultLine(result);
  // A reader that has gone must show as a failed write, not kill the run.
  // For a valid signal number this cannot fail.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  const ssize_t written =
      ::write(STDOUT_FILENO, line.view().data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    ExitWithRuntimeError(RuntimeErrorWriteFailed);
  }
  std::exit(result);
}

}  // namespace cli
