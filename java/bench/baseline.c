/* What the Java benchmark is measured against: the C interface called from
 * C on the same million test numbers (a third of each kind, seed 1, in the
 * order Bench.java shuffles them to), laid end to end. It prints two lines,
 * each the best of several runs:
 *   decide_many NS   a number, by checkdigit_decide_many over all of them
 *   decide NS        a call of checkdigit_decide, one number a call */
#include <checkdigit/checkdigit.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { numbers = 1000000, runs = 15 };

static double now(void) {
  struct timespec time;
  clock_gettime(CLOCK_MONOTONIC, &time);
  return (double)time.tv_sec * 1e9 + (double)time.tv_nsec;
}

/* The order Bench.java shuffles the numbers to: Fisher and Yates's, drawn
 * from a 64-bit linear congruential sequence, the same in both. */
static void shuffle(size_t *starts, size_t *lengths) {
  uint64_t state = 1;
  size_t index = 0;
  for (index = numbers - 1; index > 0; --index) {
    size_t other = 0;
    size_t swap = 0;
    state = state * 6364136223846793005u + 1442695040888963407u;
    other = (size_t)((state >> 33) % (index + 1));
    swap = starts[index];
    starts[index] = starts[other];
    starts[other] = swap;
    swap = lengths[index];
    lengths[index] = lengths[other];
    lengths[other] = swap;
  }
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
  shuffle(starts, lengths);
  /* Laid end to end again, in the shuffled order. */
  {
    char *shuffled = malloc(at);
    size_t index = 0;
    size_t to = 0;
    if (shuffled == NULL) {
      return 1;
    }
    for (index = 0; index < numbers; ++index) {
      memcpy(shuffled + to, texts + starts[index], lengths[index]);
      starts[index] = to;
      to += lengths[index];
    }
    free(texts);
    texts = shuffled;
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
