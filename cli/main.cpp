/*
 * Passes the arguments to the driver, which ends the process, so `main` never returns.
 */
#include "cli.hpp"

int main(int argc, char* argv[]) {
  cli::RunCommandLine(cli::ArgumentsAfterName(argc, argv));
}
