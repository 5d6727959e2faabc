/* The floor of the batch benchmark: the least a program can do to read the
   same file and give an answer per line. It reads in the same blocks,
   splits at LF with memchr and writes a constant "0" CR LF per line. */
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

enum { kBlock = 1 << 17 };

static char in[kBlock];
static char out[kBlock];

int main(int argc, char** argv) {
  const int file = argc > 1 ? open(argv[1], O_RDONLY) : 0;
  size_t used = 0;
  ssize_t got;
  while ((got = read(file, in, sizeof in)) > 0) {
    const char* next = in;
    const char* end = in + got;
    const char* line;
    while ((line = memchr(next, '\n', (size_t)(end - next))) != NULL) {
      if (sizeof out - used < 3) {
        if (write(1, out, used) != (ssize_t)used) return 1;
        used = 0;
      }
      memcpy(out + used, "0\r\n", 3);
      used += 3;
      next = line + 1;
    }
  }
  return write(1, out, used) == (ssize_t)used && got == 0 ? 0 : 1;
}
