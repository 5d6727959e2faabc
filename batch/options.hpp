// The command line of checkdigit-batch.
#ifndef CHECKDIGIT_BATCH_OPTIONS_HPP
#define CHECKDIGIT_BATCH_OPTIONS_HPP

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "checkdigit/checkdigit.hpp"

namespace batch {

// What is printed for the lines: one of these at a time.
enum class Mode {
  kCodes,         // the result code of each line (the default)
  kSelect,        // the lines whose result was selected, as they were read
  kCount,         // nothing per line; the count of each result at the end
  kQuiet,         // nothing; stop at the first line that is not valid
  kJson,          // one JSON object per line
  kComplete,      // each line is a head: the number completed with its digit
  kFilesWith,     // the name of each input with a line of a selected result
  kFilesWithout,  // the name of each input with none
  kGenerate,      // no input: test numbers made by the library, one a line
};

struct Options {
  Mode mode = Mode::kCodes;
  // By result code, for `Mode::kSelect` and the files modes (which, without
  // --select, select the lines that are not valid).
  std::array<bool, 3> selected{};
  bool lineNumbers = false;  // -n: "LINE:" before each output line
  // "FILE:" before each output line, and with --count a count of each file:
  // -H, or by default with --select and --count over several files; never
  // with -h.
  bool fileNames = false;
  bool lineFeedOnly = false;  // --lf: codes end in LF, not CR LF
  bool jsonCounts = false;    // --json with --count: each count as an object
  // -m: stop reading an input after this many lines of a selected result
  // (with --select), or lines (otherwise).
  std::optional<std::uint64_t> maxLines;
  bool nullRecords = false;  // -z: records and output lines end in NUL
  // For `Mode::kGenerate`: how many test numbers, of which kind and seed.
  std::uint64_t count = 0;
  checkdigit::Result kind = checkdigit::Result::Valid;
  std::uint64_t seed = 0;
  std::vector<const char*> files;  // in order; none reads standard input
};

// The options and files of `argv`, parsed with getopt_long: short options
// can be combined, long ones take "--opt=value" or "--opt value", and "--"
// ends the options. An exit status instead when the run ends here: 0 after
// --help or --version (printed on standard output), 3 for an unknown option,
// a bad value or options that cannot be combined, reported on standard error
// with a hint at --help.
struct CommandLine {
  Options options;
  std::optional<int> exitStatus;
};
[[nodiscard]] CommandLine ParseCommandLine(int argc, char** argv);

}  // namespace batch

#endif  // CHECKDIGIT_BATCH_OPTIONS_HPP
