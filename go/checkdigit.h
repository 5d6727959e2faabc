/* Written by tools/amalgamate.py from the project's C interface and
 * library: do not edit. */
/* clang-format off */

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
 * The integer types keep one role each: int32_t for the codes of results and
 * reasons, for digits and for positions in a text; int8_t for a code in an
 * array of many; size_t for a length, a count or a capacity given to or
 * returned by a call; int for a call's status, 0 or -1; uint64_t for a seed
 * and an index of test numbers, and for lengths inside a struct, whose
 * layout is the same on every platform; uint32_t for a struct's size.
 *
 * The structs that a call fills begin with their size, which the caller sets
 * to sizeof the struct it was compiled with. A call refuses a size below the
 * struct's first size, the size it had in the release that brought it
 * (CHECKDIGIT_EXPLANATION_FIRST_SIZE and the like), with -1 and nothing
 * written. Otherwise it fills every field that lies wholly within the size
 * given, and writes nothing past it: a later release adds fields only at the
 * end, so a caller built against an older header goes on working with a
 * newer library, and one built against a newer header, which zeroes its
 * struct first, finds the fields an older library does not know of still
 * zero.
 *
 * Every public name begins with checkdigit_ or CHECKDIGIT_. Compiles as C99
 * and later, and as C++. */
#ifndef CHECKDIGIT_CHECKDIGIT_H
#define CHECKDIGIT_CHECKDIGIT_H

#include <stddef.h>
#include <stdint.h>

/* CHECKDIGIT_VERSION_MAJOR, _MINOR, _PATCH, _NUMBER (10203 for 1.2.3) and
 * _STRING ("1.2.3"): the version this header is of. */
// ---- checkdigit/include/checkdigit/version.h ----
/* The version of checkdigit: the one place it is written. The build, the
 * packages, the programs' --version and the C interface all read it here.
 * Compiles as C and as C++. */
#ifndef CHECKDIGIT_VERSION_H
#define CHECKDIGIT_VERSION_H

/* A C header's constants are macros, and the string is made by the
 * preprocessor, which quotes the version's text as it stands.
 * NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses) */

#define CHECKDIGIT_VERSION_MAJOR 1
#define CHECKDIGIT_VERSION_MINOR 1
#define CHECKDIGIT_VERSION_PATCH 0

/* MAJOR * 10000 + MINOR * 100 + PATCH: 10203 for 1.2.3, for comparing. */
#define CHECKDIGIT_VERSION_NUMBER                                      \
  (CHECKDIGIT_VERSION_MAJOR * 10000 + CHECKDIGIT_VERSION_MINOR * 100 + \
   CHECKDIGIT_VERSION_PATCH)

/* "MAJOR.MINOR.PATCH", such as "1.2.3". */
#define CHECKDIGIT_VERSION_QUOTE(text) #text
#define CHECKDIGIT_VERSION_TEXT(major, minor, patch) \
  CHECKDIGIT_VERSION_QUOTE(major.minor.patch)
#define CHECKDIGIT_VERSION_STRING                                             \
  CHECKDIGIT_VERSION_TEXT(CHECKDIGIT_VERSION_MAJOR, CHECKDIGIT_VERSION_MINOR, \
                          CHECKDIGIT_VERSION_PATCH)

/* NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses) */

#endif /* CHECKDIGIT_VERSION_H */
// ---- end of checkdigit/include/checkdigit/version.h ----

/* Marks the calls that the shared library exports. */
#if defined(__GNUC__)
#define CHECKDIGIT_API __attribute__((visibility("default")))
#else
#define CHECKDIGIT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the library that answers, "MAJOR.MINOR.PATCH", and as
 * CHECKDIGIT_VERSION_NUMBER gives it: a caller compares them with the macros
 * of the header it was compiled against. */
CHECKDIGIT_API const char *checkdigit_version(void);
CHECKDIGIT_API uint32_t checkdigit_version_number(void);

/* The characters of a number, and of its head: the first eight, which the
 * check character follows. */
#define CHECKDIGIT_NUMBER_LENGTH 9
#define CHECKDIGIT_HEAD_LENGTH 8

/* The results: what a text is as a number, the codes that the checkdigit
 * program prints and exits with. CHECKDIGIT_VALID is a well-formed number
 * whose check digit is accepted, CHECKDIGIT_INVALID one whose check digit
 * is wrong, and CHECKDIGIT_MALFORMED a text that is empty, not nine
 * characters or not integer text once its spaces are trimmed. */
#define CHECKDIGIT_VALID 0
#define CHECKDIGIT_INVALID 1
#define CHECKDIGIT_MALFORMED 2

/* The reasons why a text is no well-formed number: CHECKDIGIT_REASON_NONE
 * when it is one; CHECKDIGIT_REASON_EMPTY when nothing is left once its
 * spaces are trimmed; CHECKDIGIT_REASON_LENGTH when, trimmed, it is not as
 * long as it must be; CHECKDIGIT_REASON_NOT_INTEGER_TEXT when it is, but is
 * not integer text. */
#define CHECKDIGIT_REASON_NONE 0
#define CHECKDIGIT_REASON_EMPTY 1
#define CHECKDIGIT_REASON_LENGTH 2
#define CHECKDIGIT_REASON_NOT_INTEGER_TEXT 3

/* The answer of the checkdigit program for `text` as its one argument:
 * CHECKDIGIT_VALID, CHECKDIGIT_INVALID or CHECKDIGIT_MALFORMED. Only spaces
 * (0x20) are trimmed from its ends; tabs and every other byte stay. */
CHECKDIGIT_API int32_t checkdigit_decide(const char *text, size_t length);

/* checkdigit_decide of `count` texts at once, the code of the ith to
 * codes[i], in one of the three layouts that hosts keep many texts in. In
 * checkdigit_decide_many the texts are laid end to end from `texts`, the
 * ith `lengths[i]` bytes long. */
CHECKDIGIT_API void checkdigit_decide_many(const char *texts,
                                           const size_t *lengths, size_t count,
                                           int8_t *codes);

/* In checkdigit_decide_pointers the ith text is `lengths[i]` bytes at
 * `texts[i]`, which may be a null pointer where its length is 0: a vector of
 * strings as DuckDB, Go or Java hold them. */
CHECKDIGIT_API void checkdigit_decide_pointers(const char *const *texts,
                                               const size_t *lengths,
                                               size_t count, int8_t *codes);

/* In checkdigit_decide_offsets32 and _offsets64 the texts are in one buffer
 * as Apache Arrow lays out a string array (utf8 with 32-bit offsets,
 * large_utf8 with 64-bit ones): the ith is the bytes of `data` from
 * offsets[i] up to offsets[i + 1], so `offsets` holds `count` + 1 values,
 * none below the one before. */
CHECKDIGIT_API void checkdigit_decide_offsets32(const char *data,
                                                const int32_t *offsets,
                                                size_t count, int8_t *codes);
CHECKDIGIT_API void checkdigit_decide_offsets64(const char *data,
                                                const int64_t *offsets,
                                                size_t count, int8_t *codes);

/* All that may be told about a text as the checkdigit program's argument.
 * `size` is set by the caller. `result` is checkdigit_decide of the text,
 * and `reason` CHECKDIGIT_REASON_NONE unless that is malformed. `position`,
 * for NOT_INTEGER_TEXT, is the 1-based position in the trimmed text at which
 * reading it stopped, and 0 otherwise; `length` is the length of the text
 * without its spaces at either end. For a well-formed text, the first
 * `expected_count` digits of `expected` are exactly the digits d, in
 * increasing order, for which the trimmed text's first eight characters
 * followed by d are valid: none, one, or two inside the block 900000005 to
 * 905180008. */
typedef struct checkdigit_explanation {
  uint32_t size;
  int32_t result;
  int32_t reason;
  int32_t position;
  uint64_t length;
  uint32_t expected_count;
  int32_t expected[2];
} checkdigit_explanation;
#define CHECKDIGIT_EXPLANATION_FIRST_SIZE 40

/* Fills `explanation` with the explanation of `text`: 0, or -1 when its
 * size is below CHECKDIGIT_EXPLANATION_FIRST_SIZE. */
CHECKDIGIT_API int checkdigit_explain(const char *text, size_t length,
                                      checkdigit_explanation *explanation);

/* The explanation of `text` as the one JSON object that every surface
 * gives, as snprintf gives text: its length in bytes is returned, and at
 * most `capacity` - 1 of its bytes are written to `buffer`, followed by a
 * NUL, when `capacity` is not 0. Its members come in this order, with no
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

/* The one English sentence that tells a person what checkdigit_explain says
 * of `text` ("The check digit is 9 and 8 was expected."), as
 * checkdigit_explain_json gives text. No sentence is longer than
 * CHECKDIGIT_SENTENCE_CAPACITY - 1 bytes. */
#define CHECKDIGIT_SENTENCE_CAPACITY 128
CHECKDIGIT_API size_t checkdigit_sentence(const char *text, size_t length,
                                          char *buffer, size_t capacity);

/* The compact form of `text`, the text without its leading and trailing
 * spaces, as the program trims its argument: its length is returned, and
 * where it starts in `text` goes to `*start` (0 when it is empty). */
CHECKDIGIT_API size_t checkdigit_compact(const char *text, size_t length,
                                         size_t *start);

/* All that validating and explaining a text need, from one explanation of
 * it, so that a binding crosses into the library once. `size` is set by the
 * caller. `result` is checkdigit_decide of the text and `reason` why it is
 * malformed, as in checkdigit_explanation; `start` and `length` are where
 * its compact form starts in it and how long that is, as checkdigit_compact
 * gives them; `json` is checkdigit_explain_json of the text, `json_length`
 * bytes, and `sentence` checkdigit_sentence of it, `sentence_length` bytes,
 * each with a NUL after it. `position`, `expected_count` and `expected`,
 * which came after the struct's first size, are those of
 * checkdigit_explanation: a library that predates them leaves them as the
 * caller set them. */
typedef struct checkdigit_validation {
  uint32_t size;
  int32_t result;
  int32_t reason;
  uint32_t sentence_length;
  uint64_t start;
  uint64_t length;
  uint64_t json_length;
  char json[CHECKDIGIT_JSON_CAPACITY];
  char sentence[CHECKDIGIT_SENTENCE_CAPACITY];
  int32_t position;
  uint32_t expected_count;
  int32_t expected[2];
} checkdigit_validation;
#define CHECKDIGIT_VALIDATION_FIRST_SIZE 424

/* Fills `validation` for `text`: 0, or -1 when its size is below
 * CHECKDIGIT_VALIDATION_FIRST_SIZE. */
CHECKDIGIT_API int checkdigit_validate(const char *text, size_t length,
                                       checkdigit_validation *validation);

/* What completing a head gives. `size` is set by the caller. `digit` is the
 * digit, 0 to 9, that makes the trimmed head a valid number, and -1 when
 * none does; then `reason` says why: CHECKDIGIT_REASON_EMPTY, _LENGTH (the
 * trimmed head is not eight characters) or _NOT_INTEGER_TEXT (the head
 * followed by its check digit is not integer text, and `position` is where
 * reading it stopped, from 1); otherwise `reason` is CHECKDIGIT_REASON_NONE
 * and `position` 0. `length` is the length of the head without its spaces at
 * either end, and `number` the trimmed head followed by the digit, with no
 * NUL after it, or all NUL when there is no digit. */
typedef struct checkdigit_completion {
  uint32_t size;
  int32_t digit;
  int32_t reason;
  int32_t position;
  uint64_t length;
  char number[CHECKDIGIT_NUMBER_LENGTH];
} checkdigit_completion;
#define CHECKDIGIT_COMPLETION_FIRST_SIZE 40

/* Completes `head`, without its spaces at either end, into a valid number,
 * with the plain check digit (inside the block, where the digit above is
 * accepted too, still the plain one): 0, or -1 when the size of
 * `completion` is below CHECKDIGIT_COMPLETION_FIRST_SIZE. */
CHECKDIGIT_API int checkdigit_complete(const char *head, size_t length,
                                       checkdigit_completion *completion);

/* The one English sentence that tells a person what checkdigit_complete
 * says of `head` ("Its check digit is 8.", "It has 7 characters, and a head
 * has 8."), as checkdigit_sentence gives it. */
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
CHECKDIGIT_API int32_t checkdigit_result_named(const char *name, size_t length);

/* Test numbers, made by the rule itself: number `index` of the sequence
 * `seed` of the kind `kind` (CHECKDIGIT_VALID, _INVALID or _MALFORMED) is a
 * text that checkdigit_decide answers with `kind`, of printable ASCII, made
 * from the seed and the index alone, the same on every platform. Valid
 * numbers have every head of eight digits as likely as any other; invalid
 * ones are nine digits; malformed ones are empty, of the wrong length or not
 * integer text, and at most CHECKDIGIT_LONGEST_TEST_NUMBER bytes.
 *
 * checkdigit_generate writes the number's bytes, with no NUL after them, to
 * `buffer`, which has room for CHECKDIGIT_LONGEST_TEST_NUMBER, and their
 * count to `*length` (always 9 for valid and invalid numbers): 0, or -1
 * with nothing written for a kind that is none of the three. */
#define CHECKDIGIT_LONGEST_TEST_NUMBER 12
CHECKDIGIT_API int checkdigit_generate(int32_t kind, uint64_t seed,
                                       uint64_t index, char *buffer,
                                       size_t *length);

/* Numbers `first` to `first` + `count` - 1, each followed by a line feed,
 * into `buffer`, which has room for `count` times
 * (CHECKDIGIT_LONGEST_TEST_NUMBER + 1) bytes, and the count of bytes
 * written to `*written`: 0, or -1 with nothing written for a kind that is
 * none of the three. */
CHECKDIGIT_API int checkdigit_generate_lines(int32_t kind, uint64_t seed,
                                             uint64_t first, size_t count,
                                             char *buffer, size_t *written);

/* The name of the kernel that decides the calls of many texts and lines,
 * which the library chooses once by the processor (or by the environment
 * variable CHECKDIGIT_KERNEL): "avx2" or "portable". Every kernel gives the
 * same answers. */
CHECKDIGIT_API const char *checkdigit_kernel_name(void);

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
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_explanation) ==
                         CHECKDIGIT_EXPLANATION_FIRST_SIZE);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, result) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, reason) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, position) == 12);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, length) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, expected_count) ==
                         24);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_explanation, expected) == 28);
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_validation) == 440);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, result) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, reason) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, sentence_length) ==
                         12);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, start) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, length) == 24);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, json_length) == 32);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, json) == 40);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, sentence) == 296);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, position) ==
                         CHECKDIGIT_VALIDATION_FIRST_SIZE);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, expected_count) ==
                         428);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_validation, expected) == 432);
CHECKDIGIT_LAYOUT_ASSERT(sizeof(checkdigit_completion) ==
                         CHECKDIGIT_COMPLETION_FIRST_SIZE);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, digit) == 4);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, reason) == 8);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, position) == 12);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, length) == 16);
CHECKDIGIT_LAYOUT_ASSERT(offsetof(checkdigit_completion, number) == 24);
#undef CHECKDIGIT_LAYOUT_ASSERT
#undef CHECKDIGIT_LAYOUT_NAME
#undef CHECKDIGIT_LAYOUT_JOIN

#endif /* CHECKDIGIT_CHECKDIGIT_H */
