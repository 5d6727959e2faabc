/* The check-digit rule inside SQLite: a loadable extension over the C
 * interface of the checkdigit library. Every function answers what the
 * PostgreSQL extension of the same name answers, and is registered
 * deterministic and innocuous, so that CHECK constraints, expression indexes
 * and generated columns may use it.
 *
 * An argument is read as bytes: a text's or a blob's as they are stored, and
 * an integer's or a real's as SQLite's own text of it (what CAST(x AS TEXT)
 * gives), so that a number column that lost its leading zeros answers as the
 * checkdigit program answers for that text. NULL gives NULL.
 *
 * checkdigit_generate(count, kind, seed) is a table-valued function: the
 * library's test numbers, one a row, as the PostgreSQL function of that
 * name gives them. */
#include <checkdigit/checkdigit.h>
#include <sqlite3ext.h>

SQLITE_EXTENSION_INIT1

/* An answer of the extension: it sets the result of `context` for the bytes
 * of its argument, which is not NULL. */
typedef void answer_of(sqlite3_context *context, const char *text,
                       size_t length);

/* Reads the argument `value` of a function into `*text` and `*length`: a
 * blob or a text as it is, anything else as its text. False when there is
 * nothing to answer: NULL, which gives NULL, or a conversion that ran out of
 * memory, whose error is set. */
static int read_argument(sqlite3_context *context, sqlite3_value *value,
                         const char **text, size_t *length) {
  const int type = sqlite3_value_type(value);
  if (type == SQLITE_NULL) {
    return 0;
  }
  /* A text is read as UTF-8, which SQLite converts it to from a UTF-16
   * database's encoding. */
  *text = type == SQLITE_BLOB ? (const char *)sqlite3_value_blob(value)
                              : (const char *)sqlite3_value_text(value);
  *length = (size_t)sqlite3_value_bytes(value);
  /* not covered: SQLite gives no text for a value with bytes only when its
   * conversion to text fails for memory and the next one, for the count of
   * bytes, succeeds; SQLite converts the values its out-of-memory test
   * passes in buffers it already has. */
  if (*text == 0 && *length != 0) {
    sqlite3_result_error_nomem(context);
    return 0; /* equivalent mutants: no test comes here (above). */
  }
  if (*text == 0) {
    *text = "";
  }
  return 1;
}

/* Every function but checkdigit_compact is this one call: the argument is
 * read (`read_argument`), and the answer that the function was registered
 * with gives the result. */
static void call(sqlite3_context *context, int count, sqlite3_value **values) {
  const char *text = 0;
  size_t length = 0; /* equivalent mutants: read_argument sets it. */
  (void)count;
  if (read_argument(context, values[0], &text, &length)) {
    (*(answer_of *const *)sqlite3_user_data(context))(context, text, length);
  }
}

/* checkdigit_decide(x): 0, 1 or 2, what the checkdigit program answers for
 * the text as its one argument. */
static void decide(sqlite3_context *context, const char *text, size_t length) {
  sqlite3_result_int(context, checkdigit_decide(text, length));
}

/* checkdigit_is_valid(x): 1 when checkdigit_decide(x) is 0, else 0. */
static void is_valid(sqlite3_context *context, const char *text,
                     size_t length) {
  sqlite3_result_int(context,
                     checkdigit_decide(text, length) == CHECKDIGIT_VALID);
}

/* checkdigit_explain(x): the library's JSON object of the explanation, the
 * one checkdigit-batch --json gives for the text as a line. */
static void explain(sqlite3_context *context, const char *text, size_t length) {
  char json[CHECKDIGIT_JSON_CAPACITY];
  const size_t written =
      checkdigit_explain_json(text, length, json, sizeof json);
  sqlite3_result_text(context, json, (int)written, SQLITE_TRANSIENT);
}

/* checkdigit_check_digit(x): the digit that completes the head (eight
 * characters once trimmed) into a valid number; NULL when none does. */
static void check_digit(sqlite3_context *context, const char *head,
                        size_t length) {
  checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
  checkdigit_complete(head, length, &completion);
  if (completion.digit >= 0) {
    sqlite3_result_int(context, completion.digit);
  }
}

/* checkdigit_complete(x): the trimmed head followed by that digit; NULL when
 * none does. */
static void complete(sqlite3_context *context, const char *head,
                     size_t length) {
  checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
  checkdigit_complete(head, length, &completion);
  if (completion.digit >= 0) {
    sqlite3_result_text(context, completion.number,
                        (int)sizeof completion.number, SQLITE_TRANSIENT);
  }
}

/* checkdigit_compact(x): the text without its leading and trailing spaces,
 * as the program trims its argument; a blob gives the blob of those bytes,
 * which need not be UTF-8, and anything else text. */
static void compact(sqlite3_context *context, int count,
                    sqlite3_value **values) {
  const char *text = 0;
  size_t length = 0; /* equivalent mutants: read_argument sets it. */
  size_t start = 0;  /* equivalent mutants: the call always sets it. */
  (void)count;
  if (!read_argument(context, values[0], &text, &length)) {
    return;
  }
  const size_t kept = checkdigit_compact(text, length, &start);
  if (sqlite3_value_type(values[0]) == SQLITE_BLOB) {
    sqlite3_result_blob64(context, text + start, kept, SQLITE_TRANSIENT);
  } else {
    sqlite3_result_text64(context, text + start, kept, SQLITE_TRANSIENT,
                          SQLITE_UTF8);
  }
}

/* checkdigit_sentence(x): the library's sentence of why the text is or is
 * not a valid number. */
static void sentence(sqlite3_context *context, const char *text,
                     size_t length) {
  char why[CHECKDIGIT_SENTENCE_CAPACITY];
  const size_t written = checkdigit_sentence(text, length, why, sizeof why);
  sqlite3_result_text(context, why, (int)written, SQLITE_TRANSIENT);
}

/* checkdigit_generate(count, kind, seed): an eponymous virtual table whose
 * rows are test numbers 0 to count - 1 of the kind ('valid' unless given,
 * or 'invalid' or 'malformed') and the sequence seed (0 unless given; its 64
 * bits read as unsigned, so -1 is 2^64 - 1), in the column `number`. */
enum { column_number, column_count, column_kind, column_seed, columns };

typedef struct generate_cursor {
  sqlite3_vtab_cursor base;
  sqlite3_int64 index;
  sqlite3_int64 count;
  int32_t kind;
  uint64_t seed;
} generate_cursor;

static int generate_connect(sqlite3 *db, void *data, int argc,
                            const char *const *argv, sqlite3_vtab **table,
                            char **error) {
  (void)data, (void)argc, (void)argv, (void)error;
  const int status = sqlite3_declare_vtab(
      db,
      "CREATE TABLE x(number TEXT, count HIDDEN, kind HIDDEN, seed HIDDEN)");
  if (status == SQLITE_OK) {
    /* SQLite sets the table's fields itself once it is returned. */
    *table = sqlite3_malloc(sizeof **table);
    if (*table == 0) {
      return SQLITE_NOMEM;
    }
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
  }
  return status;
}

static int generate_disconnect(sqlite3_vtab *table) {
  sqlite3_free(table);
  return SQLITE_OK;
}

/* The arguments are equality constraints on the hidden columns, passed to
 * the filter in the order count, kind, seed: idxNum has a bit for each that
 * is given. The count must be, and a plan in which an argument given is not
 * known yet (it comes from a table joined later) is refused. */
static int generate_best_index(sqlite3_vtab *table, sqlite3_index_info *info) {
  /* The constraint that gives each hidden column, by column - column_count;
   * -1 where none does. equivalent mutants: `+` makes room for more, never
   * read. */
  int argument[columns - column_count] = {-1, -1, -1};
  int unusable = 0;
  /* equivalent mutants: `<=` reads one entry past the constraints, within
   * SQLite's one allocation of the whole: an ORDER BY term or a usage slot,
   * whose bytes read as no equality on a hidden column. */
  for (int index = 0; index < info->nConstraint; ++index) {
    const struct sqlite3_index_constraint *constraint =
        &info->aConstraint[index];
    if (constraint->iColumn < column_count ||
        constraint->op != SQLITE_INDEX_CONSTRAINT_EQ) {
      continue;
    }
    if (!constraint->usable) {
      unusable |= 1 << constraint->iColumn;
    } else {
      argument[constraint->iColumn - column_count] = index;
    }
  }
  int given = 0;
  for (int column = column_count; column < columns; ++column) {
    const int constraint = argument[column - column_count];
    if (constraint >= 0) {
      info->aConstraintUsage[constraint].argvIndex = ++given;
      /* equivalent mutants: SQLite checks a constraint it is not told to
       * omit, and the hidden column holds what was given. */
      info->aConstraintUsage[constraint].omit = 1;
      info->idxNum |= 1 << column;
    }
  }
  if (unusable != 0) {
    return SQLITE_CONSTRAINT; /* a plan that gives every argument is to come */
  }
  if (argument[0] < 0) {
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("checkdigit_generate needs a count");
    return SQLITE_ERROR;
  }
  /* equivalent mutants: estimates, which steer only the order of a join. */
  info->estimatedCost = 1000;
  info->estimatedRows = 1000; /* equivalent mutants: as the cost. */
  return SQLITE_OK;
}

static int generate_open(sqlite3_vtab *table, sqlite3_vtab_cursor **cursor) {
  /* SQLite sets the base's fields, and the filter the rest before any is
   * read. */
  generate_cursor *opened = sqlite3_malloc(sizeof *opened);
  (void)table;
  if (opened == 0) {
    return SQLITE_NOMEM;
  }
  *cursor = &opened->base;
  return SQLITE_OK;
}

static int generate_close(sqlite3_vtab_cursor *cursor) {
  sqlite3_free(cursor);
  return SQLITE_OK;
}

/* Fails the statement with `message`, whose one %s is `value` in quotes:
 * its bytes, each that is not printable ASCII (a NUL among them) as \xHH. */
static int generate_refuse(sqlite3_vtab_cursor *cursor, const char *message,
                           sqlite3_value *value) {
  const unsigned char *bytes = sqlite3_value_text(value);
  const int length = sqlite3_value_bytes(value);
  sqlite3_str *shown = sqlite3_str_new(0);
  sqlite3_str_appendchar(shown, 1, '\'');
  for (int index = 0; index < length; ++index) {
    if (bytes[index] >= 0x20 && bytes[index] < 0x7f) {
      sqlite3_str_appendchar(shown, 1, (char)bytes[index]);
    } else {
      sqlite3_str_appendf(shown, "\\x%02x", bytes[index]);
    }
  }
  sqlite3_str_appendchar(shown, 1, '\'');
  sqlite3_free(cursor->pVtab->zErrMsg);
  {
    char *quoted = sqlite3_str_finish(shown);
    cursor->pVtab->zErrMsg = quoted == 0 ? 0 : sqlite3_mprintf(message, quoted);
    sqlite3_free(quoted);
  }
  return cursor->pVtab->zErrMsg == 0 ? SQLITE_NOMEM : SQLITE_ERROR;
}

/* NULL for any argument gives no rows, as a NULL argument gives NULL. */
static int generate_filter(sqlite3_vtab_cursor *cursor, int given,
                           const char *unused, int argc, sqlite3_value **argv) {
  generate_cursor *generating = (generate_cursor *)cursor;
  sqlite3_value *count = 0;
  sqlite3_value *kind = 0;
  sqlite3_value *seed = 0;
  int next = 0;
  (void)unused, (void)argc;
  generating->index = 0;
  generating->count = 0;
  generating->kind = CHECKDIGIT_VALID;
  generating->seed = 0;
  /* not covered: a plan without a count is refused, so one is given. */
  count = given & (1 << column_count) ? argv[next++] : 0;
  kind = given & (1 << column_kind) ? argv[next++] : 0;
  seed = given & (1 << column_seed) ? argv[next++] : 0;
  /* not covered: a count is always given, as above. */
  if ((count != 0 && sqlite3_value_type(count) == SQLITE_NULL) ||
      (kind != 0 && sqlite3_value_type(kind) == SQLITE_NULL) ||
      (seed != 0 && sqlite3_value_type(seed) == SQLITE_NULL)) {
    return SQLITE_OK;
  }
  if (kind != 0) {
    generating->kind =
        checkdigit_result_named((const char *)sqlite3_value_text(kind),
                                (size_t)sqlite3_value_bytes(kind));
    if (generating->kind < 0) {
      return generate_refuse(cursor,
                             "unknown kind %s for checkdigit_generate: give "
                             "valid, invalid or malformed",
                             kind);
    }
  }
  if (seed != 0) {
    if (sqlite3_value_numeric_type(seed) != SQLITE_INTEGER) {
      return generate_refuse(
          cursor, "seed of checkdigit_generate must be an integer, not %s",
          seed);
    }
    generating->seed = (uint64_t)sqlite3_value_int64(seed);
  }
  /* not covered: a count is always given, as above. */
  if (count != 0) {
    if (sqlite3_value_numeric_type(count) != SQLITE_INTEGER ||
        sqlite3_value_int64(count) < 0) {
      return generate_refuse(
          cursor,
          "count of checkdigit_generate must be an integer, 0 or more, not %s",
          count);
    }
    generating->count = sqlite3_value_int64(count);
  }
  return SQLITE_OK;
}

static int generate_next(sqlite3_vtab_cursor *cursor) {
  ++((generate_cursor *)cursor)->index;
  return SQLITE_OK;
}

static int generate_eof(sqlite3_vtab_cursor *cursor) {
  const generate_cursor *generating = (const generate_cursor *)cursor;
  return generating->index >= generating->count;
}

static int generate_column(sqlite3_vtab_cursor *cursor,
                           sqlite3_context *context, int column) {
  const generate_cursor *generating = (const generate_cursor *)cursor;
  char number[CHECKDIGIT_LONGEST_TEST_NUMBER];
  size_t length = 0; /* equivalent mutants: the call always sets it. */
  switch (column) {
    case column_number:
      /* The kind was checked by the filter, so the number is made. */
      (void)checkdigit_generate(generating->kind, generating->seed,
                                (uint64_t)generating->index, number, &length);
      sqlite3_result_text(context, number, (int)length, SQLITE_TRANSIENT);
      break;
    case column_count:
      sqlite3_result_int64(context, generating->count);
      break;
    case column_kind:
      sqlite3_result_text(context, checkdigit_result_name(generating->kind), -1,
                          SQLITE_STATIC);
      break;
    default:
      sqlite3_result_int64(context, (sqlite3_int64)generating->seed);
      break;
  }
  return SQLITE_OK;
}

static int generate_rowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *rowid) {
  *rowid = ((generate_cursor *)cursor)->index + 1;
  return SQLITE_OK;
}

/* Eponymous only (no xCreate): it is there in every schema, and no CREATE
 * VIRTUAL TABLE makes another. */
static const sqlite3_module generate_module = {
    .xConnect = generate_connect,
    .xBestIndex = generate_best_index,
    .xDisconnect = generate_disconnect,
    .xOpen = generate_open,
    .xClose = generate_close,
    .xFilter = generate_filter,
    .xNext = generate_next,
    .xEof = generate_eof,
    .xColumn = generate_column,
    .xRowid = generate_rowid,
};

/* The entry point that SQLite looks for in a file named checkdigit. */
__attribute__((visibility("default"))) int sqlite3_checkdigit_init(
    sqlite3 *db, char **error, const sqlite3_api_routines *api) {
  static const struct {
    const char *name;
    answer_of *answer;
  } functions[] = {
      {"checkdigit_decide", decide},
      {"checkdigit_is_valid", is_valid},
      {"checkdigit_explain", explain},
      {"checkdigit_check_digit", check_digit},
      {"checkdigit_complete", complete},
      {"checkdigit_sentence", sentence},
  };
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  int status = SQLITE_OK;
  SQLITE_EXTENSION_INIT2(api);
  for (size_t index = 0;
       index < sizeof functions / sizeof *functions && status == SQLITE_OK;
       ++index) {
    /* The function's answer is its user data: the address of its entry. */
    status =
        sqlite3_create_function(db, functions[index].name, 1, flags,
                                (void *)&functions[index].answer, call, 0, 0);
  }
  if (status == SQLITE_OK) {
    status = sqlite3_create_function(db, "checkdigit_compact", 1, flags, 0,
                                     compact, 0, 0);
  }
  if (status == SQLITE_OK) {
    status =
        sqlite3_create_module(db, "checkdigit_generate", &generate_module, 0);
  }
  if (status != SQLITE_OK) {
    /* not covered: SQLite always gives a place for the message. */
    if (error != 0) {
      *error = sqlite3_mprintf("%s", sqlite3_errmsg(db));
    }
  }
  return status;
}
