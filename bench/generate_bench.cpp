// checkdigit-batch --generate writing valid test numbers to a file, against
// the floor of that job (a C program that copies as many lines of nine
// digits one by one into a block of the same size, written when full), each
// the median of three runs by CPU time (user and system), side by side in
// one run; then what making one number costs the library, in this process.
//
//   checkdigit_generate_bench [COUNT]    (default 10000000)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "timed_run.hpp"

namespace {

bench::Timing MedianOfThree(const std::vector<std::string>& argv,
                            const std::filesystem::path& output) {
  constexpr int kRuns = 3;
  std::vector<bench::Timing> runs;
  runs.reserve(kRuns);
  for (int run = 0; run < kRuns; ++run) {
    runs.push_back(bench::TimedRun(argv, output.c_str()));
  }
  std::sort(runs.begin(), runs.end(),
            [](const bench::Timing& left, const bench::Timing& right) {
              return left.cpu < right.cpu;
            });
  return runs[1];
}

// Nanoseconds a call of `make(index)` takes, over `count` indexes; what it
// gives is summed so that no call can be left out.
template <typename Make>
double NanosecondsEach(std::uint64_t count, Make make) {
  std::uint64_t sum = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t index = 0; index < count; ++index) {
    sum += static_cast<std::uint64_t>(make(index));
  }
  const std::chrono::duration<double, std::nano> took =
      std::chrono::steady_clock::now() - start;
  std::printf("%s", sum == 0 ? " " : "");
  return took.count() / static_cast<double>(count);
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::stoull(argv[1]) : 10'000'000;
  const std::string countText = std::to_string(count);
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "checkdigit-generate-bench.txt";
  const bench::Timing floor =
      MedianOfThree({WRITE_FLOOR_PROGRAM, countText}, file);
  const bench::Timing tool = MedianOfThree(
      {CHECKDIGIT_BATCH_PROGRAM, "--generate=" + countText}, file);
  std::filesystem::remove(file);
  std::printf(
      "%s valid numbers to a file: checkdigit-batch %.3f s CPU (%.3f s wall, "
      "%ld KiB), write floor %.3f s CPU (%.3f s wall): %.2fx the floor\n",
      countText.c_str(), tool.cpu, tool.wall, tool.memory, floor.cpu,
      floor.wall, tool.cpu / floor.cpu);

  // The floor's cost a line, and the parts of making one.
  const double generate = NanosecondsEach(count, [](std::uint64_t index) {
    return checkdigit::Generate(checkdigit::Result::Valid, 0, index).view()[8];
  });
  const double check = NanosecondsEach(count, [](std::uint64_t index) {
    const checkdigit::detail::EightDigits head =
        checkdigit::detail::EightDigitsOf(index % 100'000'000);
    return checkdigit::ComputeCheckDigit({head.data(), head.size()});
  });
  std::printf(
      "a line: write floor %.1f ns; Generate %.1f ns, of which eight digits "
      "and their check digit %.1f ns\n",
      floor.cpu / static_cast<double>(count) * 1e9, generate, check);
}
