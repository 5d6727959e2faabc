// The command-line driver: one argument in, one result code out, printed as
// one line and returned as the exit status.
#ifndef CHECKDIGIT_CLI_CLI_HPP
#define CHECKDIGIT_CLI_CLI_HPP

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "checkdigit/numtext.hpp"

namespace cli {

// The result codes, printed and returned alike.
inline constexpr std::int32_t ResultValid = 0;    // check digit accepted
inline constexpr std::int32_t ResultInvalid = 1;  // check digit wrong
inline constexpr std::int32_t ResultMalformed =
    2;  // not a nine-character number
inline constexpr std::int32_t ResultBadArgumentCount = 3;  // not one argument

// True exactly when `text` is nine characters long and integer text as
// `numtext::ParseInt` reads it. The length is tested first, so a text of any
// other length is never parsed. Well formed is wider than nine decimal
// digits: a sign, a base prefix, hexadecimal letters after a hexadecimal
// prefix, leading zeros and a leading tab all pass.
[[nodiscard]] bool IsWellFormedNumber(std::string_view text) noexcept;

// The result code for a number text that has already been trimmed of spaces:
// `ResultMalformed` when it is empty or not well formed, else what
// `checkdigit::ValidateNumber` says (`ResultValid` or `ResultInvalid`).
[[nodiscard]] std::int32_t DecideNumber(std::string_view numberText) noexcept;

// The result code for the command-line arguments after the program name:
// `ResultBadArgumentCount` unless there is exactly one (whatever the
// arguments hold), else `DecideNumber` of the argument trimmed of its leading
// and trailing spaces. The trimmed copy is the one allocation of a run; it
// throws `std::bad_alloc` when memory runs out.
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

// A result code as the line it is printed as: the digit, then CR LF.
using ResultLine = numtext::FixedText<3>;
[[nodiscard]] constexpr ResultLine FormatResultLine(
    std::int32_t result) noexcept {
  ResultLine line{numtext::IntToDecimal(result)};
  line.Append("\r\n");
  return line;
}

// The program: writes the result code of `arguments` as its result line with
// a single write to standard output, and ends the
// process with the same code as its exit status. A write that fails or falls
// short (a full device, a closed output, a pipe without a reader) ends the
// run with status 101, and exhausted memory with status 203, each with the
// runtime's error report on standard output instead of the result.
[[noreturn]] void RunCommandLine(
    std::span<const char* const> arguments) noexcept;

}  // namespace cli

#endif  // CHECKDIGIT_CLI_CLI_HPP
