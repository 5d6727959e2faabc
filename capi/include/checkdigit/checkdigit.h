/* The C interface of the checkdigit library: the answers of the checkdigit
 * program for a text, from C and from every language that can call C.
 *
 * A number is nine characters: an eight-character head and a check digit.
 * Every call takes a text as a pointer and a length in bytes: the bytes need
 * no NUL after them, and a NUL among them is a character like any other. A
 * text of length 0 may be a null pointer. Every call answers at once, for any
 * bytes, allocates nothing and keeps no state, so any thread may call any of
 * them at any time.
 *
 * The structs that a call fills begin with their size, which the caller sets
 * to sizeof the struct it was compiled with. A later version may add fields
 * at the end; it fills only those that the caller's size has room for, so a
 * caller built against this header goes on working. Every public name begins
 * with checkdigit_ or CHECKDIGIT_.
 *
 * Compiles as C99 and later, and as C++. */
#ifndef CHECKDIGIT_CHECKDIGIT_H
#define CHECKDIGIT_CHECKDIGIT_H

#include <stddef.h>
#include <stdint.h>

/* Marks the calls that the shared library exports. */
#if defined(__GNUC__)
#define CHECKDIGIT_API __attribute__((visibility("default")))
#else
#define CHECKDIGIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The characters of a number, and of its head: the first eight, which the
 * check character follows. */
#define CHECKDIGIT_NUMBER_LENGTH 9
#define CHECKDIGIT_HEAD_LENGTH 8

/* The results: what a text is as a number, the codes that the checkdigit
 * program prints and exits with. */
#define CHECKDIGIT_VALID 0   /* a well-formed number, its check digit accepted \
                              */
#define CHECKDIGIT_INVALID 1 /* a well-formed number, its check digit wrong */
#define CHECKDIGIT_MALFORMED \
  2 /* empty, not nine characters, or not integer text */

/* The reasons why a text is no well-formed number. */
#define CHECKDIGIT_REASON_NONE 0 /* it is well formed */
#define CHECKDIGIT_REASON_EMPTY \
  1 /* nothing is left once its spaces are trimmed */
#define CHECKDIGIT_REASON_LENGTH 2 /* trimmed, it is not nine characters */
#define CHECKDIGIT_REASON_NOT_INTEGER_TEXT \
  3 /* nine characters, but not integer text */

/* The answer of the checkdigit program for `text` as its one argument:
 * CHECKDIGIT_VALID, CHECKDIGIT_INVALID or CHECKDIGIT_MALFORMED. Only spaces
 * (0x20) are trimmed from its ends; tabs and every other byte stay. */
CHECKDIGIT_API int32_t checkdigit_decide(const char *text, size_t length);

/* checkdigit_decide of `count` texts laid end to end from `texts`, the
 * length of each in `lengths`: the code of each goes to `codes`. */
CHECKDIGIT_API void checkdigit_decide_many(const char *texts,
                                           const size_t *lengths, size_t count,
                                           int8_t *codes);

/* All that may be told about a text as the checkdigit program's argument. */
typedef struct checkdigit_explanation {
  uint32_t size;    /* set by the caller: sizeof(checkdigit_explanation) */
  int32_t result;   /* checkdigit_decide of the text */
  int32_t reason;   /* CHECKDIGIT_REASON_NONE unless the result is malformed */
  int32_t position; /* for NOT_INTEGER_TEXT: the 1-based position in the
                       trimmed text at which reading it stopped; else 0 */
  uint64_t length; /* the length of the text without its spaces at either end */
  uint32_t
      expected_count;  /* for a well-formed text: how many of expected hold */
  int32_t expected[2]; /* exactly the digits d, in increasing order, for which
                          the trimmed text's first eight characters followed
                          by d are valid: none, one, or two inside the block
                          900000005 to 905180008 */
} checkdigit_explanation;

/* Fills `explanation` with the explanation of `text`: 0, or -1 with nothing
 * written when `explanation->size` is smaller than this header's struct. */
CHECKDIGIT_API int checkdigit_explain(const char *text, size_t length,
                                      checkdigit_explanation *explanation);

/* What completing a head gives. */
typedef struct checkdigit_completion {
  uint32_t size;    /* set by the caller: sizeof(checkdigit_completion) */
  int32_t digit;    /* the digit, 0 to 9, that makes the trimmed head a valid
                       number; -1 when none does */
  int32_t reason;   /* when there is no digit: CHECKDIGIT_REASON_EMPTY,
                       _LENGTH (the trimmed head is not eight characters) or
                       _NOT_INTEGER_TEXT (the head followed by its check digit
                       is not integer text); else CHECKDIGIT_REASON_NONE */
  int32_t position; /* for NOT_INTEGER_TEXT: the 1-based position in the
                       completed number at which reading it stopped; else 0 */
  uint64_t length; /* the length of the head without its spaces at either end */
  char number[CHECKDIGIT_NUMBER_LENGTH]; /* the trimmed head followed by the
                                           digit, with no NUL
                      after it; all NUL when there is no digit */
} checkdigit_completion;

/* Completes `head`, without its spaces at either end, into a valid number,
 * with the plain check digit (inside the block, where the digit above is
 * accepted too, still the plain one): 0, or -1 with nothing written when
 * `completion->size` is smaller than this header's struct. */
CHECKDIGIT_API int checkdigit_complete(const char *head, size_t length,
                                       checkdigit_completion *completion);

/* The compact form of `text`, the text without its leading and trailing
 * spaces, as the program trims its argument: its length is returned, and
 * where it starts in `text` goes to `*start` (0 when it is empty). */
CHECKDIGIT_API size_t checkdigit_compact(const char *text, size_t length,
                                         size_t *start);

/* The one English sentence that tells a person what checkdigit_explain says
 * of `text` ("The check digit is 9 and 8 was expected."), as snprintf gives
 * text: its length in bytes is returned, and at most `capacity` - 1 of its
 * bytes are written to `buffer`, followed by a NUL, when `capacity` is not 0.
 * No sentence is longer than CHECKDIGIT_SENTENCE_CAPACITY - 1 bytes. */
#define CHECKDIGIT_SENTENCE_CAPACITY 128
CHECKDIGIT_API size_t checkdigit_sentence(const char *text, size_t length,
                                          char *buffer, size_t capacity);

/* The explanation of `text` as the one JSON object that every surface
 * gives, as snprintf gives text: its length in bytes is returned, and at
 * most `capacity` - 1 of its bytes are written to `buffer`, followed by a
 * NUL, when `capacity` is not 0. Its members, in this order and with no
 * white space: "result" ("valid", "invalid" or "malformed") and "code" (0,
 * 1 or 2); for a well-formed text "expected", the array of the accepted
 * check digits; for a malformed one "reason" ("empty", "length" or
 * "not-integer-text"), with "length" or "position" as in
 * checkdigit_explanation; last "sentence", what checkdigit_sentence gives:
 *   {"result":"invalid","code":1,"expected":[8],
 *    "sentence":"The check digit is 9 and 8 was expected."}
 * Every byte is ASCII. No object is longer than CHECKDIGIT_JSON_CAPACITY - 1
 * bytes. */
#define CHECKDIGIT_JSON_CAPACITY 256
CHECKDIGIT_API size_t checkdigit_explain_json(const char *text, size_t length,
                                              char *buffer, size_t capacity);

/* All that validating a text needs, from one explanation of it. */
typedef struct checkdigit_validation {
  uint32_t size;  /* set by the caller: sizeof(checkdigit_validation) */
  int32_t result; /* checkdigit_decide of the text */
  uint64_t start; /* where its compact form starts in the text, as
                     checkdigit_compact gives it */
  uint64_t length;      /* the length of its compact form */
  uint64_t json_length; /* the length of json */
  char json[CHECKDIGIT_JSON_CAPACITY]; /* checkdigit_explain_json of the
                                          text, with a NUL after it */
} checkdigit_validation;

/* Fills `validation` for `text`: 0, or -1 with nothing written when
 * `validation->size` is smaller than this header's struct. */
CHECKDIGIT_API int checkdigit_validate(const char *text, size_t length,
                                       checkdigit_validation *validation);

/* The one English sentence that tells a person what checkdigit_complete
 * says of `head` ("Its check digit is 8.", "It has 7 characters, and a head
 * has 8."), as checkdigit_sentence gives text: its length in bytes is
 * returned, and at most `capacity` - 1 of its bytes are written to
 * `buffer`, followed by a NUL, when `capacity` is not 0. No sentence is
 * longer than CHECKDIGIT_SENTENCE_CAPACITY - 1 bytes. */
CHECKDIGIT_API size_t checkdigit_completion_sentence(const char *head,
                                                     size_t length,
                                                     char *buffer,
                                                     size_t capacity);

/* The names under which results and reasons are shown: "valid", "invalid",
 * "malformed"; "" (none), "empty", "length", "not-integer-text". NULL for a
 * value that is none of them. */
CHECKDIGIT_API const char *checkdigit_result_name(int32_t result);
CHECKDIGIT_API const char *checkdigit_reason_name(int32_t reason);

/* The result that checkdigit_result_name names `name` (`length` bytes); -1
 * for any other text. */
CHECKDIGIT_API int32_t checkdigit_result_named(const char *name,
                                               size_t length);

/* Test numbers, made by the rule itself: number `index` of the sequence
 * `seed` of the kind `kind` (CHECKDIGIT_VALID, _INVALID or _MALFORMED) is a
 * text that checkdigit_decide answers with `kind`, of printable ASCII, made
 * from the seed and the index alone, the same on every platform. Valid
 * numbers have every head of eight digits as likely as any other; invalid
 * ones are nine digits; malformed ones are empty, of the wrong length or not
 * integer text, and at most CHECKDIGIT_LONGEST_TEST_NUMBER bytes.
 *
 * checkdigit_generate writes the number's bytes, with no NUL after them, to
 * `buffer`, which has room for CHECKDIGIT_LONGEST_TEST_NUMBER, and returns
 * their count (always 9 for valid and invalid numbers); -1, with nothing
 * written, for a kind that is none of the three. */
#define CHECKDIGIT_LONGEST_TEST_NUMBER 12
CHECKDIGIT_API int checkdigit_generate(int32_t kind, uint64_t seed,
                                       uint64_t index, char *buffer);

/* Numbers `first` to `first` + `count` - 1, each followed by a line feed,
 * into `buffer`, which has room for `count` times
 * (CHECKDIGIT_LONGEST_TEST_NUMBER + 1) bytes: the count of bytes written, or
 * -1, with nothing written, for a kind that is none of the three. */
CHECKDIGIT_API int64_t checkdigit_generate_lines(int32_t kind, uint64_t seed,
                                                 uint64_t first, size_t count,
                                                 char *buffer);

/* The library's version, "MAJOR.MINOR.PATCH". */
CHECKDIGIT_API const char *checkdigit_version(void);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* The layouts are fixed: the same on every platform, wasm32 included. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define CHECKDIGIT_LAYOUT_ASSERT(condition) static_assert(condition, #condition)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define CHECKDIGIT_LAYOUT_ASSERT(condition) \
  _Static_assert(condition, #condition)
#else
/* C99: an array of negative size where a layout differs. */
#define CHECKDIGIT_LAYOUT_JOIN(a, b) a##b
#define CHECKDIGIT_LAYOUT_NAME(line) \
  CHECKDIGIT_LAYOUT_JOIN(checkdigit_layout_, line)
#define CHECKDIGIT_LAYOUT_ASSERT(condition) \
  typedef char CHECKDIGIT_LAYOUT_NAME(__LINE__)[(condition) ? 1 : -1]
#endif
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_explanation) == 40);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, result) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, reason) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, position) == 12);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, length) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, expected_count) ==
                         24);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, expected) == 28);
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_completion) == 40);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, digit) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, reason) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, position) == 12);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, length) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, number) == 24);
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_validation) == 288);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, result) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, start) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, length) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, json_length) == 24);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, json) == 32);
#undef CHECKDIGIT_LAYOUT_ASSERT
#undef CHECKDIGIT_LAYOUT_NAME
#undef CHECKDIGIT_LAYOUT_JOIN

#endif /* CHECKDIGIT_CHECKDIGIT_H */
