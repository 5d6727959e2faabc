// Runs a fuzz target once on each file named on its command line, for
// builds without libFuzzer (the sanitizer builds of g++).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size);

int main(int argc, char** argv) {
  std::size_t replayed = 0;
  for (int index = 1; index < argc; ++index) {
    for (const auto& entry : std::filesystem::directory_iterator{argv[index]}) {
      std::ifstream file{entry.path(), std::ios::binary};
      const std::vector<std::uint8_t> bytes{
          std::istreambuf_iterator<char>{file}, {}};
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
