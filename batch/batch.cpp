#include "batch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"
#include "json.hpp"
#include "options.hpp"
#include "output.hpp"
#include "reader.hpp"
#include "runtime_error.hpp"
#include "statuses.hpp"

namespace batch {
namespace {

using checkdigit::Result;
using lines::Line;
using lines::LineReader;

// Input is read in blocks, and output collected up to the size of one.
constexpr std::size_t kBlockSize = sizeof(lines::Block::bytes);

void Complain(std::string_view name, std::string_view what) {
  std::string message{"checkdigit-batch: "};
  message += name;
  message += ": ";
  message += what;
  message += '\n';
  static_cast<void>(output::WriteAll(STDERR_FILENO, message));
}

// Standard output, collected into large writes.
class Printer {
 public:
  Printer()
      : block_(std::make_unique<lines::Block>()), buffer_(block_->bytes) {}

  void Put(std::string_view text) {
    if (buffer_.size() - size_ < text.size()) {
      Flush();
      if (text.size() > buffer_.size()) {
        Write(text);
        return;
      }
    }
    std::memcpy(buffer_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }

  // Puts the first `size` bytes of `bytes`, copied whole: a fixed size
  // copies without a call, which `Put` would make for every line (weigh it
  // with bench/callgrind_batch.sh).
  void PutShort(const std::array<char, 4>& bytes, std::size_t size) {
    if (buffer_.size() - size_ < bytes.size()) {
      Flush();
    }
    std::memcpy(buffer_.data() + size_, bytes.data(), bytes.size());
    size_ += size;
  }

  // Room for `size` more bytes, at most a block, written in place and then
  // taken with `Took`.
  char* Room(std::size_t size) {
    if (buffer_.size() - size_ < size) {
      Flush();
    }
    return buffer_.data() + size_;
  }
  void Took(const char* end) noexcept {
    size_ = static_cast<std::size_t>(end - buffer_.data());
  }

  // Writes what has been collected. A reader that has gone ends the output
  // quietly; any other failure ends the run.
  void Flush() {
    Write({buffer_.data(), size_});
    size_ = 0;
  }

  // True once the reader of the output has gone.
  [[nodiscard]] bool gone() const noexcept { return gone_; }

 private:
  void Write(std::string_view text) {
    if (gone_ || output::WriteAll(STDOUT_FILENO, text)) {
      return;
    }
    if (errno != EPIPE) {
      ReportWriteError(errno);
    }
    gone_ = true;
  }

  std::unique_ptr<lines::Block> block_;
  std::array<char, kBlockSize>& buffer_;
  std::size_t size_ = 0;
  bool gone_ = false;
};

// The file and inode of standard output when it is a regular file, which no
// input may be.
struct FileIdentity {
  dev_t device;
  ino_t inode;
};

std::optional<FileIdentity> RegularFileOf(int descriptor) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  return FileIdentity{status.st_dev, status.st_ino};
}

// Answers each line as the options ask, and keeps the tally of results.
class Answerer {
 public:
  Answerer(const Options& options, Printer& printer)
      : options_(options),
        printer_(printer),
        mode_(options.mode),
        placed_(options.fileNames || options.lineNumbers),
        takesCodes_(!options.maxLines &&
                    ((options.mode == Mode::kCodes && !placed_) ||
                     options.mode == Mode::kCount ||
                     options.mode == Mode::kQuiet)),
        lineEnd_(options.nullRecords ? std::string_view{"\0", 1} : "\n") {
    // By default the codes end as the checkdigit program ends its line.
    const std::string_view codeEnd = options.nullRecords ? lineEnd_
                                     : options.lineFeedOnly
                                         ? "\n"
                                         : output::ResultLineEnd;
    for (std::size_t code = 0; code < codeLines_.size(); ++code) {
      CodeLine& line = codeLines_.at(code);
      line.bytes.at(0) = static_cast<char>('0' + code);
      std::copy(codeEnd.begin(), codeEnd.end(), line.bytes.begin() + 1);
      line.size = 1 + codeEnd.size();
    }
  }

  // Starts the lines of the input `name` ("-" for standard input, which
  // JSON names so), `shown` as its name is put before its lines and in
  // lists.
  void StartInput(std::string_view name, std::string_view shown) {
    name_ = name;
    shown_ = shown;
    lineNumber_ = 0;
    countsBefore_ = counts_;
    taken_ = 0;
    found_ = false;
    // -m 0 reads nothing, as grep -m 0 does.
    inputDone_ = options_.maxLines == std::uint64_t{0};
  }

  // Whether the lines of this input are done with before its end: -m has
  // taken its lines, or -l or -L has found one.
  [[nodiscard]] bool InputDone() const noexcept { return inputDone_; }

  // Ends an input read to its end, or as far as -m, -l or -L read it: with
  // -L, its name if it had no selected line; with --count and file names,
  // its counts.
  void FinishInput() {
    anyFinished_ = true;
    if (mode_ == Mode::kFilesWithout && !found_) {
      PutListed();
    }
    if (mode_ == Mode::kCount && options_.fileNames) {
      Counts counts{};
      for (std::size_t code = 0; code < counts.size(); ++code) {
        counts.at(code) = counts_.at(code) - countsBefore_.at(code);
      }
      PutCounts(counts);
    }
  }

  // Ends the run: with --count and no file names, the counts of every line
  // of the inputs read to their end. As grep -c does, a run that read none
  // (a single file that cannot be read) prints no counts, which would read
  // as an empty file.
  void FinishRun() {
    if (mode_ == Mode::kCount && !options_.fileNames && anyFinished_) {
      PutCounts(counts_);
    }
  }

  // Answers `line`; false when the run is to stop. Inlined into the
  // reader's loop, since it runs for every line: a call costs the line more
  // than it does (weigh it with bench/callgrind_batch.sh).
  [[gnu::always_inline]] bool operator()(const Line& line) {
    ++lineNumber_;
    Result result = line.result;
    switch (mode_) {
      case Mode::kCodes: {
        PutPlace();
        const CodeLine& code = codeLines_.at(static_cast<std::size_t>(result));
        printer_.PutShort(code.bytes, code.size);
        break;
      }
      case Mode::kSelect:
        if (options_.selected.at(static_cast<std::size_t>(result))) {
          PutPlace();
          printer_.Put(line.text);
          printer_.Put(lineEnd_);
        }
        break;
      case Mode::kComplete:
        result = Complete(line);
        break;
      case Mode::kJson:
        scratch_.clear();
        AppendJsonLine(scratch_, name_, lineNumber_, line.text);
        scratch_ += lineEnd_;
        printer_.Put(scratch_);
        break;
      case Mode::kFilesWith:
      case Mode::kFilesWithout:
        if (options_.selected.at(static_cast<std::size_t>(result))) {
          // The file is named (or not) by its first such line.
          found_ = true;
          anyFound_ = true;
          inputDone_ = true;
          if (mode_ == Mode::kFilesWith) {
            PutListed();
          }
        }
        break;
      case Mode::kCount:
      case Mode::kQuiet:
      case Mode::kGenerate:  // reads no line
        break;
    }
    ++counts_.at(static_cast<std::size_t>(result));
    if (mode_ == Mode::kQuiet && result != Result::Valid) {
      return false;
    }
    // -m counts the selected lines where results are selected (--select,
    // -l, -L), and every line otherwise.
    const bool selecting = mode_ == Mode::kSelect ||
                           mode_ == Mode::kFilesWith ||
                           mode_ == Mode::kFilesWithout;
    if (options_.maxLines &&
        (!selecting ||
         options_.selected.at(static_cast<std::size_t>(result))) &&
        ++taken_ >= *options_.maxLines) {
      inputDone_ = true;
    }
    return !inputDone_ && !printer_.gone();
  }

  // True when the mode needs no more of each line than its code: the lines
  // are then answered a run at a time, by `Codes`.
  [[nodiscard]] bool TakesCodes() const noexcept { return takesCodes_; }

  // Answers `count` lines whose codes are `codes`, as `TakesCodes` allows.
  // False when the run is to stop.
  bool Codes(const std::int8_t* codes, std::size_t count) {
    std::size_t answered = count;
    if (mode_ == Mode::kQuiet) {
      // The first line that is not valid ends the run.
      answered = static_cast<std::size_t>(
          std::find_if(codes, codes + count,
                       [](std::int8_t code) { return code != 0; }) -
          codes);
      answered += answered < count ? 1 : 0;
    }
    lines::CountCodes(codes, answered, counts_);
    lineNumber_ += answered;
    if (mode_ == Mode::kCodes) {
      // Each code line is written whole, four bytes, and the next starts
      // where its own bytes end: every code line has the same size. A
      // line's first byte is its code's digit, so its four bytes, read as a
      // word with the first lowest, are those of code 0 plus the code.
      constexpr std::size_t kCodeLineRoom = 4;
      const std::size_t size = codeLines_[0].size;
      std::uint32_t zero = 0;
      std::memcpy(&zero, codeLines_[0].bytes.data(), kCodeLineRoom);
      const std::uint32_t step = std::endian::native == std::endian::little
                                     ? 1U
                                     : std::uint32_t{1} << 24U;
      for (std::size_t done = 0; done < count;) {
        const std::size_t run =
            std::min(count - done, kBlockSize / kCodeLineRoom);
        char* out = printer_.Room(run * kCodeLineRoom);
        for (std::size_t line = done; line < done + run; ++line, out += size) {
          const std::uint32_t word =
              zero + step * static_cast<std::uint32_t>(codes[line]);
          std::memcpy(out, &word, kCodeLineRoom);
        }
        printer_.Took(out);
        done += run;
      }
    }
    return answered == count && !printer_.gone();
  }

  // The exit status of the lines answered: with -l and -L, as grep's,
  // 0 when some input had a selected line and 1 when none had (so with -L,
  // 0 when some input was left unlisted); otherwise the worst result
  // answered so far, 2 before 1 before 0.
  [[nodiscard]] int Status() const noexcept {
    if (mode_ == Mode::kFilesWith || mode_ == Mode::kFilesWithout) {
      return anyFound_ ? 0 : 1;
    }
    for (std::size_t code = counts_.size(); code-- > 1;) {
      if (counts_.at(code) != 0) {
        return static_cast<int>(code);
      }
    }
    return 0;
  }

 private:
  using Counts = lines::Counts;

  // What --count prints: a line for each result, after the file's name when
  // names are put; with --json, one object of them all, the file's name
  // first when names are put:
  //   {"file":"a.txt","valid":1,"invalid":0,"malformed":2}
  void PutCounts(const Counts& counts) {
    if (options_.jsonCounts) {
      scratch_.clear();
      scratch_.push_back('{');
      if (options_.fileNames) {
        scratch_.append(R"("file":)");
        checkdigit::numtext::AppendJsonString(scratch_, name_);
        scratch_.push_back(',');
      }
      for (std::size_t code = 0; code < counts.size(); ++code) {
        if (code != 0) {
          scratch_.push_back(',');
        }
        scratch_.push_back('"');
        scratch_.append(checkdigit::NameOf(static_cast<Result>(code)));
        scratch_.append(R"(":)");
        scratch_.append(std::to_string(counts.at(code)));
      }
      scratch_.push_back('}');
      scratch_.append(lineEnd_);
      printer_.Put(scratch_);
      return;
    }
    for (std::size_t code = 0; code < counts.size(); ++code) {
      PutPlace();
      printer_.Put(checkdigit::NameOf(static_cast<Result>(code)));
      printer_.Put(" ");
      printer_.Put(std::to_string(counts.at(code)));
      printer_.Put(lineEnd_);
    }
  }

  // Lists the input by its name, for -l and -L.
  void PutListed() {
    printer_.Put(shown_);
    printer_.Put(lineEnd_);
  }

  void PutPlace() {
    if (placed_) {
      PutFileAndLine();
    }
  }

  void PutFileAndLine() {
    if (options_.fileNames) {
      printer_.Put(shown_);
      printer_.Put(":");
    }
    if (options_.lineNumbers) {
      printer_.Put(std::to_string(lineNumber_));
      printer_.Put(":");
    }
  }

  // Prints the head `line` completed with its check digit, or an empty line
  // when it cannot be completed: Valid or Malformed.
  Result Complete(const Line& line) {
    PutPlace();
    const checkdigit::Completion completion = checkdigit::Complete(line.text);
    printer_.Put(completion.number);
    printer_.Put(lineEnd_);
    return completion.digit ? Result::Valid : Result::Malformed;
  }

  const Options& options_;
  Printer& printer_;
  // What every line needs, kept at hand.
  Mode mode_;
  bool placed_;      // the file name or line number goes before each line
  bool takesCodes_;  // see TakesCodes
  std::string_view lineEnd_;
  // The line of each result code, digit and line end.
  struct CodeLine {
    std::array<char, 4> bytes{};
    std::size_t size = 0;
  };
  std::array<CodeLine, 3> codeLines_;
  std::string_view name_;
  std::string_view shown_;
  std::uint64_t lineNumber_ = 0;
  Counts counts_{};           // of every line so far
  Counts countsBefore_{};     // of the lines before this input
  bool anyFinished_ = false;  // whether an input was finished (FinishInput)
  std::uint64_t taken_ = 0;   // the lines of this input that -m counts
  bool found_ = false;        // a line of this input was of a selected result
  bool anyFound_ = false;     // -l or -L has found a selected line
  bool inputDone_ = false;    // see InputDone
  std::string scratch_;
};

// How reading one input ended.
enum class Outcome {
  kRead,     // to its end
  kFailed,   // it could not be opened or read, or is the output
  kStopped,  // an answer stopped the run
};

// Reads into `block` from `descriptor`, waiting for a descriptor that has
// no data yet; the count read, 0 at the end, or -1 with errno set.
ssize_t ReadBlock(int descriptor, lines::Block& block) {
  for (;;) {
    const ssize_t got =
        ::read(descriptor, block.bytes.data(), block.bytes.size());
    if (got >= 0 || errno == EINTR) {
      if (got >= 0) {
        return got;
      }
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return got;
    }
    pollfd ready{descriptor, POLLIN, 0};
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) {
      return -1;
    }
  }
}

Outcome AnswerInput(const char* name, const std::optional<FileIdentity>& out,
                    lines::Block& block, LineReader& reader, Answerer& answer,
                    Printer& printer) {
  const bool standardInput = std::string_view{name} == "-";
  // Standard input is named as grep names it, where a file's name is put.
  const std::string_view shownName = standardInput ? "(standard input)" : name;
  const int descriptor =
      standardInput
          ? STDIN_FILENO
          : ::open(name, O_RDONLY | O_CLOEXEC);  // NOLINT(*-pro-type-vararg)
  if (descriptor < 0) {
    Complain(name, std::strerror(errno));
    return Outcome::kFailed;
  }
  const auto close = [&] {
    if (!standardInput) {
      ::close(descriptor);
    }
  };
  const std::optional<FileIdentity> in = RegularFileOf(descriptor);
  if (out && in && in->device == out->device && in->inode == out->inode) {
    Complain(shownName, "input file is output file");
    close();
    return Outcome::kFailed;
  }

  answer.StartInput(name, shownName);
  Outcome outcome = Outcome::kRead;
  // An input done with before its end (-m, -l, -L) is read no further, and
  // the next one is.
  const auto doneWith = [&] {
    if (answer.InputDone() && !printer.gone()) {
      reader.Abandon();
      answer.FinishInput();
      return true;
    }
    return false;
  };
  for (;;) {
    if (answer.InputDone()) {
      static_cast<void>(doneWith());
      break;
    }
    // Nothing answered may wait while the caller waits for it.
    printer.Flush();
    if (printer.gone()) {
      outcome = Outcome::kStopped;
      break;
    }
    const ssize_t got = ReadBlock(descriptor, block);
    if (got < 0) {
      Complain(shownName, std::strerror(errno));
      reader.Abandon();
      outcome = Outcome::kFailed;
      break;
    }
    if (got == 0) {
      if (!reader.Finish(answer)) {
        outcome = doneWith() ? Outcome::kRead : Outcome::kStopped;
      } else {
        answer.FinishInput();
      }
      break;
    }
    if (!reader.Feed({block.bytes.data(), static_cast<std::size_t>(got)},
                     answer)) {
      if (!doneWith()) {
        outcome = Outcome::kStopped;
      }
      break;
    }
  }
  close();
  return outcome;
}

// Prints the test numbers that `options` ask for, one a line; a reader
// that has gone ends them.
int PrintTestNumbers(const Options& options) {
  constexpr std::size_t kNumbersAtOnce = 4096;
  constexpr std::size_t kRoom =
      kNumbersAtOnce * (checkdigit::kLongestTestNumber + 1);
  static_assert(kRoom <= kBlockSize);
  Printer printer;
  const char end = options.nullRecords ? '\0' : '\n';
  for (std::uint64_t done = 0; done < options.count && !printer.gone();) {
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(options.count - done, kNumbersAtOnce));
    char* out = printer.Room(kRoom);
    printer.Took(out + checkdigit::GenerateLines(options.kind, options.seed,
                                                 done, count, end, out));
    done += count;
  }
  printer.Flush();
  return 0;
}

int Run(int argc, char** argv) {
  const CommandLine commandLine = ParseCommandLine(argc, argv);
  if (commandLine.exitStatus) {
    return *commandLine.exitStatus;
  }
  const Options& options = commandLine.options;

  output::IgnoreWriteSignals();
  if (options.mode == Mode::kGenerate) {
    return PrintTestNumbers(options);
  }
  static_cast<void>(TellChosenKernel());
  const std::optional<FileIdentity> out = RegularFileOf(STDOUT_FILENO);
  const std::unique_ptr<lines::Block> block = std::make_unique<lines::Block>();
  Printer printer;
  Answerer answer{options, printer};
  const bool keepLines = options.mode == Mode::kSelect ||
                         options.mode == Mode::kJson ||
                         options.mode == Mode::kComplete;
  LineReader reader{options.nullRecords ? '\0' : '\n', keepLines};

  static constexpr std::array<const char*, 1> kStandardInput{"-"};
  const std::vector<const char*> standardInput{kStandardInput.begin(),
                                               kStandardInput.end()};
  const std::vector<const char*>& files =
      options.files.empty() ? standardInput : options.files;
  bool anyFailed = false;
  for (const char* file : files) {
    const Outcome outcome =
        AnswerInput(file, out, *block, reader, answer, printer);
    anyFailed = anyFailed || outcome == Outcome::kFailed;
    if (outcome == Outcome::kStopped) {
      break;
    }
  }
  answer.FinishRun();
  printer.Flush();
  if (anyFailed) {
    return lines::ExitUnreadableFile;
  }
  // As grep: -m 0 reads no line, so none is selected.
  return options.maxLines == std::uint64_t{0} ? 1 : answer.Status();
}

}  // namespace

void ReportWriteError(int error) noexcept {
  Complain("write error", std::strerror(error));
  output::ExitWithRuntimeError(output::RuntimeErrorWriteFailed, STDERR_FILENO);
}

checkdigit::Kernel TellChosenKernel() {
  static const checkdigit::Kernel chosen = [] {
    const checkdigit::Kernel kernel = checkdigit::ChosenKernel();
    if (checkdigit::KernelNameRefused()) {
      std::string kernels;
      for (const checkdigit::Kernel each : checkdigit::kKernels) {
        if (checkdigit::HasKernel(each)) {
          kernels += kernels.empty() ? "" : ", ";
          kernels += checkdigit::NameOf(each);
        }
      }
      // The variable is set, or no name of it was refused.
      Complain(
          "CHECKDIGIT_KERNEL=" + std::string{std::getenv("CHECKDIGIT_KERNEL")},
          "none of this processor's kernels (" + kernels + "): taking " +
              std::string{checkdigit::NameOf(kernel)});
    }
    return kernel;
  }();
  return chosen;
}

int RunBatch(int argc, char** argv) noexcept {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    output::ExitWithRuntimeError(output::RuntimeErrorOutOfMemory,
                                 STDERR_FILENO);
  }
}

}  // namespace batch
