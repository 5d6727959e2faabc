// What one run of the program costs, measured against a floor: a static C
// program that only writes "0" CR LF. The two are started alternately, many
// times each, with standard output on /dev/null; the table gives the median
// of the paired ratios of wall time, the median times, and each one's peak
// resident memory.
//
//   checkdigit_process_bench [PAIRS]    (default 2000)
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "timed_run.hpp"

namespace {

// The peak resident memory of `program` itself, read from /proc while it
// stops on its way out. (The maximum that wait4 reports would include the
// image of this process before the child's exec.)
long PeakResidentKibibytes(const char* program, const std::string& argument) {
  const pid_t child = fork();
  if (child == 0) {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    static_cast<void>(raise(SIGSTOP));
    execl(program, program, argument.c_str(), nullptr);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);  // stopped before the exec
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  long peak = -1;
  while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      std::ifstream statusFile{"/proc/" + std::to_string(child) + "/status"};
      for (std::string line; std::getline(statusFile, line);) {
        if (line.starts_with("VmHWM:")) {
          peak = std::stol(line.substr(6));
        }
      }
    }
    // Pass on any signal but the trap of our own stop.
    const int signal = WSTOPSIG(status) == SIGTRAP ? 0 : WSTOPSIG(status);
    ptrace(PTRACE_CONT, child, nullptr, signal);
  }
  return peak;
}

double Median(std::vector<double> values) {
  const auto middle = values.begin() + std::ssize(values) / 2;
  std::nth_element(values.begin(), middle, values.end());
  return *middle;
}

void Compare(const char* label, const std::string& argument, int pairs) {
  std::vector<double> ratios;
  std::vector<double> programTimes;
  std::vector<double> floorTimes;
  for (int pair = 0; pair < pairs; ++pair) {
    // Alternate which one goes first, so that neither always runs warm.
    double program = 0;
    double floor = 0;
    if (pair % 2 == 0) {
      program = bench::TimedRun({CHECKDIGIT_PROGRAM, argument}).wall;
      floor = bench::TimedRun({FLOOR_PROGRAM, argument}).wall;
    } else {
      floor = bench::TimedRun({FLOOR_PROGRAM, argument}).wall;
      program = bench::TimedRun({CHECKDIGIT_PROGRAM, argument}).wall;
    }
    ratios.push_back(program / floor);
    programTimes.push_back(program);
    floorTimes.push_back(floor);
  }
  std::printf("%-26s %7.3fx %10.1f us %10.1f us %8ld KiB %8ld KiB\n", label,
              Median(ratios), Median(programTimes) * 1e6,
              Median(floorTimes) * 1e6,
              PeakResidentKibibytes(CHECKDIGIT_PROGRAM, argument),
              PeakResidentKibibytes(FLOOR_PROGRAM, argument));
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::stoi(argv[1]) : 2000;

  // The longest single argument Linux passes: 128 KiB with its NUL.
  constexpr std::size_t kLongest = 128 * 1024 - 1;
  const std::string number = "123456788";
  const std::size_t spaces = (kLongest - number.size()) / 4;
  const std::string longArgument = std::string(spaces, ' ') +
                                   std::string(kLongest - 2 * spaces, '1') +
                                   std::string(spaces, ' ');

  std::printf("%d runs of each, alternating\n", pairs);
  std::printf("%-26s %8s %13s %13s %12s %12s\n", "argument", "ratio",
              "checkdigit", "floor", "peak RSS", "floor RSS");
  Compare("123456788", number, pairs);
  Compare("128 KiB of spaces, digits", longArgument, pairs);
}
