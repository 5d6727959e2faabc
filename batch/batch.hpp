// checkdigit-batch: answers every line of its files, or of standard input,
// the way the checkdigit program answers one argument, in one process.
#ifndef CHECKDIGIT_BATCH_BATCH_HPP
#define CHECKDIGIT_BATCH_BATCH_HPP

#include "checkdigit/many.hpp"

namespace batch {

// The program, `argc` and `argv` as `main` has them (see `ParseCommandLine`
// for the options, and checkdigit-batch(1)). Its exit statuses are those of
// lines/statuses.hpp.
//
// Each input is read in large blocks and split by `LineReader`; each input's
// last line ends at the end of that input. Answers are buffered, but all of
// them are written before the next read that may wait, so a caller that
// writes one line and waits for its answer gets it.
//
// Returns the exit status: the worst result of the lines answered (2 when
// some line was malformed, else 1 when some was invalid, else 0; with
// --complete, 2 when some line could not be completed), or 100 instead when
// an input could not be opened or read, or is the output file itself; that
// is reported on standard error and the other inputs are still read (a line
// cut short by a read error is not answered). With --quiet the run stops at
// the first line that is not valid; with --generate nothing is read, and
// the status is 0 once the test numbers are written. A reader that has gone
// (EPIPE) stops the run quietly, with the status of the lines answered so far.
// Any other failed write ends the run with status 101, a message naming the
// cause and the runtime's error report on standard error; exhausted memory ends
// it with 203 and the report.
[[nodiscard]] int RunBatch(int argc, char** argv) noexcept;

// Ends the run after a write that failed with `error`: a message naming the
// cause and the runtime's error report on standard error, status 101.
[[noreturn]] void ReportWriteError(int error) noexcept;

// The kernel that lines of nine digits take (`checkdigit::ChosenKernel`). When
// CHECKDIGIT_KERNEL names none of the processor's kernels, it first says so on
// standard error, once, with the kernels there are and the one taken.
[[nodiscard]] checkdigit::Kernel TellChosenKernel();

}  // namespace batch

#endif  // CHECKDIGIT_BATCH_BATCH_HPP
