// The command-line driver: one argument in, one result code out, printed as
// one line and returned as the exit status.
#ifndef CHECKDIGIT_CLI_CLI_HPP
#define CHECKDIGIT_CLI_CLI_HPP

#include <cstddef>
#include <cstdint>
#include <span>

namespace cli {

// The result code for anything but exactly one argument. The codes of one
// argument are those of `checkdigit::Result`.
inline constexpr std::int32_t ResultBadArgumentCount = 3;

// The result code for the command-line arguments after the program name:
// `ResultBadArgumentCount` unless there is exactly one (whatever the
// arguments hold), else `checkdigit::Decide` of that argument, trimmed of its
// leading and trailing spaces into the one owned copy a run makes; it throws
// `std::bad_alloc` when memory runs out.
[[nodiscard]] std::int32_t DecideResult(std::span<const char* const> arguments);

// The arguments after the program name in a `main`'s `argc` and `argv`. A
// program can be started with no argument list at all, not even its own
// name; that is no argument either.
[[nodiscard]] constexpr std::span<const char* const> ArgumentsAfterName(
    int argc, const char* const* argv) noexcept {
  if (argc < 1) {
    return {};
  }
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

// The program: writes the result code of `arguments` as its result line with
// a single write to standard output, and ends the process with the same code
// as its exit status. A write that fails or falls short (a full device, a
// closed output, a pipe without a reader, a file-size limit) ends the run
// with status 101, and exhausted memory with status 203, each with the
// runtime's error report on standard output instead of the result.
[[noreturn]] void RunCommandLine(
    std::span<const char* const> arguments) noexcept;

}  // namespace cli

#endif  // CHECKDIGIT_CLI_CLI_HPP
