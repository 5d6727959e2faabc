/* What the Java benchmark is measured against: the C interface called from
 * C on the same million test numbers (a third of each kind, seed 1), laid
 * end to end. It prints two lines, each the best of several runs:
 *   decide_many NS   a number, by checkdigit_decide_many over all of them
 *   decide NS        a call of checkdigit_decide, one number a call */
#include <checkdigit/checkdigit.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { numbers = 1000000, runs = 15 };

static double now(void) {
  struct timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return (double)time.tv_sec * 1e9 + (double)time.tv_nsec;
}

int main(void) {
  char *texts = malloc((size_t)numbers * (CHECKDIGIT_LONGEST_TEST_NUMBER + 1));
  size_t *lengths = malloc(numbers * sizeof *lengths);
  size_t *starts = malloc(numbers * sizeof *starts);
  int8_t *codes = malloc(numbers);
  size_t at = 0;
  int kind = 0;
  int run = 0;
  double many = 1e300;
  double one = 1e300;
  long sum = 0;
  if (texts == NULL || lengths == NULL || starts == NULL || codes == NULL) {
    return 1;
  }
  for (kind = 0; kind < 3; ++kind) {
    const size_t first = (size_t)kind * (numbers / 3);
    const size_t count = kind == 2 ? numbers - first : numbers / 3;
    size_t index = 0;
    for (index = 0; index < count; ++index) {
      checkdigit_generate(kind, 1, index, texts + at, &lengths[first + index]);
      starts[first + index] = at;
      at += lengths[first + index];
    }
  }
  for (run = 0; run < runs; ++run) {
    double start = now();
    size_t index = 0;
    checkdigit_decide_many(texts, lengths, numbers, codes);
    if (now() - start < many) {
      many = now() - start;
    }
    sum += codes[run];
    start = now();
    for (index = 0; index < numbers; ++index) {
      sum += checkdigit_decide(texts + starts[index], lengths[index]);
    }
    if (now() - start < one) {
      one = now() - start;
    }
  }
  printf("decide_many %.2f\ndecide %.2f\n", many / numbers, one / numbers);
  free(texts), free(lengths), free(starts), free(codes);
  return sum < 0;
}
