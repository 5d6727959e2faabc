#include <cstddef>
#include <span>

#include "cli.hpp"

int main(int argc, char* argv[]) {
  // A program can be started with no argument list at all, not even its own
  // name; that is no argument either.
  const auto count = static_cast<std::size_t>(argc > 0 ? argc - 1 : 0);
  cli::RunCommandLine({argv + (argc > 0 ? 1 : 0), count});
}
