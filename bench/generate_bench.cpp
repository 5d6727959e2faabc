// checkdigit-batch --generate writing valid test numbers to a file, against
// the floor of that job (a C program that copies as many lines of nine
// digits one by one into a block of the same size, written when full), in
// seven pairs of runs by CPU time (user and system), the ratio the median
// of the pairs'; then what making one number costs the library, in this
// process, as the tool makes it.
//
//   checkdigit_generate_bench [COUNT]    (default 10000000)
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "timed_run.hpp"

namespace {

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
  const bench::Paired paired =
      bench::RunPaired({CHECKDIGIT_BATCH_PROGRAM, "--generate=" + countText},
                       {WRITE_FLOOR_PROGRAM, countText}, 7, file.c_str());
  const bench::Timing& tool = paired.program;
  const bench::Timing& floor = paired.floor;
  std::filesystem::remove(file);
  std::printf(
      "%s valid numbers to a file: checkdigit-batch %.3f s CPU (%.3f s wall, "
      "%ld KiB), write floor %.3f s CPU (%.3f s wall): %.2fx the floor\n",
      countText.c_str(), tool.cpu, tool.wall, tool.memory, floor.cpu,
      floor.wall, paired.ratio);

  // The floor's cost a line, and what --generate does for one, in this
  // process: GenerateLines a block at a time, as the tool calls it, and of
  // that the head's draw, and its eight digits with their check digit.
  constexpr std::size_t kBlock = 4096;
  std::vector<char> lines(kBlock * (checkdigit::kLongestTestNumber + 1));
  const double generate =
      NanosecondsEach(count / kBlock,
                      [&lines](std::uint64_t block) {
                        return checkdigit::GenerateLines(
                                   checkdigit::Result::Valid, 0, block * kBlock,
                                   kBlock, '\n', lines.data()) +
                               static_cast<std::size_t>(lines[block % kBlock]);
                      }) /
      kBlock;
  const checkdigit::Draws sequence{checkdigit::Result::Valid, 0, 0};
  const double draw = NanosecondsEach(count, [&sequence](std::uint64_t index) {
    checkdigit::Draws draws = sequence.Of(index);
    return draws.Below(checkdigit::detail::kHeads);
  });
  const double digits = NanosecondsEach(count, [](std::uint64_t index) {
    namespace detail = checkdigit::detail;
    const std::uint64_t head = index % detail::kHeads;
    const detail::EightDigits text = detail::EightDigitsOf(head);
    return detail::kCheckDigitOfTotal[detail::LastDigitsOfHead(
               checkdigit::numtext::LoadEightBytes(text.data()),
               detail::HalvesOf(head))] +
           text[7];
  });
  std::printf(
      "a line: write floor %.1f ns; GenerateLines %.1f ns, of which the "
      "head's draw %.1f ns, its eight digits and check digit %.1f ns\n",
      floor.cpu / static_cast<double>(count) * 1e9, generate, draw, digits);
}
