/*
 * Hands the command line to RunBatch and returns its status.
 */
#include "batch.hpp"

int main(int argc, char* argv[]) { return batch::RunBatch(argc, argv); }
