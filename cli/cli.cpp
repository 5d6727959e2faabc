#include "cli.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <string>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"
#include "output.hpp"
#include "runtime_error.hpp"

namespace cli {

std::int32_t DecideResult(std::span<const char* const> arguments) {
  if (arguments.size() != 1) {
    return ResultBadArgumentCount;
  }
  // The trimmed number is the one value a run keeps; `Decide` finds nothing
  // more to trim in it.
  const std::string numberText =
      checkdigit::numtext::TrimSpaces(arguments.front());
  return static_cast<std::int32_t>(checkdigit::Decide(numberText));
}

void RunCommandLine(std::span<const char* const> arguments) noexcept {
  std::int32_t result = ResultBadArgumentCount;
  try {
    result = DecideResult(arguments);
  } catch (const std::bad_alloc&) {
    output::ExitWithRuntimeError(output::RuntimeErrorOutOfMemory,
                                 STDOUT_FILENO);
  }

  const output::ResultLine line = output::FormatResultLine(result);
  output::IgnoreWriteSignals();
  // One write: a short one is a failure, not something to finish.
  const ssize_t written =
      ::write(STDOUT_FILENO, line.view().data(), line.size());
  if (written != static_cast<ssize_t>(line.size())) {
    output::ExitWithRuntimeError(output::RuntimeErrorWriteFailed,
                                 STDOUT_FILENO);
  }
  std::exit(result);
}

}  // namespace cli
