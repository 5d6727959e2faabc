/* The check-digit rule inside DuckDB: a loadable extension over the C
 * interface of the checkdigit library, written against DuckDB's C extension
 * API, whose stable part every DuckDB since 1.2 gives. Its functions are the
 * SQLite extension's, under the same names and with the same answers.
 *
 * DuckDB calls a scalar function once for a chunk of rows (2048 at most, as
 * DuckDB is built), not once a row: each function reads the chunk's strings
 * where DuckDB keeps them, a length and either the bytes inline (twelve at
 * most) or a pointer to them, and writes its answers straight into the
 * result vector. checkdigit_decide and checkdigit_is_valid answer the whole
 * chunk with one call of the library's many-at-once call for texts given as
 * pointer and length.
 *
 * Each function takes a VARCHAR or a BLOB, whose bytes are read as they are,
 * so that a blob that is no UTF-8 is answered by its bytes. NULL gives NULL.
 * Every function is deterministic, so CHECK constraints, generated columns
 * and indexes may use it.
 *
 * checkdigit_generate(count, kind, seed) is a table function: the library's
 * test numbers, one a row, as every other surface makes them. */
#include <checkdigit/checkdigit.h>
#include <stdio.h>
#include <string.h>

#define DUCKDB_EXTENSION_NAME checkdigit
#include <duckdb_extension.h>

/* The functions DuckDB gives the extension, filled in by the entry point. */
DUCKDB_EXTENSION_EXTERN

/* The rows of a chunk are answered this many at a time, the size DuckDB's
 * chunks have unless it was built otherwise. equivalent mutants: any size of
 * a batch gives the same answers. */
enum { rows_at_once = 2048 };

/* Texts of rows, as the library's many-at-once call takes them. A NULL
 * row's text is empty: its answer is never shown. */
typedef struct texts {
  const char *bytes[rows_at_once];
  size_t lengths[rows_at_once];
} texts;

/* What a function writes for `count` rows from `first` of `result`, the
 * texts of those rows given. */
typedef void answer_of(const texts *texts, idx_t first, idx_t count,
                       duckdb_vector result);

/* The text of row `row` of a string vector: a string of twelve bytes or
 * fewer is kept inside the vector itself, a longer one elsewhere. */
static void text_of(duckdb_string_t *strings, const uint64_t *validity,
                    idx_t row, const char **bytes, size_t *length) {
  if (validity != NULL && !((validity[row / 64] >> (row % 64)) & 1)) {
    *bytes = NULL;
    *length = 0;
  } else {
    duckdb_string_t *string = &strings[row];
    const uint32_t kept = string->value.inlined.length;
    *bytes = kept <= sizeof string->value.inlined.inlined
                 ? string->value.inlined.inlined
                 : string->value.pointer.ptr;
    *length = kept;
  }
}

/* Every scalar function is this one call: a NULL row gives a NULL answer,
 * and the answer the function was registered with writes the others, a run
 * of rows at a time. */
static void call(duckdb_function_info info, duckdb_data_chunk input,
                 duckdb_vector result) {
  answer_of *const answer =
      *(answer_of *const *)duckdb_scalar_function_get_extra_info(info);
  duckdb_vector argument = duckdb_data_chunk_get_vector(input, 0);
  duckdb_string_t *strings =
      (duckdb_string_t *)duckdb_vector_get_data(argument);
  const uint64_t *validity = duckdb_vector_get_validity(argument);
  const idx_t rows = duckdb_data_chunk_get_size(input);
  texts texts;
  if (validity != NULL) {
    duckdb_vector_ensure_validity_writable(result);
    memcpy(duckdb_vector_get_validity(result), validity,
           (rows + 63) / 64 * sizeof *validity);
  }
  /* equivalent mutants: `<=` takes a last turn of no rows. */
  for (idx_t first = 0; first < rows; first += rows_at_once) {
    const idx_t count =
        /* equivalent mutants: `<=` where both are the same. */
        rows - first < rows_at_once ? rows - first : rows_at_once;
    for (idx_t index = 0; index < count; ++index) {
      text_of(strings, validity, first + index, &texts.bytes[index],
              &texts.lengths[index]);
    }
    answer(&texts, first, count, result);
  }
}

/* checkdigit_decide(x): 0, 1 or 2, what the checkdigit program answers for
 * the text as its one argument. */
static void decide(const texts *texts, idx_t first, idx_t count,
                   duckdb_vector result) {
  int32_t *answers = (int32_t *)duckdb_vector_get_data(result) + first;
  int8_t codes[rows_at_once];
  checkdigit_decide_pointers(texts->bytes, texts->lengths, count, codes);
  for (idx_t index = 0; index < count; ++index) {
    answers[index] = codes[index];
  }
}

/* checkdigit_is_valid(x): true when checkdigit_decide(x) is 0. A BOOLEAN is
 * a byte, so the codes are written in place and turned into truths. */
static void is_valid(const texts *texts, idx_t first, idx_t count,
                     duckdb_vector result) {
  bool *answers = (bool *)duckdb_vector_get_data(result) + first;
  int8_t *codes = (int8_t *)answers;
  checkdigit_decide_pointers(texts->bytes, texts->lengths, count, codes);
  for (idx_t index = 0; index < count; ++index) {
    answers[index] = codes[index] == CHECKDIGIT_VALID;
  }
}

/* Writes for each row the text that `told` gives of the row's text, as
 * snprintf gives a text: the library's JSON object or its sentence, neither
 * longer than CHECKDIGIT_JSON_CAPACITY - 1 bytes. */
static void write_told(const texts *texts, idx_t first, idx_t count,
                       duckdb_vector result,
                       size_t (*told)(const char *, size_t, char *, size_t)) {
  char text[CHECKDIGIT_JSON_CAPACITY];
  for (idx_t index = 0; index < count; ++index) {
    const size_t written =
        told(texts->bytes[index], texts->lengths[index], text, sizeof text);
    duckdb_vector_assign_string_element_len(result, first + index, text,
                                            written);
  }
}

/* checkdigit_explain(x): the library's JSON object of the explanation, the
 * one checkdigit-batch --json gives for the text as a line. */
static void explain(const texts *texts, idx_t first, idx_t count,
                    duckdb_vector result) {
  write_told(texts, first, count, result, checkdigit_explain_json);
}

/* checkdigit_sentence(x): the library's sentence of why the text is or is
 * not a valid number. */
static void sentence(const texts *texts, idx_t first, idx_t count,
                     duckdb_vector result) {
  write_told(texts, first, count, result, checkdigit_sentence);
}

/* checkdigit_compact(x): the text without its leading and trailing spaces,
 * as the program trims its argument; a BLOB's as a BLOB. */
static void compact(const texts *texts, idx_t first, idx_t count,
                    duckdb_vector result) {
  for (idx_t index = 0; index < count; ++index) {
    size_t start = 0; /* equivalent mutants: the call always sets it. */
    const size_t kept =
        checkdigit_compact(texts->bytes[index], texts->lengths[index], &start);
    duckdb_vector_assign_string_element_len(
        result, first + index, kept == 0 ? "" : texts->bytes[index] + start,
        kept);
  }
}

/* Makes row `row` of `result` NULL; `*validity` is its mask, made writable
 * on the first call (NULL until then). */
static void set_null(duckdb_vector result, uint64_t **validity, idx_t row) {
  if (*validity == NULL) {
    duckdb_vector_ensure_validity_writable(result);
    *validity = duckdb_vector_get_validity(result);
  }
  duckdb_validity_set_row_invalid(*validity, row);
}

/* checkdigit_check_digit(x): the digit that completes the head (eight
 * characters once trimmed) into a valid number; NULL when none does. */
static void check_digit(const texts *texts, idx_t first, idx_t count,
                        duckdb_vector result) {
  int32_t *answers = (int32_t *)duckdb_vector_get_data(result) + first;
  uint64_t *validity = NULL;
  for (idx_t index = 0; index < count; ++index) {
    checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
    checkdigit_complete(texts->bytes[index], texts->lengths[index],
                        &completion);
    answers[index] = completion.digit;
    if (completion.digit < 0) {
      set_null(result, &validity, first + index);
    }
  }
}

/* checkdigit_complete(x): the trimmed head followed by that digit; NULL when
 * none does. */
static void complete(const texts *texts, idx_t first, idx_t count,
                     duckdb_vector result) {
  uint64_t *validity = NULL;
  for (idx_t index = 0; index < count; ++index) {
    checkdigit_completion completion = {.size = sizeof(checkdigit_completion)};
    checkdigit_complete(texts->bytes[index], texts->lengths[index],
                        &completion);
    if (completion.digit >= 0) {
      duckdb_vector_assign_string_element_len(
          result, first + index, completion.number, sizeof completion.number);
    } else {
      set_null(result, &validity, first + index);
    }
  }
}

/* checkdigit_generate(count, kind, seed): test numbers 0 to count - 1 of the
 * kind ('valid', 'invalid' or 'malformed') and the sequence seed (its 64
 * bits read as unsigned, so -1 is 2^64 - 1), in the column `number`. NULL
 * for any argument gives no rows. */
typedef struct generation {
  uint64_t count;
  uint64_t seed;
  int32_t kind;
} generation;

typedef struct generated {
  uint64_t next;
} generated;

/* Refuses the arguments with `message`, whose one %s is `value` in quotes:
 * its bytes, each that is not printable ASCII as \xHH, cut short with "..."
 * past about 250 characters. */
static void refuse(duckdb_bind_info info, const char *message,
                   const char *value) {
  char shown[4 * 64 + 8];
  char error[sizeof shown + 128]; /* equivalent mutants: room to spare. */
  size_t length = 0;
  const unsigned char *byte = (const unsigned char *)value;
  shown[length++] = '\'';
  for (; *byte != 0 && length < sizeof shown - 8; ++byte) {
    if (*byte >= 0x20 && *byte < 0x7f) {
      shown[length++] = (char)*byte;
    } else {
      /* equivalent mutants: room for more than \xHH and its NUL. */
      length += (size_t)snprintf(shown + length, 5, "\\x%02x", *byte);
    }
  }
  if (*byte != 0) {
    shown[length++] = '.', shown[length++] = '.', shown[length++] = '.';
  }
  shown[length++] = '\'';
  shown[length] = 0;
  snprintf(error, sizeof error, message, shown);
  duckdb_bind_set_error(info, error);
}

static void generate_bind(duckdb_bind_info info) {
  duckdb_value count = duckdb_bind_get_parameter(info, 0);
  duckdb_value kind = duckdb_bind_get_parameter(info, 1);
  duckdb_value seed = duckdb_bind_get_parameter(info, 2);
  generation *generation = duckdb_malloc(sizeof *generation);
  duckdb_logical_type varchar = duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR);
  duckdb_bind_add_result_column(info, "number", varchar);
  duckdb_destroy_logical_type(&varchar);
  if (generation == NULL) {
    duckdb_bind_set_error(info, "out of memory");
  } else {
    /* No rows, unless every argument is given. */
    *generation = (struct generation){.count = 0};
    duckdb_bind_set_bind_data(info, generation, duckdb_free);
    if (!duckdb_is_null_value(count) && !duckdb_is_null_value(kind) &&
        !duckdb_is_null_value(seed)) {
      const int64_t rows = duckdb_get_int64(count);
      char *name = duckdb_get_varchar(kind);
      generation->kind = checkdigit_result_named(name, strlen(name));
      generation->seed = (uint64_t)duckdb_get_int64(seed);
      if (generation->kind < 0) {
        refuse(info,
               "unknown kind %s for checkdigit_generate: give valid, invalid "
               "or malformed",
               name);
      } else if (rows < 0) {
        char shown[24]; /* equivalent mutants: room to spare. */
        snprintf(shown, sizeof shown, "%lld", (long long)rows);
        refuse(info,
               "count of checkdigit_generate must be an integer, 0 or more, "
               "not %s",
               shown);
      } else {
        generation->count = (uint64_t)rows;
      }
      duckdb_free(name);
    }
    /* equivalent mutants: whether the count is exact steers only a plan. */
    duckdb_bind_set_cardinality(info, generation->count, true);
  }
  duckdb_destroy_value(&count);
  duckdb_destroy_value(&kind);
  duckdb_destroy_value(&seed);
}

/* The numbers are made in order by one thread, DuckDB's default for a table
 * function: each is a few nanoseconds. */
static void generate_init(duckdb_init_info info) {
  generated *state = duckdb_malloc(sizeof *state);
  if (state == NULL) {
    duckdb_init_set_error(info, "out of memory");
    return;
  }
  state->next = 0;
  duckdb_init_set_init_data(info, state, duckdb_free);
}

static void generate(duckdb_function_info info, duckdb_data_chunk output) {
  const generation *generation = duckdb_function_get_bind_data(info);
  generated *state = duckdb_function_get_init_data(info);
  duckdb_vector numbers = duckdb_data_chunk_get_vector(output, 0);
  const uint64_t left = generation->count - state->next;
  const idx_t rows =
      /* equivalent mutants: `<=` where both are the same. */
      left < duckdb_vector_size() ? (idx_t)left : duckdb_vector_size();
  for (idx_t row = 0; row < rows; ++row) {
    char number[CHECKDIGIT_LONGEST_TEST_NUMBER];
    size_t length = 0; /* equivalent mutants: the call always sets it. */
    /* The kind was checked by the bind, so the number is made. */
    (void)checkdigit_generate(generation->kind, generation->seed,
                              state->next + row, number, &length);
    duckdb_vector_assign_string_element_len(numbers, row, number, length);
  }
  state->next += rows;
  duckdb_data_chunk_set_size(output, rows);
}

/* Registers checkdigit_generate(count, kind, seed). DuckDB's C API gives a
 * table function one list of arguments, so all three are given, unlike in
 * the databases where kind and seed have defaults. */
static bool register_generate(duckdb_connection connection) {
  static const duckdb_type parameters[] = {
      DUCKDB_TYPE_BIGINT, DUCKDB_TYPE_VARCHAR, DUCKDB_TYPE_BIGINT};
  duckdb_table_function function = duckdb_create_table_function();
  duckdb_table_function_set_name(function, "checkdigit_generate");
  for (size_t index = 0; index < sizeof parameters / sizeof *parameters;
       ++index) {
    duckdb_logical_type type = duckdb_create_logical_type(parameters[index]);
    duckdb_table_function_add_parameter(function, type);
    duckdb_destroy_logical_type(&type);
  }
  duckdb_table_function_set_bind(function, generate_bind);
  duckdb_table_function_set_init(function, generate_init);
  duckdb_table_function_set_function(function, generate);
  const bool registered =
      duckdb_register_table_function(connection, function) == DuckDBSuccess;
  duckdb_destroy_table_function(&function);
  return registered;
}

/* Registers `name` over VARCHAR and over BLOB, answering with `answer` and
 * returning `returns` (for a BLOB, `returns_of_blob`), under the alias JSON
 * where `json`: DuckDB's JSON type is a VARCHAR so named, which its JSON
 * functions and operators read as JSON. */
static bool register_scalar(duckdb_connection connection, const char *name,
                            answer_of *const *answer, duckdb_type returns,
                            duckdb_type returns_of_blob, bool json) {
  static const duckdb_type takes[] = {DUCKDB_TYPE_VARCHAR, DUCKDB_TYPE_BLOB};
  duckdb_scalar_function_set set = duckdb_create_scalar_function_set(name);
  bool registered = true;
  for (size_t index = 0; index < sizeof takes / sizeof *takes; ++index) {
    duckdb_scalar_function function = duckdb_create_scalar_function();
    duckdb_logical_type argument = duckdb_create_logical_type(takes[index]);
    duckdb_logical_type result = duckdb_create_logical_type(
        takes[index] == DUCKDB_TYPE_BLOB ? returns_of_blob : returns);
    if (json) {
      duckdb_logical_type_set_alias(result, "JSON");
    }
    duckdb_scalar_function_set_name(function, name);
    duckdb_scalar_function_add_parameter(function, argument);
    duckdb_scalar_function_set_return_type(function, result);
    /* The function's answer is its extra info: the address of its entry. */
    duckdb_scalar_function_set_extra_info(function, (void *)answer, NULL);
    duckdb_scalar_function_set_function(function, call);
    registered = registered && duckdb_add_scalar_function_to_set(
                                   set, function) == DuckDBSuccess;
    duckdb_destroy_logical_type(&argument);
    duckdb_destroy_logical_type(&result);
    duckdb_destroy_scalar_function(&function);
  }
  registered = registered && duckdb_register_scalar_function_set(
                                 connection, set) == DuckDBSuccess;
  duckdb_destroy_scalar_function_set(&set);
  return registered;
}

/* The entry point that DuckDB looks for in a file named
 * checkdigit.duckdb_extension. */
DUCKDB_EXTENSION_ENTRYPOINT(duckdb_connection connection,
                            duckdb_extension_info info,
                            struct duckdb_extension_access *access) {
  static const struct {
    const char *name;
    answer_of *answer;
    duckdb_type returns;
    duckdb_type returns_of_blob;
    bool json;
  } functions[] = {
      {"checkdigit_decide", decide, DUCKDB_TYPE_INTEGER, DUCKDB_TYPE_INTEGER,
       false},
      {"checkdigit_is_valid", is_valid, DUCKDB_TYPE_BOOLEAN,
       DUCKDB_TYPE_BOOLEAN, false},
      {"checkdigit_explain", explain, DUCKDB_TYPE_VARCHAR, DUCKDB_TYPE_VARCHAR,
       true},
      {"checkdigit_check_digit", check_digit, DUCKDB_TYPE_INTEGER,
       DUCKDB_TYPE_INTEGER, false},
      {"checkdigit_complete", complete, DUCKDB_TYPE_VARCHAR,
       DUCKDB_TYPE_VARCHAR, false},
      {"checkdigit_compact", compact, DUCKDB_TYPE_VARCHAR, DUCKDB_TYPE_BLOB,
       false},
      {"checkdigit_sentence", sentence, DUCKDB_TYPE_VARCHAR,
       DUCKDB_TYPE_VARCHAR, false},
  };
  for (size_t index = 0; index < sizeof functions / sizeof *functions;
       ++index) {
    if (!register_scalar(connection, functions[index].name,
                         &functions[index].answer, functions[index].returns,
                         functions[index].returns_of_blob,
                         functions[index].json)) {
      access->set_error(info, "checkdigit: a function could not be registered");
      return false;
    }
  }
  if (!register_generate(connection)) {
    access->set_error(
        info, "checkdigit: checkdigit_generate could not be registered");
    return false;
  }
  return true;
}
