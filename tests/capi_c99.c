/* The C interface's header as a C99 program sees it: it must compile with
 * -std=c99 -pedantic -Werror, and its layout checks hold. */
#include <checkdigit/checkdigit.h>

int checkdigit_c99_decides(void) {
  checkdigit_explanation explanation = {.size = sizeof explanation};
  return checkdigit_explain("123456788", 9, &explanation) == 0 &&
         checkdigit_decide("123456788", 9) == CHECKDIGIT_VALID;
}
