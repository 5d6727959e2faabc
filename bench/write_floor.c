/* The floor of writing test numbers: the least a program can do to write
   COUNT lines of nine digits and a line feed. It fills a block of the
   batch tool's size with such lines once and writes it over and over. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kLine = 10, kBlock = (1 << 17) / kLine * kLine };

static char block[kBlock];

int main(int argc, char** argv) {
  unsigned long long left = argc > 1 ? strtoull(argv[1], NULL, 10) : 0;
  for (size_t at = 0; at < kBlock; at += kLine) {
    memcpy(block + at, "123456788\n", kLine);
  }
  while (left > 0) {
    const unsigned long long lines =
        left < kBlock / kLine ? left : kBlock / kLine;
    const size_t size = (size_t)lines * kLine;
    if (write(1, block, size) != (ssize_t)size) return 1;
    left -= lines;
  }
  return 0;
}
