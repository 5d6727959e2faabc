/* The extension where DuckDB refuses it or runs out of memory, which no
 * DuckDB can be made to do at will: the extension is loaded into this
 * program, which gives it an API table of its own. Each function the
 * extension calls is a stub that does nothing and succeeds, except that
 * registering may be refused, at the nth function or for the set or the
 * table function, and that duckdb_malloc gives NULL. The extension must
 * report each refusal and fail its load, and checkdigit_generate's bind and
 * init must report the allocation that failed.
 *
 *   stub_api EXTENSION */
#define DUCKDB_EXTENSION_API_VERSION_MAJOR 1
#define DUCKDB_EXTENSION_API_VERSION_MINOR 2
#define DUCKDB_EXTENSION_API_VERSION_PATCH 0
#include <dlfcn.h>
#include <duckdb_extension.h>
#include <stdio.h>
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
static void scalar_name(duckdb_scalar_function function, const char *name) {
  (void)function, (void)name;
}
static void scalar_type(duckdb_scalar_function function,
                        duckdb_logical_type type) {
  (void)function, (void)type;
}
static void scalar_extra(duckdb_scalar_function function, void *info,
                         duckdb_delete_callback_t destroy) {
  (void)function, (void)info, (void)destroy;
}
static void scalar_function(duckdb_scalar_function function,
                            duckdb_scalar_function_t call) {
  (void)function, (void)call;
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
  (void)function, (void)given;
}
static duckdb_state register_table(duckdb_connection connection,
                                   duckdb_table_function function) {
  (void)connection, (void)function;
  return refuse_table ? DuckDBError : DuckDBSuccess;
}
static void *no_memory(size_t size) {
  (void)size;
  return NULL;
}
static duckdb_value parameter(duckdb_bind_info info, idx_t index) {
  (void)info, (void)index;
  return (duckdb_value)&dummy;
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
  duckdb_malloc = no_memory;
  duckdb_bind_get_parameter = parameter;
  duckdb_destroy_value = destroy_value;
  duckdb_bind_add_result_column = result_column;
  duckdb_bind_set_error = bind_error;
  duckdb_init_set_error = init_error;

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
  return failures == 0 ? 0 : 1;
}
