/* The floor of writing test numbers: the least a program can do to write
   COUNT lines of nine digits and a line feed. Each line is copied on its
   own into a block of the batch tool's size, which is written when full, as
   a program that makes its lines must at least do. */
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kLine = 10, kBlock = 1 << 17 };

static _Alignas(64) char block[kBlock];

static int Write(size_t size) { return write(1, block, size) == (ssize_t)size; }

int main(int argc, char** argv) {
  unsigned long long left = argc > 1 ? strtoull(argv[1], NULL, 10) : 0;
  size_t used = 0;
  for (; left > 0; --left) {
    if (kBlock - used < kLine) {
      if (!Write(used)) return 1;
      used = 0;
    }
    memcpy(block + used, "123456788\n", kLine);
    used += kLine;
  }
  return Write(used) ? 0 : 1;
}
