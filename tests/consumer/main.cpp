// A program of a library user's: prints, for each of its arguments, the
// code `checkdigit::Decide` gives it, one per line.
#include <checkdigit/checkdigit.hpp>
#include <cstdio>

int main(int argc, char** argv) {
  for (int index = 1; index < argc; ++index) {
    std::printf("%d\n", static_cast<int>(checkdigit::Decide(argv[index])));
  }
}
