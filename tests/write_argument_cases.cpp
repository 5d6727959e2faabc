// Writes the shared table of argument cases, one per line: the hex of the
// argument's bytes, a space and the code. The bindings' suites read it, so
// that they run the very cases the program's tests run.
#include <cstdio>

#include "argument_cases.hpp"

int main() {
  for (const auto& [argument, result] : testsupport::kArgumentCases) {
    for (const char character : argument) {
      std::printf("%02x", static_cast<unsigned char>(character));
    }
    std::printf(" %d\n", static_cast<int>(result));
  }
}
