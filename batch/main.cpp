#include <cstddef>
#include <span>

#include "batch.hpp"

int main(int argc, char* argv[]) {
  const auto count = static_cast<std::size_t>(argc > 0 ? argc - 1 : 0);
  return batch::RunBatch({argv + (argc > 0 ? 1 : 0), count});
}
