#include "batch.hpp"
#include "cli.hpp"

int main(int argc, char* argv[]) {
  return batch::RunBatch(cli::ArgumentsAfterName(argc, argv));
}
