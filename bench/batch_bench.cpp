// checkdigit-batch on a file of ten million numbers, against the cost of one
// ValidateNumber call measured in the same run, and against starting one
// checkdigit process per number (timed on a sample and scaled).
//
//   checkdigit_batch_bench [NUMBERS]    (default 10000000)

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

#include "checkdigit/checkdigit.hpp"
#include "timed_run.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double MedianOfThree(auto measure) {
  std::vector<double> runs{measure(), measure(), measure()};
  std::sort(runs.begin(), runs.end());
  return runs[1];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t count = argc > 1 ? std::stoul(argv[1]) : 10'000'000;
  std::mt19937 random{4242};
  std::uniform_int_distribution<int> digit{0, 9};
  std::string numbers;
  numbers.reserve(count * 10);
  for (std::size_t line = 0; line < count; ++line) {
    for (int index = 0; index < 9; ++index) {
      numbers += static_cast<char>('0' + digit(random));
    }
    numbers += '\n';
  }
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "checkdigit-batch-bench.txt";
  std::ofstream{file, std::ios::binary} << numbers;

  const double batchSeconds = MedianOfThree([&] {
    return bench::TimedRun({CHECKDIGIT_BATCH_PROGRAM, file});
  });

  // One ValidateNumber call, over the same numbers. The count of valid ones
  // is printed, so the calls cannot be optimized away.
  std::size_t valid = 0;
  const double validateSeconds = MedianOfThree([&] {
    const Clock::time_point start = Clock::now();
    valid = 0;
    for (std::size_t offset = 0; offset < numbers.size(); offset += 10) {
      if (checkdigit::ValidateNumber({numbers.data() + offset, 9}) == 0) {
        ++valid;
      }
    }
    return SecondsSince(start);
  });

  // One process per number, on a sample.
  constexpr std::size_t kSample = 1000;
  const std::size_t sample = std::min(kSample, count);
  const Clock::time_point start = Clock::now();
  for (std::size_t line = 0; line < sample; ++line) {
    bench::TimedRun({CHECKDIGIT_PROGRAM, numbers.substr(line * 10, 9)});
  }
  const double perProcess = SecondsSince(start) / static_cast<double>(sample);

  const double perLine = batchSeconds / static_cast<double>(count);
  const double perValidate = validateSeconds / static_cast<double>(count);
  std::printf("%zu numbers (%zu valid), %.1f MB\n", count, valid,
              static_cast<double>(numbers.size()) / 1e6);
  std::printf(
      "checkdigit-batch        %8.3f s  %6.1f M numbers/s  %6.1f ns a line\n",
      batchSeconds, 1e-6 / perLine, perLine * 1e9);
  std::printf(
      "ValidateNumber alone    %8.3f s  %6.1f ns a call; a line costs %.2fx\n",
      validateSeconds, perValidate * 1e9, perLine / perValidate);
  std::printf(
      "checkdigit per number   %8.1f s  (%.0f us a process, %zu timed)"
      "  %.0fx slower\n",
      perProcess * static_cast<double>(count), perProcess * 1e6, sample,
      perProcess / perLine);
  std::filesystem::remove(file);
}
