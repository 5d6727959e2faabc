/* The floor of the process benchmark: the least a program can do to give
   the same answer, write "0" CR LF and exit. */
#include <unistd.h>

int main(void) { return write(STDOUT_FILENO, "0\r\n", 3) == 3 ? 0 : 1; }
