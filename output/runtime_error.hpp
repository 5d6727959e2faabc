// The runtime's error report: how a run ends when the runtime itself fails
// (standard output cannot be written, memory runs out), as opposed to the
// input, which is always answered with a result code.
#ifndef CHECKDIGIT_OUTPUT_RUNTIME_ERROR_HPP
#define CHECKDIGIT_OUTPUT_RUNTIME_ERROR_HPP

#include <cstddef>
#include <cstdint>
#include <span>

#include "checkdigit/numtext.hpp"

namespace output {

// The error numbers, which are also the exit statuses.
inline constexpr std::int32_t RuntimeErrorWriteFailed = 101;
inline constexpr std::int32_t RuntimeErrorOutOfMemory = 203;

// At most this many back-trace lines are reported.
inline constexpr std::size_t MaxBacktraceLines = 16;

// Room for the longest report: the first line, the back-trace lines, the
// closing empty line.
using RuntimeErrorReport = checkdigit::numtext::FixedText<256>;

// The report, every line ending in CR LF:
//   "Runtime error " errorNumber " at $" and `address` as eight upper-case
//   hexadecimal digits; then one line "  $" and eight such digits for each of
//   the first `MaxBacktraceLines` addresses of `backtrace`; then an empty
//   line. Only the low 32 bits of an address are shown.
[[nodiscard]] RuntimeErrorReport FormatRuntimeErrorReport(
    std::int32_t errorNumber, std::uintptr_t address,
    std::span<const std::uintptr_t> backtrace) noexcept;

// Writes the report of `errorNumber` to `descriptor`, whether or not that
// write succeeds, and ends the process with `errorNumber` as its exit status.
// The addresses are code addresses of this executable as its file numbers
// them (the load address taken off), so `addr2line -e PROGRAM ADDRESS` names
// the function and line: `address` is the return address of this call, the
// back-trace the return addresses of the calls that led to it, innermost
// first.
[[noreturn]] void ExitWithRuntimeError(std::int32_t errorNumber,
                                       int descriptor) noexcept;

}  // namespace output

#endif  // CHECKDIGIT_OUTPUT_RUNTIME_ERROR_HPP
