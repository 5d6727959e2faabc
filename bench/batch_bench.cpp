// checkdigit-batch on two files of ten million lines, each against the I/O
// floor of the job (a C program that reads the same file in the same blocks,
// splits it at LF with memchr and writes a constant answer per line), and on
// the plain file against the rule written in awk. Times are CPU times (user
// and system) of the programs, the medians of seven pairs of runs of the tool
// and the floor, and the ratio the median of the pairs' ratios (awk runs
// once), on each kernel of the library's that the machine has (set by
// CHECKDIGIT_KERNEL), the one it chooses first. Last,
// starting one checkdigit process per number, timed on a sample and
// scaled.
//
//   checkdigit_batch_bench [LINES]    (default 10000000)
//
// The plain file holds random nine-digit numbers; the mixed file a quarter
// each of valid numbers, invalid numbers, numbers with spaces around them and
// CR LF ends, and malformed lines of 1 to 40 characters.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/many.hpp"
#include "closed_form.hpp"
#include "timed_run.hpp"

namespace {

class Lines {
 public:
  explicit Lines(unsigned seed) : random_(seed) {}

  std::string Digits(std::size_t count) {
    std::string digits;
    for (std::size_t index = 0; index < count; ++index) {
      digits += static_cast<char>('0' + digit_(random_));
    }
    return digits;
  }

  // A number whose check digit is accepted, or one whose is not.
  std::string Number(bool valid) {
    std::string number = Digits(8);
    const int check = testkit::ClosedFormCheckDigit(number);
    number += static_cast<char>('0' + (valid ? check : (check + 3) % 10));
    return testkit::ClosedFormAccepts(number) == valid ? number : Number(valid);
  }

  // A line that no number could be: 1 to 40 characters, never nine.
  std::string Malformed() {
    static constexpr std::string_view kCharacters =
        "0123456789 +-$xabcdefXYZ%&\t";
    std::uniform_int_distribution<std::size_t> length{1, 40};
    std::uniform_int_distribution<std::size_t> pick{0, kCharacters.size() - 1};
    std::string line;
    for (std::size_t size = length(random_); line.size() < size;) {
      line += kCharacters[pick(random_)];
    }
    return line.size() == 9 ? Malformed() : line;
  }

  int Quarter() { return quarter_(random_); }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<int> digit_{0, 9};
  std::uniform_int_distribution<int> quarter_{0, 3};
};

std::filesystem::path WriteFile(const std::string& name,
                                const std::string& content) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / name;
  std::ofstream{file, std::ios::binary} << content;
  return file;
}

// Times the tool with `kernel` and the floor on `file` and prints one table
// row.
bench::Timing Compare(const char* name, const std::filesystem::path& file,
                      std::size_t count, checkdigit::Kernel kernel) {
  const std::string chosen{checkdigit::NameOf(kernel)};
  const bench::Paired paired =
      bench::RunPaired({"/usr/bin/env", "CHECKDIGIT_KERNEL=" + chosen,
                        CHECKDIGIT_BATCH_PROGRAM, file},
                       {IO_FLOOR_PROGRAM, file});
  const bench::Timing& tool = paired.program;
  std::printf(
      "%-6s %-8s checkdigit-batch %6.3f s CPU, I/O floor %6.3f s: %5.2fx "
      "the floor, %6.1f M lines/s (%.1f ns a line)\n",
      name, chosen.c_str(), tool.cpu, paired.floor.cpu, paired.ratio,
      static_cast<double>(count) / tool.wall * 1e-6,
      tool.wall / static_cast<double>(count) * 1e9);
  return tool;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 10'000'000;
  Lines lines{4242};
  std::string plain;
  std::string mixed;
  plain.reserve(count * 10);
  mixed.reserve(count * 16);
  for (std::size_t line = 0; line < count; ++line) {
    plain += lines.Digits(9) + '\n';
    switch (lines.Quarter()) {
      case 0:
        mixed += lines.Number(true) + '\n';
        break;
      case 1:
        mixed += lines.Number(false) + '\n';
        break;
      case 2:
        mixed += "  " + lines.Number(true) + " \r\n";
        break;
      default:
        mixed += lines.Malformed() + '\n';
        break;
    }
  }
  const std::filesystem::path plainFile =
      WriteFile("checkdigit-batch-bench-plain.txt", plain);
  const std::filesystem::path mixedFile =
      WriteFile("checkdigit-batch-bench-mixed.txt", mixed);
  std::printf("%zu lines each: plain %.0f MB, mixed %.0f MB\n", count,
              static_cast<double>(plain.size()) / 1e6,
              static_cast<double>(mixed.size()) / 1e6);

  // Each kernel the machine has, the one the tool chooses first.
  const checkdigit::Kernel chosen = checkdigit::ChosenKernel();
  const bench::Timing tool = Compare("plain", plainFile, count, chosen);
  Compare("mixed", mixedFile, count, chosen);
  for (const checkdigit::Kernel kernel : checkdigit::kKernels) {
    if (!checkdigit::HasKernel(kernel)) {
      std::printf("kernel %s skipped: not on this machine\n",
                  checkdigit::NameOf(kernel).data());
    } else if (kernel != chosen) {
      Compare("plain", plainFile, count, kernel);
      Compare("mixed", mixedFile, count, kernel);
    }
  }

  // Once: it takes far longer than the rest together.
  const bench::Timing awk =
      bench::TimedRun({MAWK_PROGRAM, "-f", CLOSED_FORM_AWK, plainFile});
  std::printf(
      "plain  mawk, the rule in awk %6.3f s CPU: checkdigit-batch is %.1fx "
      "faster\n",
      awk.cpu, awk.cpu / tool.cpu);

  // One process per number, on a sample.
  constexpr std::size_t kSample = 1000;
  const std::size_t sample = std::min(kSample, count);
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t line = 0; line < sample; ++line) {
    bench::TimedRun({CHECKDIGIT_PROGRAM, plain.substr(line * 10, 9)});
  }
  const double perProcess =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count() /
      static_cast<double>(sample);
  std::printf(
      "plain  checkdigit per number %8.0f s  (%.0f us a process, %zu timed): "
      "%.0fx slower\n",
      perProcess * static_cast<double>(count), perProcess * 1e6, sample,
      perProcess * static_cast<double>(count) / tool.wall);
  std::filesystem::remove(plainFile);
  std::filesystem::remove(mixedFile);
}
