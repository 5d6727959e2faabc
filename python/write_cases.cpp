// Writes the shared table of argument cases, one per line as the hex of the
// argument's bytes, a space and the code, so that the Python tests run the
// very cases the program's tests run.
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
