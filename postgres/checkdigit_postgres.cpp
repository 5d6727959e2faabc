// The check-digit rule inside PostgreSQL: C entry points over the library.
// Every text is read where the server holds it; nothing is copied or
// allocated per row except what the server itself must do to detoast a
// compressed or out-of-line value, which is freed again at once.
#include <cstdint>
#include <string_view>

#include "checkdigit/checkdigit.hpp"

extern "C" {
#include "postgres.h"
// postgres.h comes first.
#include "fmgr.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(checkdigit_decide);
PG_FUNCTION_INFO_V1(checkdigit_is_valid);
PG_FUNCTION_INFO_V1(checkdigit_compute);
}

namespace {

// The bytes of a text argument, in place; the server keeps no trailing NUL.
std::string_view TextView(const text* value) {
  return {VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value)};
}

}  // namespace

// checkdigit_decide(text) RETURNS integer: 0, 1 or 2, what the checkdigit
// program answers for the text as its one argument.
extern "C" Datum checkdigit_decide(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const auto result =
      static_cast<std::int32_t>(checkdigit::Decide(TextView(number)));
  PG_FREE_IF_COPY(number, 0);
  PG_RETURN_INT32(result);
}

// checkdigit_is_valid(text) RETURNS boolean: checkdigit_decide(text) = 0.
extern "C" Datum checkdigit_is_valid(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const bool valid =
      checkdigit::Decide(TextView(number)) == checkdigit::Result::Valid;
  PG_FREE_IF_COPY(number, 0);
  PG_RETURN_BOOL(valid);
}

// checkdigit_compute(text) RETURNS integer: the check digit of a head, from
// its first eight characters; NULL for the empty head.
extern "C" Datum checkdigit_compute(PG_FUNCTION_ARGS) {
  text* head = PG_GETARG_TEXT_PP(0);
  const std::int32_t checkDigit =
      checkdigit::ComputeCheckDigit(TextView(head));
  PG_FREE_IF_COPY(head, 0);
  if (checkDigit < 0) {
    PG_RETURN_NULL();
  }
  PG_RETURN_INT32(checkDigit);
}
