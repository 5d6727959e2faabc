/* A C program of a library user's: prints, for each of its arguments, the
 * code checkdigit_decide gives it and the sentence of why, one a line. */
#include <checkdigit/checkdigit.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
  int index;
  /* The library loaded must be the one whose header this was built with. */
  if (checkdigit_version_number() != CHECKDIGIT_VERSION_NUMBER) {
    fprintf(stderr, "built against checkdigit %s, but %s is loaded\n",
            CHECKDIGIT_VERSION_STRING, checkdigit_version());
    return 1;
  }
  for (index = 1; index < argc; ++index) {
    char sentence[CHECKDIGIT_SENTENCE_CAPACITY];
    const size_t length = strlen(argv[index]);
    checkdigit_sentence(argv[index], length, sentence, sizeof sentence);
    printf("%d %s\n", (int)checkdigit_decide(argv[index], length), sentence);
  }
  return 0;
}
