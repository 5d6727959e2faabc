// A program of a library user's: prints, for each of its arguments, the
// code `checkdigit::Decide` gives it, one per line, the arguments decided
// all at once, which links the library's compiled part.
#include <checkdigit/checkdigit.hpp>
#include <checkdigit/many.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  const auto count = static_cast<std::size_t>(argc - 1);
  std::vector<std::size_t> lengths;
  for (std::size_t index = 0; index < count; ++index) {
    lengths.push_back(std::strlen(argv[index + 1]));
  }
  std::vector<std::int8_t> codes(count);
  checkdigit::DecidePointers(argv + 1, lengths.data(), count, codes.data());
  for (std::size_t index = 0; index < count; ++index) {
    std::printf("%d\n", static_cast<int>(codes[index]));
  }
}
