/* The check-digit rule inside SQLite: a loadable extension over the C
 * interface of the checkdigit library. Every function answers what the
 * PostgreSQL extension of the same name answers, and is registered
 * deterministic and innocuous, so that CHECK constraints, expression indexes
 * and generated columns may use it.
 *
 * An argument is read as bytes: a text's or a blob's as they are stored, and
 * an integer's or a real's as SQLite's own text of it (what CAST(x AS TEXT)
 * gives), so that a number column that lost its leading zeros answers as the
 * checkdigit program answers for that text. NULL gives NULL. */
#include <checkdigit/checkdigit.h>
#include <sqlite3ext.h>
#include <stdio.h>
#include <string.h>

SQLITE_EXTENSION_INIT1

/* An answer of the extension: it sets the result of `context` for the bytes
 * of its argument, which is not NULL. */
typedef void answer_of(sqlite3_context *context, const char *text, size_t length);

/* Every function is this one call: NULL gives NULL; a blob or a text is read
 * as it is, anything else as its text; and the answer that the function was
 * registered with gives the result. */
static void call(sqlite3_context *context, int count, sqlite3_value **values) {
  sqlite3_value *value = values[0];
  const int type = sqlite3_value_type(value);
  const char *text = 0;
  size_t length = 0;
  (void)count;
  if (type == SQLITE_NULL) {
    return;
  }
  text = type == SQLITE_BLOB ? (const char *)sqlite3_value_blob(value)
                             : (const char *)sqlite3_value_text(value);
  length = (size_t)sqlite3_value_bytes(value);
  if (text == 0 && length != 0) {
    sqlite3_result_error_nomem(context);
    return;
  }
  (*(answer_of *const *)sqlite3_user_data(context))(context, text == 0 ? "" : text, length);
}

/* checkdigit_decide(x): 0, 1 or 2, what the checkdigit program answers for
 * the text as its one argument. */
static void decide(sqlite3_context *context, const char *text, size_t length) {
  sqlite3_result_int(context, checkdigit_decide(text, length));
}

/* checkdigit_is_valid(x): 1 when checkdigit_decide(x) is 0, else 0. */
static void is_valid(sqlite3_context *context, const char *text, size_t length) {
  sqlite3_result_int(context, checkdigit_decide(text, length) == CHECKDIGIT_VALID);
}

/* checkdigit_explain(x): the JSON object of checkdigit-batch --json for the
 * text as a line, without its file, line and input. */
static void explain(sqlite3_context *context, const char *text, size_t length) {
  checkdigit_explanation explanation = {.size = sizeof(checkdigit_explanation)};
  char json[128];
  int written = 0;
  uint32_t index = 0;
  checkdigit_explain(text, length, &explanation);
  written = snprintf(json, sizeof json, "{\"result\":\"%s\",\"code\":%d",
                     checkdigit_result_name(explanation.result), (int)explanation.result);
  if (explanation.result != CHECKDIGIT_MALFORMED) {
    written += snprintf(json + written, sizeof json - (size_t)written, ",\"expected\":[");
    for (index = 0; index < explanation.expected_count; ++index) {
      written += snprintf(json + written, sizeof json - (size_t)written, "%s%d",
                          index == 0 ? "" : ",", (int)explanation.expected[index]);
    }
    written += snprintf(json + written, sizeof json - (size_t)written, "]");
  } else {
    written += snprintf(json + written, sizeof json - (size_t)written, ",\"reason\":\"%s\"",
                        checkdigit_reason_name(explanation.reason));
    if (explanation.reason == CHECKDIGIT_REASON_LENGTH) {
      written += snprintf(json + written, sizeof json - (size_t)written, ",\"length\":%llu",
                          (unsigned long long)explanation.length);
    } else if (explanation.reason == CHECKDIGIT_REASON_NOT_INTEGER_TEXT) {
      written += snprintf(json + written, sizeof json - (size_t)written, ",\"position\":%d",
                          (int)explanation.position);
    }
  }
  written += snprintf(json + written, sizeof json - (size_t)written, "}");
  sqlite3_result_text(context, json, written, SQLITE_TRANSIENT);
}

/* checkdigit_compute(x): the digit that completes the head (eight characters
 * once trimmed) into a valid number; NULL when none does. */
static void compute(sqlite3_context *context, const char *head, size_t length) {
  checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
  checkdigit_complete(head, length, &completion);
  if (completion.digit >= 0) {
    sqlite3_result_int(context, completion.digit);
  }
}

/* checkdigit_complete(x): the trimmed head followed by that digit; NULL when
 * none does. */
static void complete(sqlite3_context *context, const char *head, size_t length) {
  checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
  checkdigit_complete(head, length, &completion);
  if (completion.digit >= 0) {
    sqlite3_result_text(context, completion.number, (int)sizeof completion.number,
                        SQLITE_TRANSIENT);
  }
}

/* checkdigit_compact(x): the text without its leading and trailing spaces,
 * as the program trims its argument. */
static void compact(sqlite3_context *context, const char *text, size_t length) {
  size_t start = 0;
  const size_t kept = checkdigit_compact(text, length, &start);
  sqlite3_result_text64(context, text + start, kept, SQLITE_TRANSIENT, SQLITE_UTF8);
}

/* checkdigit_sentence(x): the library's sentence of why the text is or is
 * not a valid number. */
static void sentence(sqlite3_context *context, const char *text, size_t length) {
  char why[CHECKDIGIT_SENTENCE_CAPACITY];
  const size_t written = checkdigit_sentence(text, length, why, sizeof why);
  sqlite3_result_text(context, why, (int)written, SQLITE_TRANSIENT);
}

/* The entry point that SQLite looks for in a file named checkdigit. */
__attribute__((visibility("default"))) int sqlite3_checkdigit_init(sqlite3 *db, char **error, const sqlite3_api_routines *api) {
  static const struct {
    const char *name;
    answer_of *answer;
  } functions[] = {
      {"checkdigit_decide", decide},     {"checkdigit_is_valid", is_valid},
      {"checkdigit_explain", explain},   {"checkdigit_compute", compute},
      {"checkdigit_complete", complete}, {"checkdigit_compact", compact},
      {"checkdigit_sentence", sentence},
  };
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  size_t index = 0;
  int status = SQLITE_OK;
  SQLITE_EXTENSION_INIT2(api);
  for (index = 0; index < sizeof functions / sizeof functions[0] && status == SQLITE_OK; ++index) {
    /* The function's answer is its user data: the address of its entry. */
    status = sqlite3_create_function(db, functions[index].name, 1, flags,
                                     (void *)&functions[index].answer, call, 0, 0);
  }
  if (status != SQLITE_OK && error != 0) {
    *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
  }
  return status;
}
