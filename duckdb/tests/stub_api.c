/* The extension where DuckDB refuses it or runs out of memory, or gives it
 * chunks of a size no DuckDB of the registries gives, which no DuckDB can be
 * made to do at will: the extension is loaded into this program, which gives
 * it an API table of its own. Each function the extension calls is a stub
 * that does nothing and succeeds, except that registering may be refused, at
 * the nth function or for the set or the table function, and that
 * duckdb_malloc gives NULL. The extension must report each refusal and fail
 * its load, and checkdigit_generate's bind and init must report the
 * allocation that failed.
 *
 * Then its functions are called on chunks of more rows than it answers at
 * once, as a DuckDB built with larger vectors gives them, into vectors of
 * just the rows they have: every row must be answered (NULL for NULL), and
 * nothing written past the last.
 *
 *   stub_api EXTENSION */
#define DUCKDB_EXTENSION_API_VERSION_MAJOR 1
#define DUCKDB_EXTENSION_API_VERSION_MINOR 2
#define DUCKDB_EXTENSION_API_VERSION_PATCH 0
#include <dlfcn.h>
#include <duckdb_extension.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Named as the header's macros name the table, so that `duckdb_x = f;`
 * sets its entry. */
static duckdb_ext_api_v1 duckdb_ext_api;

static int dummy;                    /* what every made object points to */
static int adds_before_refusal = -1; /* -1: every function is added */
static int refuse_set = 0;
static int refuse_table = 0;
static const char *error = NULL; /* the last error the extension set */
static duckdb_table_function_bind_t bind = NULL;
static duckdb_table_function_init_t init = NULL;

static void set_error(duckdb_extension_info info, const char *message) {
  (void)info;
  error = message;
}

static duckdb_database database = (duckdb_database)&dummy;

static duckdb_database *get_database(duckdb_extension_info info) {
  (void)info;
  return &database;
}

static const void *get_api(duckdb_extension_info info, const char *version) {
  (void)info, (void)version;
  return &duckdb_ext_api;
}

static duckdb_state connect(duckdb_database db, duckdb_connection *connection) {
  (void)db;
  *connection = (duckdb_connection)&dummy;
  return DuckDBSuccess;
}
static void disconnect(duckdb_connection *connection) { *connection = NULL; }
static duckdb_scalar_function create_scalar(void) {
  return (duckdb_scalar_function)&dummy;
}
static void destroy_scalar(duckdb_scalar_function *function) {
  *function = NULL;
}
static duckdb_scalar_function_set create_set(const char *name) {
  (void)name;
  return (duckdb_scalar_function_set)&dummy;
}
static void destroy_set(duckdb_scalar_function_set *set) { *set = NULL; }
static duckdb_logical_type create_type(duckdb_type type) {
  (void)type;
  return (duckdb_logical_type)&dummy;
}
static void destroy_type(duckdb_logical_type *type) { *type = NULL; }
static void set_alias(duckdb_logical_type type, const char *alias) {
  (void)type, (void)alias;
}
/* The functions called on chunks, by the extra info each was registered
 * with; the name of the function being registered. */
static const char *naming = NULL;
static duckdb_scalar_function_t scalar_call = NULL;
static duckdb_table_function_t table_call = NULL;
static void *decide_info = NULL;
static void *is_valid_info = NULL;
static void *check_digit_info = NULL;

static void scalar_name(duckdb_scalar_function function, const char *name) {
  (void)function;
  naming = name;
}
static void scalar_type(duckdb_scalar_function function,
                        duckdb_logical_type type) {
  (void)function, (void)type;
}
static void scalar_extra(duckdb_scalar_function function, void *info,
                         duckdb_delete_callback_t destroy) {
  (void)function, (void)destroy;
  /* The first of a name is its VARCHAR one. */
  void **kept = strcmp(naming, "checkdigit_decide") == 0     ? &decide_info
                : strcmp(naming, "checkdigit_is_valid") == 0 ? &is_valid_info
                : strcmp(naming, "checkdigit_check_digit") == 0
                    ? &check_digit_info
                    : NULL;
  if (kept != NULL && *kept == NULL) {
    *kept = info;
  }
}
static void scalar_function(duckdb_scalar_function function,
                            duckdb_scalar_function_t call) {
  (void)function;
  scalar_call = call;
}
static duckdb_state add_to_set(duckdb_scalar_function_set set,
                               duckdb_scalar_function function) {
  (void)set, (void)function;
  if (adds_before_refusal == 0) {
    return DuckDBError;
  }
  if (adds_before_refusal > 0) {
    --adds_before_refusal;
  }
  return DuckDBSuccess;
}
static duckdb_state register_set(duckdb_connection connection,
                                 duckdb_scalar_function_set set) {
  (void)connection, (void)set;
  return refuse_set ? DuckDBError : DuckDBSuccess;
}
static duckdb_table_function create_table(void) {
  return (duckdb_table_function)&dummy;
}
static void destroy_table(duckdb_table_function *function) { *function = NULL; }
static void table_name(duckdb_table_function function, const char *name) {
  (void)function, (void)name;
}
static void table_parameter(duckdb_table_function function,
                            duckdb_logical_type type) {
  (void)function, (void)type;
}
static void table_bind(duckdb_table_function function,
                       duckdb_table_function_bind_t given) {
  (void)function;
  bind = given;
}
static void table_init(duckdb_table_function function,
                       duckdb_table_function_init_t given) {
  (void)function;
  init = given;
}
static void table_function(duckdb_table_function function,
                           duckdb_table_function_t given) {
  (void)function;
  table_call = given;
}
static duckdb_state register_table(duckdb_connection connection,
                                   duckdb_table_function function) {
  (void)connection, (void)function;
  return refuse_table ? DuckDBError : DuckDBSuccess;
}
/* Whether duckdb_malloc gives memory; the extension keeps a copy of the
 * table as it was loaded, so the stub asks this. */
static bool memory = false;
static void *allocate(size_t size) { return memory ? malloc(size) : NULL; }
/* checkdigit_generate's arguments: a count, 'valid' and seed 0. */
static int64_t arguments[3] = {5000, 0, 0};
static duckdb_value parameter(duckdb_bind_info info, idx_t index) {
  (void)info;
  return (duckdb_value)&arguments[index];
}
static bool is_null(duckdb_value value) {
  (void)value;
  return false;
}
static int64_t int64_of(duckdb_value value) { return *(int64_t *)value; }
static char *varchar_of(duckdb_value value) {
  (void)value;
  char *text = malloc(sizeof "valid");
  memcpy(text, "valid", sizeof "valid");
  return text;
}
static void *bind_data = NULL;
static void *init_data = NULL;
static void set_bind_data(duckdb_bind_info info, void *data,
                          duckdb_delete_callback_t destroy) {
  (void)info, (void)destroy;
  bind_data = data;
}
static void set_cardinality(duckdb_bind_info info, idx_t rows, bool exact) {
  (void)info, (void)rows, (void)exact;
}
static void set_init_data(duckdb_init_info info, void *data,
                          duckdb_delete_callback_t destroy) {
  (void)info, (void)destroy;
  init_data = data;
}
static void *get_bind_data(duckdb_function_info info) {
  (void)info;
  return bind_data;
}
static void *get_init_data(duckdb_function_info info) {
  (void)info;
  return init_data;
}

/* A chunk of one vector, whose data and mask have room for `capacity`
 * rows and one entry more: a canary, which the extension must leave as it
 * is. A result's mask is NULL until it is made writable. */
enum { capacity = 4096, canary = 0x5a };
typedef struct vector {
  unsigned char *data;
  uint64_t *validity;
} vector;
static duckdb_string_t strings[capacity + 1];
static uint64_t input_mask[capacity / 64 + 1];
static unsigned char answers[(capacity + 1) * sizeof(int32_t)];
static uint64_t answer_mask[capacity / 64 + 1];
static vector input = {(unsigned char *)strings, NULL};
static vector output = {answers, NULL};
static idx_t rows = 0;     /* of the chunk given */
static void *calling;      /* the extra info of the function called */
static int overrun = 0;    /* whether a string was put past the rows */
static idx_t assigned = 0; /* strings put, from row 0 */

static void *extra_info(duckdb_function_info info) {
  (void)info;
  return calling;
}
static duckdb_vector vector_of(duckdb_data_chunk chunk, idx_t column) {
  (void)column;
  return (duckdb_vector)((vector *)chunk == &input ? &input : &output);
}
static void *data_of(duckdb_vector of) { return ((vector *)of)->data; }
static uint64_t *validity_of(duckdb_vector of) {
  return ((vector *)of)->validity;
}
static idx_t size_of(duckdb_data_chunk chunk) {
  (void)chunk;
  return rows;
}
static void make_writable(duckdb_vector of) {
  vector *made = (vector *)of;
  if (made->validity == NULL) {
    made->validity = answer_mask;
    memset(answer_mask, 0xff, (rows + 63) / 64 * sizeof *answer_mask);
  }
}
static void set_invalid(uint64_t *validity, idx_t row) {
  validity[row / 64] &= ~((uint64_t)1 << (row % 64));
}
static idx_t vector_size(void) { return 2048; }
static void assign(duckdb_vector of, idx_t row, const char *text,
                   idx_t length) {
  (void)of, (void)text, (void)length;
  if (row >= vector_size()) {
    overrun = 1;
  } else if (row == assigned) {
    ++assigned;
  }
}
static void set_size(duckdb_data_chunk chunk, idx_t size) {
  (void)chunk;
  rows = size;
}

/* What a function answers for a text: the code or digit, or -1 for NULL. */
typedef struct answered {
  const char *text;
  int answer;
} answered;

/* Calls the function of `info` on a chunk of `count` rows, each of which
 * is one of `cases` in turn (those past twelve bytes kept out of the
 * vector), or NULL at a row of no case; and tells whether each row was
 * answered as its case (as a BOOLEAN when `boolean`), and the canaries
 * were left. */
static int answers_each_row(const char *name, void *info, idx_t count,
                            const answered *cases, size_t kinds, bool boolean) {
  int failures = 0;
  rows = count;
  calling = info;
  memset(input_mask, 0, sizeof input_mask);
  memset(answer_mask, canary, sizeof answer_mask);
  memset(answers, canary, sizeof answers);
  output.validity = NULL;
  for (idx_t row = 0; row < count; ++row) {
    /* A NULL now and then, at the end of the first 2048 and at the last. */
    const bool null = row % 61 == 5 || row == 2047 || row == count - 1;
    const answered *given = &cases[row % kinds];
    const uint32_t length = (uint32_t)strlen(given->text);
    strings[row].value.inlined.length = length;
    if (length <= sizeof strings[row].value.inlined.inlined) {
      memcpy(strings[row].value.inlined.inlined, given->text, length);
    } else {
      strings[row].value.pointer.ptr = (char *)given->text;
    }
    if (!null) {
      input_mask[row / 64] |= (uint64_t)1 << (row % 64);
    }
  }
  input.validity = input_mask;
  scalar_call(NULL, (duckdb_data_chunk)&input, (duckdb_vector)&output);
  const size_t width = boolean ? sizeof(bool) : sizeof(int32_t);
  for (idx_t row = 0; row < count && failures < 3; ++row) {
    const bool null = !((input_mask[row / 64] >> (row % 64)) & 1);
    const int expected = null ? -1 : cases[row % kinds].answer;
    int got = -1;
    if (output.validity == NULL ||
        (output.validity[row / 64] >> (row % 64)) & 1) {
      int32_t value = 0;
      memcpy(&value, answers + row * width, width);
      got = boolean ? (int)(bool)(value & 0xff) : value;
    }
    if (got != expected) {
      fprintf(stderr, "%s of %llu rows: row %llu gave %d, not %d\n", name,
              (unsigned long long)count, (unsigned long long)row, got,
              expected);
      ++failures;
    }
  }
  for (size_t byte = count * width; byte < (count + 1) * width; ++byte) {
    if (answers[byte] != canary) {
      fprintf(stderr, "%s of %llu rows wrote past the last\n", name,
              (unsigned long long)count);
      return failures + 1;
    }
  }
  const unsigned char *past_mask =
      (const unsigned char *)(answer_mask + (count + 63) / 64);
  for (size_t byte = 0; byte < sizeof *answer_mask; ++byte) {
    if (past_mask[byte] != canary) {
      fprintf(stderr, "%s of %llu rows wrote past the last word of the mask\n",
              name, (unsigned long long)count);
      return failures + 1;
    }
  }
  return failures;
}
static void destroy_value(duckdb_value *value) { *value = NULL; }
static void result_column(duckdb_bind_info info, const char *name,
                          duckdb_logical_type type) {
  (void)info, (void)name, (void)type;
}
static void bind_error(duckdb_bind_info info, const char *message) {
  (void)info;
  error = message;
}
static void init_error(duckdb_init_info info, const char *message) {
  (void)info;
  error = message;
}

int main(int argc, char **argv) {
  struct duckdb_extension_access access = {set_error, get_database, get_api};
  int failures = 0;
  if (argc != 2) {
    fprintf(stderr, "usage: stub_api EXTENSION\n");
    return 2;
  }
  duckdb_connect = connect;
  duckdb_disconnect = disconnect;
  duckdb_create_scalar_function = create_scalar;
  duckdb_destroy_scalar_function = destroy_scalar;
  duckdb_create_scalar_function_set = create_set;
  duckdb_destroy_scalar_function_set = destroy_set;
  duckdb_create_logical_type = create_type;
  duckdb_destroy_logical_type = destroy_type;
  duckdb_logical_type_set_alias = set_alias;
  duckdb_scalar_function_set_name = scalar_name;
  duckdb_scalar_function_add_parameter = scalar_type;
  duckdb_scalar_function_set_return_type = scalar_type;
  duckdb_scalar_function_set_extra_info = scalar_extra;
  duckdb_scalar_function_set_function = scalar_function;
  duckdb_add_scalar_function_to_set = add_to_set;
  duckdb_register_scalar_function_set = register_set;
  duckdb_create_table_function = create_table;
  duckdb_destroy_table_function = destroy_table;
  duckdb_table_function_set_name = table_name;
  duckdb_table_function_add_parameter = table_parameter;
  duckdb_table_function_set_bind = table_bind;
  duckdb_table_function_set_init = table_init;
  duckdb_table_function_set_function = table_function;
  duckdb_register_table_function = register_table;
  duckdb_malloc = allocate;
  duckdb_bind_get_parameter = parameter;
  duckdb_destroy_value = destroy_value;
  duckdb_bind_add_result_column = result_column;
  duckdb_bind_set_error = bind_error;
  duckdb_init_set_error = init_error;
  duckdb_is_null_value = is_null;
  duckdb_get_int64 = int64_of;
  duckdb_get_varchar = varchar_of;
  duckdb_free = free;
  duckdb_bind_set_bind_data = set_bind_data;
  duckdb_bind_set_cardinality = set_cardinality;
  duckdb_init_set_init_data = set_init_data;
  duckdb_function_get_bind_data = get_bind_data;
  duckdb_function_get_init_data = get_init_data;
  duckdb_scalar_function_get_extra_info = extra_info;
  duckdb_data_chunk_get_vector = vector_of;
  duckdb_vector_get_data = data_of;
  duckdb_vector_get_validity = validity_of;
  duckdb_data_chunk_get_size = size_of;
  duckdb_vector_ensure_validity_writable = make_writable;
  duckdb_validity_set_row_invalid = set_invalid;
  duckdb_vector_size = vector_size;
  duckdb_vector_assign_string_element_len = assign;
  duckdb_data_chunk_set_size = set_size;

  void *extension = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (extension == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  bool (*load)(duckdb_extension_info, struct duckdb_extension_access *) = NULL;
  *(void **)&load = dlsym(extension, "checkdigit_init_c_api");
  if (load == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  /* Refused: the first function, the second of a name (its BLOB one), the
   * first set, and the table function. */
  static const struct {
    int adds, set, table;
    const char *says;
  } refusals[] = {
      {0, 0, 0, "checkdigit: a function could not be registered"},
      {1, 0, 0, "checkdigit: a function could not be registered"},
      {-1, 1, 0, "checkdigit: a function could not be registered"},
      {-1, 0, 1, "checkdigit: checkdigit_generate could not be registered"},
  };
  for (size_t index = 0; index < sizeof refusals / sizeof refusals[0];
       ++index) {
    adds_before_refusal = refusals[index].adds;
    refuse_set = refusals[index].set;
    refuse_table = refusals[index].table;
    error = NULL;
    if (load(NULL, &access) || error == NULL ||
        strcmp(error, refusals[index].says) != 0) {
      fprintf(stderr, "refusal %zu: loaded, or with %s\n", index,
              error == NULL ? "no error" : error);
      ++failures;
    }
  }
  adds_before_refusal = -1;
  refuse_set = refuse_table = 0;
  error = NULL;
  if (!load(NULL, &access) || error != NULL || bind == NULL || init == NULL) {
    fprintf(stderr, "not loaded where nothing is refused\n");
    return 1;
  }
  /* Out of memory where checkdigit_generate keeps its arguments, and where
   * it keeps how far it has come. */
  bind((duckdb_bind_info)&dummy);
  if (error == NULL || strcmp(error, "out of memory") != 0) {
    fprintf(stderr, "the bind gave %s\n", error == NULL ? "no error" : error);
    ++failures;
  }
  error = NULL;
  init((duckdb_init_info)&dummy);
  if (error == NULL || strcmp(error, "out of memory") != 0) {
    fprintf(stderr, "the init gave %s\n", error == NULL ? "no error" : error);
    ++failures;
  }

  /* Chunks of two batches, the second full, and of a batch and a part. */
  static const answered decided[] = {
      {"123456788", 0}, {"123456789", 1}, {"x", 2}, {"  123456788   ", 0}};
  static const answered completed[] = {
      {"12345678", 8}, {"x", -1}, {"   12345678    ", 8}};
  for (idx_t count = 4096; count >= 2148; count -= 1948) {
    failures += answers_each_row("checkdigit_decide", decide_info, count,
                                 decided, 4, false);
    failures += answers_each_row("checkdigit_is_valid", is_valid_info, count,
                                 (const answered[]){{"123456788", 1},
                                                    {"123456789", 0},
                                                    {"x", 0},
                                                    {"  123456788   ", 1}},
                                 4, true);
    failures += answers_each_row("checkdigit_check_digit", check_digit_info,
                                 count, completed, 3, false);
  }

  /* checkdigit_generate's 5000 numbers, a vector of them at a time. */
  memory = true;
  error = NULL;
  bind((duckdb_bind_info)&dummy);
  init((duckdb_init_info)&dummy);
  idx_t made = 0;
  do {
    assigned = 0;
    table_call(NULL, (duckdb_data_chunk)&output);
    if (assigned != rows) {
      fprintf(stderr, "checkdigit_generate put %llu of %llu numbers\n",
              (unsigned long long)assigned, (unsigned long long)rows);
      ++failures;
    }
    made += rows;
  } while (rows != 0 && made <= 5000);
  if (error != NULL || overrun || made != 5000) {
    fprintf(stderr, "checkdigit_generate made %llu numbers%s%s\n",
            (unsigned long long)made, overrun ? ", one past a vector" : "",
            error == NULL ? "" : error);
    ++failures;
  }
  free(bind_data);
  free(init_data);
  return failures == 0 ? 0 : 1;
}
