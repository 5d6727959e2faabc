// Starting a program the way the benchmarks time it.
#ifndef CHECKDIGIT_BENCH_TIMED_RUN_HPP
#define CHECKDIGIT_BENCH_TIMED_RUN_HPP

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Standard output on a file, truncated, set up in place (POSIX leaves
// copies of such an object undefined).
struct OutputTo {
  explicit OutputTo(const char* path) {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, path,
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  ~OutputTo() { posix_spawn_file_actions_destroy(&actions); }
  OutputTo(const OutputTo&) = delete;
  OutputTo& operator=(const OutputTo&) = delete;
  OutputTo(OutputTo&&) = delete;
  OutputTo& operator=(OutputTo&&) = delete;
  posix_spawn_file_actions_t actions{};
};

// What a run took: seconds on the clock, seconds of CPU time (user and
// system) of the program itself, and its peak resident memory in KiB.
struct Timing {
  double wall = 0;
  double cpu = 0;
  long memory = 0;
};

// Starts `argv` (the program first) with standard output on `output`
// (/dev/null unless given), waits for it, and returns what that took. Exits
// the benchmark if the program cannot be started.
inline Timing TimedRun(std::vector<std::string> argv,
                       const char* output = "/dev/null") {
  const OutputTo to{output};
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& argument : argv) {
    pointers.push_back(argument.data());
  }
  pointers.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, pointers.front(), &to.actions, nullptr,
                  pointers.data(), environ) != 0) {
    std::perror(pointers.front());
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) +
           static_cast<double>(time.tv_usec) * 1e-6;
  };
  // glibc declares the peak inside a union, under two names.
  const long memory =
      usage.ru_maxrss;  // NOLINT(cppcoreguidelines-pro-type-union-access)
  return {
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count(),
      seconds(usage.ru_utime) + seconds(usage.ru_stime), memory};
}

// A program and its floor, run in pairs: each pair's order alternates, so
// that neither always runs on a machine the other has warmed or slowed.
// The median of each one's runs by CPU time, and the median of the pairs'
// ratios of CPU time (the program's over the floor's), which the machine's
// drift moves far less than either.
struct Paired {
  Timing program;
  Timing floor;
  double ratio = 0;
};

inline Paired RunPaired(const std::vector<std::string>& program,
                        const std::vector<std::string>& floor, int pairs = 7,
                        const char* output = "/dev/null") {
  std::vector<Timing> programs;
  std::vector<Timing> floors;
  std::vector<double> ratios;
  for (int pair = 0; pair < pairs; ++pair) {
    Timing first;
    Timing second;
    if (pair % 2 == 0) {
      first = TimedRun(program, output);
      second = TimedRun(floor, output);
    } else {
      second = TimedRun(floor, output);
      first = TimedRun(program, output);
    }
    programs.push_back(first);
    floors.push_back(second);
    ratios.push_back(first.cpu / second.cpu);
  }
  const auto byCpu = [](const Timing& left, const Timing& right) {
    return left.cpu < right.cpu;
  };
  std::sort(programs.begin(), programs.end(), byCpu);
  std::sort(floors.begin(), floors.end(), byCpu);
  std::sort(ratios.begin(), ratios.end());
  const auto middle = static_cast<std::size_t>(pairs / 2);
  return {programs[middle], floors[middle], ratios[middle]};
}

}  // namespace bench

#endif  // CHECKDIGIT_BENCH_TIMED_RUN_HPP
