// The batch companion: answers every line of a stream the way the checkdigit
// program answers one argument, in one process and in constant memory.
#ifndef CHECKDIGIT_BATCH_BATCH_HPP
#define CHECKDIGIT_BATCH_BATCH_HPP

#include <cstdint>
#include <span>

namespace batch {

// Exit statuses besides the result codes 0, 1 and 2.
inline constexpr std::int32_t ExitUsage = 3;             // an unknown option
inline constexpr std::int32_t ExitUnreadableFile = 100;  // a file failed

// The program. `arguments` (after the program name) name the files to read
// in order; none, or "-", stands for standard input, and after "--" every
// argument is a file. Any other argument that starts with '-' is an unknown
// option: a usage line on standard error and status 3.
//
// Input is split into lines at LF; a CR right before the LF belongs to the
// line end, a last line without LF still counts, and a NUL byte is an
// ordinary character. Each line is answered as `checkdigit::Decide` answers it: one line "0", "1" or "2" and CR LF per input line, in
// order. No line is held whole, so lines of any length run in constant
// memory. Answers are buffered, but all of them are written before the next
// read, so a caller that writes one line and waits for its answer gets it.
//
// Returns the exit status: 2 when some line was malformed, else 1 when some
// line was invalid, else 0 (no lines included); 100 instead when a file could
// not be opened or read, which is reported on standard error while the
// remaining files are still read (a line cut short by a read error is not
// answered). An answer that cannot be written ends the run with status 101,
// and exhausted memory with 203, each with the runtime's error report.
[[nodiscard]] std::int32_t RunBatch(std::span<const char* const> arguments);

}  // namespace batch

#endif  // CHECKDIGIT_BATCH_BATCH_HPP
