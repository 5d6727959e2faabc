/*
 * Turns the command line into an Options value, or into an exit status when the run is to end
 * there. ParseCommandLine loops over getopt_long, storing plain settings as they come and folding
 * each requested mode into options.mode, where some pairs merge and the others are usage errors.
 * Checks that depend on the final mode wait until the loop is over, since options may come in
 * either order. The loop rests on getopt's global state (optind, optarg, optopt), so a second
 * parse in the same process would start where the first one stopped.
 */
#include "options.hpp"

#include <getopt.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "batch.hpp"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/version.h"
#include "output.hpp"
#include "runtime_error.hpp"
#include "statuses.hpp"

namespace batch {
namespace {

// Kept by hand beside kLongOptions and the short option string in ParseCommandLine: a new option
// has to be added in each place that applies to it.
constexpr std::string_view kUsage =
    "Usage: checkdigit-batch [OPTION]... [FILE]...\n"
    "Answer every line of each FILE (or of standard input; FILE - is standard\n"
    "input) as 'checkdigit LINE' answers it: 0 valid, 1 invalid, 2 malformed.\n"
    "\n"
    "What is printed (one of):\n"
    "  (default)              the code of each line, ended in CR LF\n"
    "  -s, --select=LIST      the lines whose result is in LIST, a comma-\n"
    "                         separated list of valid, invalid, malformed\n"
    "  -c, --count            at the end of each file, the count of each\n"
    "                         result (of all files together with -h); with\n"
    "                         --json, one JSON object of the three counts\n"
    "  -q, --quiet            nothing; stop at the first line not valid\n"
    "  -l, --files-with-lines the name of each file with a line whose result\n"
    "                         is selected by --select (without it: a line\n"
    "                         that is not valid)\n"
    "  -L, --files-without-lines  the name of each file with no such line\n"
    "      --json             one JSON object per line (JSON Lines)\n"
    "      --complete         each line is a head: print it completed with\n"
    "                         its check digit (an empty line if it cannot be)\n"
    "      --generate=COUNT   read nothing; print COUNT test numbers, one a\n"
    "                         line, made by the rule itself:\n"
    "      --kind=KIND          valid (the default), invalid or malformed\n"
    "      --seed=SEED          the sequence, 0 (the default) to 2^64 - 1\n"
    "\n"
    "How:\n"
    "  -m, --max-count=NUM    stop reading a file after NUM lines whose\n"
    "                         result is selected (with --select, -l or -L),\n"
    "                         or after NUM lines\n"
    "  -n, --line-number      put the line's number and ':' before each line\n"
    "  -H, --with-filename    put the file's name and ':' before each line\n"
    "                         (the default for -s and -c with several files)\n"
    "  -h, --no-filename      never put the file's name before a line\n"
    "      --lf               end the codes in LF instead of CR LF\n"
    "  -z, --null             records end in NUL, and so does each line "
    "printed\n"
    "      --help             show this help and exit\n"
    "  -V, --version          show the version, and the kernel that lines\n"
    "                         of nine digits take, and exit\n"
    "\n"
    "Exit status: 0 all valid (or no lines), 1 some invalid and none\n"
    "malformed, 2 some malformed (with -l or -L, as grep: 0 some file had a\n"
    "selected line, 1 none had; with -m 0, 1), 3 a usage error, 100 a file\n"
    "could not be read (this wins over 0 to 2), 101 the output could not be\n"
    "written.\n";

// These values start above the range of a character, so they cannot collide with an option letter
// or with the ':' and '?' that getopt_long returns for errors.
constexpr int kLf = 256;  // long options without a short one
constexpr int kJson = 257;
constexpr int kComplete = 258;
// Help has no letter of its own, since -h means --no-filename here.
constexpr int kHelp = 259;
constexpr int kGenerate = 260;
constexpr int kKind = 261;
constexpr int kSeed = 262;

// With a null flag pointer, getopt_long returns the last member, so a long option with a letter
// lands in the same case as that letter. The all-zero row ends the table for getopt_long and must
// stay last; the array size counts it.
constexpr std::array<option, 19> kLongOptions{{
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, 'V'},
    {"select", required_argument, nullptr, 's'},
    {"count", no_argument, nullptr, 'c'},
    {"quiet", no_argument, nullptr, 'q'},
    {"files-with-lines", no_argument, nullptr, 'l'},
    {"files-without-lines", no_argument, nullptr, 'L'},
    {"max-count", required_argument, nullptr, 'm'},
    {"json", no_argument, nullptr, kJson},
    {"complete", no_argument, nullptr, kComplete},
    {"generate", required_argument, nullptr, kGenerate},
    {"kind", required_argument, nullptr, kKind},
    {"seed", required_argument, nullptr, kSeed},
    {"line-number", no_argument, nullptr, 'n'},
    {"with-filename", no_argument, nullptr, 'H'},
    {"no-filename", no_argument, nullptr, 'h'},
    {"lf", no_argument, nullptr, kLf},
    {"null", no_argument, nullptr, 'z'},
    {nullptr, 0, nullptr, 0},
}};

// Writes `text` to standard output, or ends the run as a failed write does;
// a reader that has gone is no failure.
void Print(std::string_view text) {
  // The errno tested here is the one WriteAll left, so nothing may be called between the two.
  if (!output::WriteAll(STDOUT_FILENO, text) && errno != EPIPE) {
    ReportWriteError(errno);
  }
}

// Reports `what` on standard error and gives back default options with the usage status, which
// makes Run return before it reads any input. A failure to write the message is ignored, since the
// status still tells the caller.
CommandLine UsageError(std::string_view what) {
  std::string message{"checkdigit-batch: "};
  message += what;
  message += "\nTry 'checkdigit-batch --help'.\n";
  static_cast<void>(output::WriteAll(STDERR_FILENO, message));
  return {{}, lines::ExitUsage};
}

// The long name of an option, as it is written in messages.
std::string_view ModeName(Mode mode) {
  // There is no default case, so a compiler that checks enum switches can point out a mode added
  // without a name.
  switch (mode) {
    case Mode::kSelect:
      return "--select";
    case Mode::kCount:
      return "--count";
    case Mode::kQuiet:
      return "--quiet";
    case Mode::kJson:
      return "--json";
    case Mode::kComplete:
      return "--complete";
    case Mode::kFilesWith:
      return "--files-with-lines";
    case Mode::kFilesWithout:
      return "--files-without-lines";
    case Mode::kGenerate:
      return "--generate";
    case Mode::kCodes:
      // The default mode has no option to name. ParseCommandLine asks for a name only once the
      // mode is known to be another one.
      break;
  }
  return "";
}

// Reads the LIST of --select into `selected`; false if a name is unknown.
bool ParseSelection(std::string_view list, std::array<bool, 3>& selected) {
  for (;;) {
    // For "valid,malformed" the first pass finds the comma at 5, looks up "valid" and drops 6
    // characters; the second finds no comma, looks up "malformed" and returns true.
    const std::size_t comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const std::optional<checkdigit::Result> result =
        checkdigit::ResultNamed(name);
    if (!result) {
      return false;
    }
    // Entries are only ever set, so a repeated name changes nothing and a second --select adds to
    // the first: -s valid -s invalid selects both.
    selected.at(static_cast<std::size_t>(*result)) = true;
    if (comma == std::string_view::npos) {
      return true;
    }
    list.remove_prefix(comma + 1);
  }
}

// Reads `text`, decimal digits only, as a value of 0 to 2^64 - 1.
std::optional<std::uint64_t> ParseWhole(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // For an unsigned value from_chars takes no leading space and no sign, so " 5", "+5" and "-5"
  // are refused.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Comparing `stop` with the end refuses trailing text: "12x" parses as 12 but stops at the x. A
  // value past the range, such as 18446744073709551616, comes back as an error instead of
  // wrapping.
  if (text.empty() || stop != end || error != std::errc{}) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

// Works in two steps: the loop collects settings and settles the mode, then the checks after it
// compare settings that may have come in any order. The result carries an exit status when the run
// is over already, after --help, --version or a usage error, and none when Run is to go on.
CommandLine ParseCommandLine(int argc, char** argv) {
  Options options;
  // Left empty when neither was given, so that the default can be chosen at the end, once the
  // number of files is known.
  std::optional<bool> fileNames;     // -H or -h, the last of them
  const char* generating = nullptr;  // --kind or --seed, which need --generate
  // Messages are this program's own, not getopt's.
  opterr = 0;
  // Needed this early because --help and --version print from inside the loop, before Run makes
  // its own call.
  output::IgnoreWriteSignals();
  for (;;) {
    const int previous = optind;
    // The leading ':' in the short options makes a missing argument come back as ':' rather than
    // '?', which is how it gets a message of its own. A letter followed by ':' takes an argument.
    const int option =
        getopt_long(argc, argv, ":hVs:cqlLm:nHz", kLongOptions.data(), nullptr);
    if (option == -1) {
      break;
    }
    // The argument as written and the option's letter, for messages.
    const std::string_view written =
        previous < argc ? argv[optind - 1] : std::string_view{};
    const bool isLong = written.starts_with("--");
    const std::string shortName(1, static_cast<char>(optopt));
    std::optional<Mode> requested;
    switch (option) {
      case kHelp:
        // Returns at once, so options after --help are not looked at, while a wrong one before it
        // has already been reported.
        Print(kUsage);
        return {{}, 0};
      case 'V':
        // The second line names the kernel that lines of nine digits take.
        Print("checkdigit-batch " CHECKDIGIT_VERSION_STRING "\nkernel: " +
              std::string{checkdigit::NameOf(TellChosenKernel())} + "\n");
        return {{}, 0};
      case 's':
        if (!ParseSelection(optarg, options.selected)) {
          return UsageError("invalid list '" + std::string{optarg} +
                            "' for --select: give valid, invalid or "
                            "malformed, separated by commas");
        }
        // The mode is only noted here; the block after the switch decides whether it fits with
        // what came before.
        requested = Mode::kSelect;
        break;
      case 'c':
        requested = Mode::kCount;
        break;
      case 'q':
        requested = Mode::kQuiet;
        break;
      case 'l':
        requested = Mode::kFilesWith;
        break;
      case 'L':
        requested = Mode::kFilesWithout;
        break;
      case 'm': {
        const std::optional<std::uint64_t> most = ParseWhole(optarg);
        if (!most) {
          return UsageError("invalid count '" + std::string{optarg} +
                            "' for --max-count: give a whole number, 0 or "
                            "more");
        }
        // Stays an optional because 0 is a real limit that reads no line, unlike no limit at all.
        options.maxLines = most;
        break;
      }
      case kJson:
        requested = Mode::kJson;
        break;
      case kComplete:
        requested = Mode::kComplete;
        break;
      case kGenerate: {
        const std::optional<std::uint64_t> count = ParseWhole(optarg);
        if (!count) {
          return UsageError("invalid count '" + std::string{optarg} +
                            "' for --generate: give a whole number, 0 or more");
        }
        // A repeated --generate is accepted, and the last count is the one kept.
        options.count = *count;
        requested = Mode::kGenerate;
        break;
      }
      case kKind: {
        const std::optional<checkdigit::Result> kind =
            checkdigit::ResultNamed(optarg);
        if (!kind) {
          return UsageError("invalid kind '" + std::string{optarg} +
                            "' for --kind: give valid, invalid or malformed");
        }
        options.kind = *kind;
        // Remembered rather than checked here, since --generate may still follow. With both --kind
        // and --seed, the later one is named in the message.
        generating = "--kind";
        break;
      }
      case kSeed: {
        const std::optional<std::uint64_t> seed = ParseWhole(optarg);
        if (!seed) {
          return UsageError("invalid seed '" + std::string{optarg} +
                            "' for --seed: give a whole number from 0 to "
                            "18446744073709551615");
        }
        options.seed = *seed;
        generating = "--seed";
        break;
      }
      case 'n':
        options.lineNumbers = true;
        break;
      case 'H':
        fileNames = true;
        break;
      case 'h':
        fileNames = false;
        break;
      case kLf:
        options.lineFeedOnly = true;
        break;
      case 'z':
        options.nullRecords = true;
        break;
      case ':':
        if (isLong) {
          return UsageError("option '" + std::string{written} +
                            "' requires an argument");
        }
        return UsageError("option requires an argument -- '" + shortName + "'");
      default: {
        // Cuts off a value given with '=': for "--json=1" the message names "--json". Without '='
        // the whole argument is kept.
        const std::string longName{written.substr(0, written.find('='))};
        if (!isLong) {
          return UsageError("invalid option -- '" + shortName + "'");
        }
        // A known long option comes back with its letter when it was given
        // a value it takes none of.
        if (optopt != 0) {
          return UsageError("option '" + longName +
                            "' doesn't allow an argument");
        }
        // Reached with optopt at 0, which is what getopt_long leaves for a long name that it
        // cannot match to one entry of the table.
        return UsageError("unrecognized option '" + longName + "'");
      }
    }
    if (requested) {
      const auto files = [](Mode mode) {
        return mode == Mode::kFilesWith || mode == Mode::kFilesWithout;
      };
      // --count with -l or -L, as grep has them: the names, not counts.
      if (options.mode == Mode::kCount && !options.jsonCounts &&
          files(*requested)) {
        // So -c -l lists names. Once --json has turned the counts into objects this merge no
        // longer applies, and --json -c -l ends in the error below, naming --count and
        // --files-with-lines.
        options.mode = *requested;
        continue;
      }
      // The same pair in the other order: for -l -c the names stay and the count is dropped.
      if (files(options.mode) && *requested == Mode::kCount) {
        continue;
      }
      // --json and --count together: the counts, each as a JSON object.
      const bool counting =
          options.mode == Mode::kCount || options.mode == Mode::kJson;
      const bool asked =
          *requested == Mode::kCount || *requested == Mode::kJson;
      if (counting && asked &&
          (options.mode != *requested || options.jsonCounts)) {
        // Either order ends here: --json --count and --count --json both leave the mode at kCount
        // with jsonCounts set, which Answerer reads when it prints the counts.
        options.jsonCounts = true;
        options.mode = Mode::kCount;
        continue;
      }
      // --select with -l or -L: the results whose lines name a file.
      if (options.mode == Mode::kSelect && files(*requested)) {
        // The list is already in options.selected, so changing the mode loses nothing: -s valid -l
        // names the files that have a valid line.
        options.mode = *requested;
        continue;
      }
      // In this order ParseSelection has just filled options.selected, and the mode must stay as
      // it is for the files to be listed.
      if (files(options.mode) && *requested == Mode::kSelect) {
        continue;
      }
      // What is left is a first mode, a repeated one, which is harmless, or a clash. -l with -L is
      // a clash too, since the merges above do not cover that pair.
      if (options.mode != Mode::kCodes && options.mode != *requested) {
        return UsageError(std::string{ModeName(options.mode)} + " and " +
                          std::string{ModeName(*requested)} +
                          " cannot be combined");
      }
      options.mode = *requested;
    }
  }

  // The modes that can put a place before each line. --json is not among them because its objects
  // carry the file and line number as members.
  const bool perLine = options.mode == Mode::kCodes ||
                       options.mode == Mode::kSelect ||
                       options.mode == Mode::kComplete;
  if (options.lineNumbers && !perLine) {
    return UsageError("--line-number does not go with " +
                      std::string{ModeName(options.mode)});
  }
  // Only an -H that was not overridden by a later -h is refused; -h itself goes with any mode.
  // --count is let through because its lines can start with the file's name.
  if (fileNames.value_or(false) && !perLine && options.mode != Mode::kCount) {
    return UsageError("--with-filename does not go with " +
                      std::string{ModeName(options.mode)});
  }
  if (options.mode == Mode::kFilesWith || options.mode == Mode::kFilesWithout) {
    // Tested after the loop, since --select may follow -l. An empty selection can only mean that
    // no list was given: a list that parses sets at least one entry.
    if (options.selected == std::array<bool, 3>{}) {
      options.selected = {false, true, true};  // the lines that are not valid
    }
  }
  if (options.maxLines && options.mode == Mode::kGenerate) {
    return UsageError("--max-count does not go with --generate");
  }
  // The mode is final by now, so --kind and --seed are accepted on either side of --generate.
  if (generating != nullptr && options.mode != Mode::kGenerate) {
    return UsageError(std::string{generating} + " goes with --generate only");
  }
  // getopt_long moves operands behind the options, so what remains from optind on are the files.
  // The pointers are those of argv, which must outlive the options. With no file given the list
  // stays empty, and Run reads standard input.
  for (int index = optind; index < argc; ++index) {
    options.files.push_back(argv[index]);
  }
  if (options.mode == Mode::kGenerate && !options.files.empty()) {
    return UsageError("--generate reads no file, but '" +
                      std::string{options.files.front()} + "' was given");
  }
  // As grep names the files of its matches and counts when there are several.
  const bool namedByDefault =
      options.files.size() > 1 &&
      (options.mode == Mode::kSelect || options.mode == Mode::kCount);
  // An explicit -H or -h wins over the default. With -c on two files the names are put and each
  // file gets its own counts; adding -h makes this false, and Answerer prints one total instead.
  options.fileNames = fileNames.value_or(namedByDefault);
  return {options, std::nullopt};
}

}  // namespace batch
