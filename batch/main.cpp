#include <span>

#include "batch.hpp"

int main(int argc, char* argv[]) {
  return batch::RunBatch(
      argc < 1 ? std::span<const char* const>{}
               : std::span<const char* const>{argv + 1,
                                              static_cast<std::size_t>(argc - 1)});
}
