// Starting a program the way the benchmarks time it.
#ifndef CHECKDIGIT_BENCH_TIMED_RUN_HPP
#define CHECKDIGIT_BENCH_TIMED_RUN_HPP

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Standard output on /dev/null, set up once and used in place (POSIX leaves
// copies of such an object undefined).
struct ToDevNull {
  ToDevNull() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null",
                                     O_WRONLY, 0);
  }
  posix_spawn_file_actions_t actions{};
};

// Starts `argv` (the program first) with standard output on /dev/null,
// waits for it, and returns the seconds that took. Exits the benchmark if
// the program cannot be started.
inline double TimedRun(std::vector<std::string> argv) {
  static const ToDevNull output;
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& argument : argv) {
    pointers.push_back(argument.data());
  }
  pointers.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, pointers.front(), &output.actions, nullptr,
                  pointers.data(), environ) != 0) {
    std::perror(pointers.front());
    std::exit(1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace bench

#endif  // CHECKDIGIT_BENCH_TIMED_RUN_HPP
