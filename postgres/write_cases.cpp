// Writes the shared table of argument cases as SQL, so that the regression
// suite runs the very cases the program's tests run.
#include <cstdio>
#include <string_view>

#include "argument_cases.hpp"

int main() {
  std::printf("CREATE TEMP TABLE cases (argument text, expected integer);\n");
  std::printf("INSERT INTO cases VALUES\n");
  const char* separator = "  ";
  for (const auto& [argument, result] : testsupport::kArgumentCases) {
    std::printf("%s(E'", separator);
    for (const char character : argument) {
      std::printf("\\x%02x", static_cast<unsigned char>(character));
    }
    std::printf("', %d)\n", static_cast<int>(result));
    separator = ", ";
  }
  std::printf(";\n");
}
