// The check-digit rule inside PostgreSQL: C entry points over the library.
// A function keeps what it answers from the release that named it on, in
// every release: expression indexes, constraints, stored generated columns
// and materialized views hold its answers, some through functions of their
// owners' that no catalog links to it. A new meaning is a new function.
// Every text is read where the server holds it; nothing is copied or
// allocated per row except what the server itself must do to detoast a
// compressed or out-of-line value, which is freed again at once, and the
// texts that a function returns.
//
// The server reports errors with longjmp, which skips C++ destructors: no
// object with a destructor may be alive where an error can be raised, and
// the library's values have none.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/numtext.hpp"

extern "C" {
#include "postgres.h"
// postgres.h comes first.
#include "fmgr.h"
#include "funcapi.h"
#include "lib/stringinfo.h"
#include "utils/builtins.h"
#include "utils/fmgrprotos.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(checkdigit_decide);
PG_FUNCTION_INFO_V1(checkdigit_is_valid);
PG_FUNCTION_INFO_V1(checkdigit_compute);
PG_FUNCTION_INFO_V1(checkdigit_check_digit);
PG_FUNCTION_INFO_V1(checkdigit_complete);
PG_FUNCTION_INFO_V1(checkdigit_compact);
PG_FUNCTION_INFO_V1(checkdigit_explain);
PG_FUNCTION_INFO_V1(checkdigit_explain_json);
PG_FUNCTION_INFO_V1(checkdigit_sentence);
PG_FUNCTION_INFO_V1(checkdigit_number_in_compact_form);
PG_FUNCTION_INFO_V1(checkdigit_generate);
}

namespace {

// The bytes of a text argument, in place; the server keeps no trailing NUL.
std::string_view TextView(const text* value) {
  return {VARDATA_ANY(value), VARSIZE_ANY_EXHDR(value)};
}

text* TextOf(std::string_view bytes) {
  return cstring_to_text_with_len(bytes.data(), static_cast<int>(bytes.size()));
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

// checkdigit_compute(text) RETURNS integer, as 1.0 declared it: the check
// digit of a head, from its first eight characters as they are, whatever the
// number it makes; NULL for the empty head. Kept for what databases store of
// it; checkdigit_check_digit is the digit that completes a head.
extern "C" Datum checkdigit_compute(PG_FUNCTION_ARGS) {
  text* head = PG_GETARG_TEXT_PP(0);
  const std::int32_t checkDigit = checkdigit::ComputeCheckDigit(TextView(head));
  PG_FREE_IF_COPY(head, 0);
  if (checkDigit < 0) {
    PG_RETURN_NULL();
  }
  PG_RETURN_INT32(checkDigit);
}

// checkdigit_check_digit(text) RETURNS integer: the digit that completes the
// head into a valid number, or NULL when none does.
extern "C" Datum checkdigit_check_digit(PG_FUNCTION_ARGS) {
  text* head = PG_GETARG_TEXT_PP(0);
  const checkdigit::Completion completion =
      checkdigit::Complete(TextView(head));
  PG_FREE_IF_COPY(head, 0);
  if (!completion.digit) {
    PG_RETURN_NULL();
  }
  PG_RETURN_INT32(*completion.digit);
}

// checkdigit_complete(text) RETURNS text: the head completed into a valid
// number, or NULL when no digit does.
extern "C" Datum checkdigit_complete(PG_FUNCTION_ARGS) {
  text* head = PG_GETARG_TEXT_PP(0);
  const checkdigit::Completion completion =
      checkdigit::Complete(TextView(head));
  PG_FREE_IF_COPY(head, 0);
  if (!completion.digit) {
    PG_RETURN_NULL();
  }
  PG_RETURN_TEXT_P(TextOf(completion.number));
}

// checkdigit_compact(text) RETURNS text: the text without its leading and
// trailing spaces, as the program trims its argument.
extern "C" Datum checkdigit_compact(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  text* compact = TextOf(checkdigit::numtext::TrimSpacesView(TextView(number)));
  PG_FREE_IF_COPY(number, 0);
  PG_RETURN_TEXT_P(compact);
}

// checkdigit_explain(text) RETURNS jsonb: the library's JSON object of the
// explanation, the one `checkdigit-batch --json` gives for the text as a
// line.
extern "C" Datum checkdigit_explain(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const std::string_view bytes = TextView(number);
  const checkdigit::Json json = checkdigit::JsonOf(checkdigit::Explain(bytes));
  PG_FREE_IF_COPY(number, 0);
  char* object = pnstrdup(json.view().data(), json.size());
  const Datum jsonb = DirectFunctionCall1(jsonb_in, CStringGetDatum(object));
  pfree(object);
  PG_RETURN_DATUM(jsonb);
}

// checkdigit_explain_json(text) RETURNS text: that object as the library
// writes it, byte for byte as every other surface gives it; a jsonb keeps
// its members in an order of its own.
extern "C" Datum checkdigit_explain_json(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const checkdigit::Json json =
      checkdigit::JsonOf(checkdigit::Explain(TextView(number)));
  PG_FREE_IF_COPY(number, 0);
  PG_RETURN_TEXT_P(TextOf(json.view()));
}

// checkdigit_sentence(text) RETURNS text: the library's sentence of why the
// text is or is not a valid number.
extern "C" Datum checkdigit_sentence(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const std::string_view bytes = TextView(number);
  const checkdigit::Sentence sentence =
      checkdigit::SentenceOf(checkdigit::Explain(bytes));
  PG_FREE_IF_COPY(number, 0);
  PG_RETURN_TEXT_P(TextOf(sentence.view()));
}

// checkdigit_number_in_compact_form(text) RETURNS boolean: true for a valid
// number without leading or trailing spaces. Any other text raises
// check_violation, with a detail that says what is wrong: the check constraint
// of the domain checkdigit_number.
extern "C" Datum checkdigit_number_in_compact_form(PG_FUNCTION_ARGS) {
  text* number = PG_GETARG_TEXT_PP(0);
  const std::string_view bytes = TextView(number);
  const checkdigit::Explanation explanation = checkdigit::Explain(bytes);
  if (explanation.result == checkdigit::Result::Valid &&
      explanation.length == bytes.size()) {
    PG_FREE_IF_COPY(number, 0);
    PG_RETURN_BOOL(true);
  }

  // A valid number with spaces around it is refused for the one spelling a
  // column keeps; anything else, for what the library's sentence says.
  const bool spaced = explanation.result == checkdigit::Result::Valid;
  const checkdigit::Sentence sentence = checkdigit::SentenceOf(explanation);
  const char* hint =
      spaced ? "Store checkdigit_compact(value) instead." : nullptr;
  StringInfoData detail;
  initStringInfo(&detail);
  if (spaced) {
    appendStringInfoString(&detail, "It has leading or trailing spaces.");
  } else {
    appendBinaryStringInfo(&detail, sentence.view().data(),
                           static_cast<int>(sentence.size()));
  }
  ereport(ERROR, (errcode(ERRCODE_CHECK_VIOLATION),
                  errmsg("value \"%s\" is not a valid checkdigit_number",
                         text_to_cstring(number)),
                  errdetail_internal("%s", detail.data),
                  hint != nullptr ? errhint("%s", hint) : 0));
  PG_RETURN_BOOL(false);  // not reached
}

// checkdigit_generate(count bigint, kind text, seed bigint) RETURNS SETOF
// text: the library's test numbers 0 to count - 1 of the kind and the
// sequence, the seed's 64 bits read as unsigned (-1 is 2^64 - 1), one a row.
extern "C" Datum checkdigit_generate(PG_FUNCTION_ARGS) {
  struct Sequence {
    checkdigit::Result kind;
    std::uint64_t seed;
  };
  if (SRF_IS_FIRSTCALL()) {
    FuncCallContext* call = SRF_FIRSTCALL_INIT();
    const int64 count = PG_GETARG_INT64(0);
    const std::optional<checkdigit::Result> kind =
        checkdigit::ResultNamed(TextView(PG_GETARG_TEXT_PP(1)));
    if (count < 0) {
      ereport(ERROR,
              (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
               errmsg("count of checkdigit_generate must not be negative")));
    }
    if (!kind) {
      const auto name = [](checkdigit::Result result) {
        return checkdigit::NameOf(result).data();
      };
      ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                      errmsg("unknown kind \"%s\" for checkdigit_generate",
                             text_to_cstring(PG_GETARG_TEXT_PP(1))),
                      errhint("The kinds are %s, %s and %s.",
                              name(checkdigit::Result::Valid),
                              name(checkdigit::Result::Invalid),
                              name(checkdigit::Result::Malformed))));
    }
    auto* sequence = static_cast<Sequence*>(
        MemoryContextAlloc(call->multi_call_memory_ctx, sizeof(Sequence)));
    *sequence = {*kind, static_cast<std::uint64_t>(PG_GETARG_INT64(2))};
    call->user_fctx = sequence;
    call->max_calls = static_cast<uint64>(count);
  }
  FuncCallContext* call = SRF_PERCALL_SETUP();
  if (call->call_cntr == call->max_calls) {
    SRF_RETURN_DONE(call);
  }
  const auto* sequence = static_cast<const Sequence*>(call->user_fctx);
  const checkdigit::TestNumber number =
      checkdigit::Generate(sequence->kind, sequence->seed, call->call_cntr);
  SRF_RETURN_NEXT(call, PointerGetDatum(TextOf(number)));
}
