// Written by tools/amalgamate.py from the project's C interface and
// library: do not edit.
// clang-format off

// ---- capi/c_interface.cpp ----
// The C interface over the C++ library: each call maps the library's answer
// onto the C types of <checkdigit/checkdigit.h>, and works nothing out
// itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

// ---- capi/include/checkdigit/checkdigit.h ----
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
// ---- end of capi/include/checkdigit/checkdigit.h ----
// ---- checkdigit/include/checkdigit/checkdigit.hpp ----
// The check-digit scheme, the validation of nine-character numbers, and the
// three answers every caller needs: the decision (is this text a valid
// number, a number with a wrong check digit, or no number at all?), its
// explanation (why not, and which check digits would do), and the completion
// of a head with its check digit.
//
// A number is nine characters: an eight-character head and a check
// character. The check digit of a head gives each of its eight positions an
// addend (8 down to 1) and a power-of-two weight (256 down to 2), reduces each
// weighted value to its repeated digit sum, and takes the ten's complement of
// the last digit of the total. For a head of eight decimal digits d1..d8:
//
//   t_i   = (d_i + 9 - i) mod 10
//   r_i   = repeated digit sum of t_i * 2^(9-i)   (0 when t_i is 0)
//   check = (10 - (r_1 + ... + r_8) mod 10) mod 10
//
// The routines work on text: every character is read through
// `numtext::DigitValue`, so a character that is not a decimal digit (a sign, a
// base prefix, a hexadecimal letter, a tab) takes part with the value
// `numtext::ParseFailureValue` and still yields a definite answer.
//
// Numbers from 900000005 to 905180008 may also carry the check digit plus one
// (a ninth digit 0 counts as one higher than 9).
//
// Nothing here allocates or fails, and every routine can run in constant
// evaluation.
//
// Each room has a header of its own: <checkdigit/rule.hpp> the scheme,
// <checkdigit/decide.hpp> the decision, <checkdigit/explain.hpp> the
// explanation and what is told of it, <checkdigit/complete.hpp> the
// completion and what is told of it. This header is all of them.
#ifndef CHECKDIGIT_CHECKDIGIT_HPP
#define CHECKDIGIT_CHECKDIGIT_HPP

// ---- checkdigit/include/checkdigit/complete.hpp ----
// The completion of a head: the digit that makes it a valid number, and
// the one sentence of it that a person is told, in the manner of an
// explanation's (<checkdigit/explain.hpp>).
#ifndef CHECKDIGIT_COMPLETE_HPP
#define CHECKDIGIT_COMPLETE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// ---- checkdigit/include/checkdigit/decide.hpp ----
// The decision: what a text is as the `checkdigit` program's one argument, a
// valid number, a number with a wrong check digit, or no number at all.
#ifndef CHECKDIGIT_DECIDE_HPP
#define CHECKDIGIT_DECIDE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <cstddef>
#include <cstdint>
#include <string_view>

// ---- numtext/include/checkdigit/numtext.hpp ----
// The number text toolkit: the small text routines through which all the
// arithmetic of the check-digit scheme runs.
//
// Texts are byte texts without any encoding. Every position is 1-based. The
// routines never fail: a text that is not integer text parses to the fixed
// `ParseFailureValue`, and slicing past either end of a text gives what is
// there, down to the empty text.
#ifndef CHECKDIGIT_NUMTEXT_HPP
#define CHECKDIGIT_NUMTEXT_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace checkdigit::numtext {

// What `ParseIntOr` answers for text that is not integer text, and so the
// value of every character that is not a decimal digit. Nothing tells it
// apart from a text that really reads -9999999.
inline constexpr std::int32_t ParseFailureValue = -9999999;

// A byte text of at most `Capacity` characters, held by value in place: it
// never allocates. Storing a longer text into it keeps the text's first
// `Capacity` characters.
template <std::size_t Capacity>
class FixedText {
 public:
  constexpr FixedText() noexcept = default;

  // The first `Capacity` characters of `text`.
  constexpr explicit FixedText(std::string_view text) noexcept { Append(text); }

  // Appends as much of `text` as there is room for; the rest is dropped.
  constexpr void Append(std::string_view text) noexcept;
  // Appends `character` if there is room for it.
  constexpr void Append(char character) noexcept;

  [[nodiscard]] constexpr std::size_t size() const noexcept { return size_; }
  [[nodiscard]] constexpr std::string_view view() const noexcept {
    return {chars_.data(), size_};
  }
  // The text is read wherever a `std::string_view` is taken. The view points
  // into this object, so it must not outlive it.
  constexpr operator std::string_view() const noexcept { return view(); }

 private:
  // Value-initialized, so that a text is usable in constant expressions; only
  // the first `size_` characters are ever read.
  std::array<char, Capacity> chars_{};
  std::size_t size_ = 0;
};

// Room for the decimal text of every 32-bit value: "-2147483648".
using DecimalText = FixedText<11>;

// The decimal text of `value`: a '-' for a negative value, then the digits of
// its magnitude without leading zeros. Zero is "0"; the most negative value is
// "-2147483648". Never a '+' and never fill characters.
[[nodiscard]] constexpr DecimalText IntToDecimal(std::int32_t value) noexcept;

// The outcome of `ParseInt`. `errorPosition` is 0 on success; otherwise it is
// the 1-based position at which reading stopped (256 for a text of 256 or more
// characters), and `value` is 0.
struct ParseResult {
  std::int32_t value;
  int errorPosition;
};

// Reads `text` as integer text. The whole text must be consumed:
//   - texts of 256 characters or more, and the empty text, fail;
//   - leading spaces and tabs are skipped, and something must follow them;
//   - an optional sign: '-' negates, '+' is skipped;
//   - an optional base prefix right after the sign (or the blanks): '$', 'x'
//     or 'X' for base 16, '%' for base 2, '&' for base 8, and "0x" or "0X"
//     for base 16; without one the base is 10;
//   - leading '0's are skipped, but never the last character;
//   - at least one digit must follow; '0'-'9', 'A'-'F' and 'a'-'f' are the
//     digits, each must be below the base, and any other character (a
//     trailing blank included) fails the text at its position;
//   - the magnitude may reach 2147483647 in base 10 (2147483648 after a '-')
//     and 4294967295 in bases 2, 8 and 16; beyond that the text fails where
//     the limit was passed;
//   - the value is the magnitude as a 32-bit two's-complement number, negated
//     after a '-': "$FFFFFFFF" reads -1.
// A NUL character is not a digit and fails the text like any other.
[[nodiscard]] constexpr ParseResult ParseInt(std::string_view text) noexcept;

// The value of `ParseInt(text)`, or `ParseFailureValue` where it fails.
[[nodiscard]] constexpr std::int32_t ParseIntOr(std::string_view text) noexcept;

// `ParseIntOr` of the one-character text `character`: 0 to 9 for the
// characters '0' to '9', `ParseFailureValue` for every other character (a
// lone sign, blank, prefix or letter is never integer text).
[[nodiscard]] constexpr std::int32_t DigitValue(char character) noexcept;

// `text` without its leading and trailing spaces (0x20). Only the space is
// trimmed: tabs and every other character stay. A text of spaces only becomes
// empty. The result is the one owned copy of the kept characters, allocated
// once at its final size; it throws `std::bad_alloc` when memory runs out.
[[nodiscard]] inline std::string TrimSpaces(std::string_view text);

// The same characters as `TrimSpaces(text)`, as a view into `text`: nothing
// is copied or allocated.
[[nodiscard]] constexpr std::string_view TrimSpacesView(
    std::string_view text) noexcept;

// `text` with `fill` prepended max(0, width - length) times. A text already
// `width` long or longer comes back unchanged. Like every fixed-capacity
// text, the result keeps its first `Capacity` characters.
template <std::size_t Capacity>
[[nodiscard]] constexpr FixedText<Capacity> PadLeft(
    char fill, const FixedText<Capacity>& text, int width) noexcept;

// The `count` characters of `text` from the 1-based position `start`. A start
// below 1 counts as 1; the slice ends at the end of the text at the latest; a
// start past the end, or a count of 0 or less, gives the empty text. The
// result is a view into `text`.
[[nodiscard]] constexpr std::string_view Substring(std::string_view text,
                                                   int start,
                                                   int count) noexcept;

// The first min(length, capacity) characters of `text`, as a view into it; a
// capacity of 0 or less gives the empty text.
[[nodiscard]] constexpr std::string_view TruncateTo(std::string_view text,
                                                    int capacity) noexcept;

// The eight bytes at `bytes` as one word, the first in its lowest byte, on
// any target and in constant evaluation: what the routines that test eight
// characters at once read.
[[nodiscard]] constexpr std::uint64_t LoadEightBytes(
    const char* bytes) noexcept;

// Appends `bytes` to `json` (a `FixedText`, or a std::string) as a JSON string,
// quotes included, that gives the bytes back: '"', '\\' and the control
// characters are escaped, valid UTF-8 is copied as it is, and each byte
// that is not part of valid UTF-8 is written as the escape of the lone
// surrogate U+DC00 plus the byte (0x80 to 0xFF become \udc80 to \udcff),
// which no valid UTF-8 text holds. Decoding the string and encoding it as
// UTF-8 with such surrogates turned back into their bytes (Python's
// "surrogateescape") restores the input exactly. An ASCII text is only
// escaped.
template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes);

// Implementation details follow.

template <std::size_t Capacity>
constexpr void FixedText<Capacity>::Append(std::string_view text) noexcept {
  const std::size_t kept = std::min(text.size(), Capacity - size_);
  std::copy_n(text.data(), kept, chars_.data() + size_);
  size_ += kept;
}

template <std::size_t Capacity>
constexpr void FixedText<Capacity>::Append(char character) noexcept {
  if (size_ < Capacity) {
    chars_[size_++] = character;
  }
}

namespace detail {

// The value of a digit in any base up to 16; 16 marks a character that is a
// digit in no base.
constexpr std::uint32_t DigitInAnyBase(char character) noexcept {
  constexpr std::uint32_t kNoDigit = 16;
  if (character >= '0' && character <= '9') {
    return static_cast<std::uint32_t>(character - '0');
  }
  if (character >= 'A' && character <= 'F') {
    return static_cast<std::uint32_t>(character - 'A' + 10);
  }
  if (character >= 'a' && character <= 'f') {
    return static_cast<std::uint32_t>(character - 'a' + 10);
  }
  return kNoDigit;
}

constexpr bool IsBlank(char character) noexcept {
  return character == ' ' || character == '\t';
}

}  // namespace detail

constexpr ParseResult ParseInt(std::string_view text) noexcept {
  constexpr std::size_t kLongestText = 255;
  constexpr int kTooLongPosition = 256;
  constexpr std::uint64_t kDecimalLimit = 2147483647;
  constexpr std::uint64_t kNegativeDecimalLimit = 2147483648;
  constexpr std::uint64_t kPrefixedLimit = 4294967295;

  if (text.size() > kLongestText) {
    return {0, kTooLongPosition};
  }
  const std::size_t length = text.size();
  std::size_t index = 0;  // 0-based; a failure reports index + 1.
  const auto failAt = [](std::size_t failedIndex) {
    return ParseResult{0, static_cast<int>(failedIndex) + 1};
  };

  while (index < length && detail::IsBlank(text[index])) {
    ++index;
  }
  if (index == length) {
    return failAt(index);
  }

  const bool negative = text[index] == '-';
  if (negative || text[index] == '+') {
    ++index;
  }

  std::uint32_t base = 10;
  if (index < length) {
    const char first = text[index];
    const bool zeroThenX = first == '0' && index + 1 < length &&
                           (text[index + 1] == 'x' || text[index + 1] == 'X');
    if (first == '$' || first == 'x' || first == 'X') {
      base = 16;
      index += 1;
    } else if (first == '%') {
      base = 2;
      index += 1;
    } else if (first == '&') {
      base = 8;
      index += 1;
    } else if (zeroThenX) {
      base = 16;
      index += 2;
    }
  }

  // Leading zeros go, but the last character is always read as a digit.
  while (index + 1 < length && text[index] == '0') {
    ++index;
  }
  if (index == length) {
    return failAt(index);
  }

  // The magnitude is kept in 64 bits, so that one test against the limit
  // after each digit also covers "the old magnitude times the base would
  // pass 2^32": both fail at the same position.
  const std::uint64_t limit = base != 10 ? kPrefixedLimit
                              : negative ? kNegativeDecimalLimit
                                         : kDecimalLimit;
  std::uint64_t magnitude = 0;
  for (; index < length; ++index) {
    const std::uint32_t digit = detail::DigitInAnyBase(text[index]);
    if (digit >= base) {
      return failAt(index);
    }
    magnitude = magnitude * base + digit;
    if (magnitude > limit) {
      return failAt(index);
    }
  }

  // Two's complement in unsigned arithmetic: "$FFFFFFFF" is -1, and
  // "-2147483648" needs no signed negation.
  const auto bits = static_cast<std::uint32_t>(magnitude);
  return {static_cast<std::int32_t>(negative ? 0U - bits : bits), 0};
}

constexpr std::int32_t ParseIntOr(std::string_view text) noexcept {
  const ParseResult result = ParseInt(text);
  return result.errorPosition == 0 ? result.value : ParseFailureValue;
}

constexpr std::string_view TrimSpacesView(std::string_view text) noexcept {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

inline std::string TrimSpaces(std::string_view text) {
  return std::string{TrimSpacesView(text)};
}

constexpr DecimalText IntToDecimal(std::int32_t value) noexcept {
  // The magnitude in unsigned arithmetic, so that the most negative value
  // has one too.
  std::uint32_t magnitude = value < 0 ? 0U - static_cast<std::uint32_t>(value)
                                      : static_cast<std::uint32_t>(value);
  std::array<char, 10> lowestFirst{};
  std::size_t count = 0;
  do {
    lowestFirst[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  DecimalText text;
  if (value < 0) {
    text.Append('-');
  }
  while (count > 0) {
    text.Append(lowestFirst[--count]);
  }
  return text;
}

constexpr std::int32_t DigitValue(char character) noexcept {
  // One unsigned comparison tells the ten digits from every other byte.
  const std::uint32_t digit =
      static_cast<unsigned char>(character) - std::uint32_t{'0'};
  return digit < 10 ? static_cast<std::int32_t>(digit) : ParseFailureValue;
}

template <std::size_t Capacity>
constexpr FixedText<Capacity> PadLeft(char fill,
                                      const FixedText<Capacity>& text,
                                      int width) noexcept {
  FixedText<Capacity> padded;
  for (auto length = static_cast<int>(text.size()); length < width; ++length) {
    padded.Append(fill);
  }
  padded.Append(text);
  return padded;
}

constexpr std::string_view Substring(std::string_view text, int start,
                                     int count) noexcept {
  const auto first = static_cast<std::size_t>(std::max(start, 1) - 1);
  if (count <= 0 || first >= text.size()) {
    return {};
  }
  return text.substr(first, static_cast<std::size_t>(count));
}

constexpr std::string_view TruncateTo(std::string_view text,
                                      int capacity) noexcept {
  return text.substr(0, static_cast<std::size_t>(std::max(capacity, 0)));
}

constexpr std::uint64_t LoadEightBytes(const char* bytes) noexcept {
  constexpr std::size_t kCount = 8;
  constexpr unsigned kByteBits = 8;
  std::uint64_t word = 0;
  // not covered: decided by the compiler, which takes this branch when it
  // builds the tables and the other at run time, and counts neither.
  if (std::is_constant_evaluated()) {
    for (std::size_t index = kCount; index-- > 0;) {
      word = (word << kByteBits) | static_cast<unsigned char>(bytes[index]);
    }
    return word;
  }
  std::memcpy(&word, bytes, sizeof word);
  // not covered: decided when compiling, for a little-endian target here.
  if constexpr (std::endian::native == std::endian::big) {
    word = __builtin_bswap64(word);
  }
  return word;
}

namespace detail {

// Appends `piece` to `text`: a FixedText or a std::string.
template <typename Text>
constexpr void Put(Text& text, std::string_view piece) {
  // not covered: decided when compiling, for each kind of text.
  if constexpr (requires { text.Append(piece); }) {
    text.Append(piece);
  } else {
    text.append(piece);
  }
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// it does not start with one (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
constexpr std::size_t Utf8SequenceLength(std::string_view bytes) noexcept {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
  };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;  // the bounds of the second byte
  unsigned high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = first == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    low = first == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    high = first == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t index = 2; index < length; ++index) {
    if (byte(index) < 0x80 || byte(index) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace detail

template <typename Text>
constexpr void AppendJsonString(Text& json, std::string_view bytes) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  constexpr unsigned kFirstPrintable = 0x20;
  constexpr unsigned kFirstNotAscii = 0x80;
  constexpr unsigned kEscapedByteBase = 0xDC00;
  constexpr unsigned kNibble = 4;
  const auto escape = [&json, kHexDigits](unsigned codePoint) {
    const std::array<char, 6> escaped{
        '\\',
        'u',
        kHexDigits[(codePoint >> (3 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> (2 * kNibble)) & 0xFU],
        kHexDigits[(codePoint >> kNibble) & 0xFU],
        kHexDigits[codePoint & 0xFU]};
    detail::Put(json, {escaped.data(), escaped.size()});
  };
  detail::Put(json, "\"");
  while (!bytes.empty()) {
    const auto code = static_cast<unsigned char>(bytes.front());
    std::size_t taken = 1;
    if (code == '"' || code == '\\') {
      const std::array<char, 2> escaped{'\\', bytes.front()};
      detail::Put(json, {escaped.data(), escaped.size()});
    } else if (code < kFirstPrintable) {
      escape(code);
    } else if (code < kFirstNotAscii) {
      detail::Put(json, bytes.substr(0, 1));
    } else if (const std::size_t length = detail::Utf8SequenceLength(bytes);
               length != 0) {
      detail::Put(json, bytes.substr(0, length));
      taken = length;
    } else {
      escape(kEscapedByteBase + code);
    }
    bytes.remove_prefix(taken);
  }
  detail::Put(json, "\"");
}

}  // namespace checkdigit::numtext

#endif  // C++20

#endif  // CHECKDIGIT_NUMTEXT_HPP
// ---- end of numtext/include/checkdigit/numtext.hpp ----
// ---- checkdigit/include/checkdigit/rule.hpp ----
// The check-digit scheme itself: the check digit of a head, the repeated
// digit sum it is made of, and the test of a number's check character with
// the exception of the shifted block, each as the rule reads, run through
// `numtext`'s text routines, with the tables that constant evaluation
// builds from them.
#ifndef CHECKDIGIT_RULE_HPP
#define CHECKDIGIT_RULE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>


namespace checkdigit {

// The characters of a number, and of its head: the first eight, which the
// check character follows.
inline constexpr std::size_t kNumberLength = 9;
inline constexpr std::size_t kHeadLength = 8;

// The repeated digit sum of `value`, taken through its decimal text. Only the
// first eight characters of that text are added, and a '-' adds
// `numtext::ParseFailureValue`: 2304 gives 9, 1734969600 gives 9 (from
// 17349696), -5 gives -9999994. From 0 to 99999999 this is the ordinary
// repeated digit sum: 0 for 0, 1 to 9 for every other value.
[[nodiscard]] constexpr std::int32_t DigitSum(std::int32_t value) noexcept;

// The check digit of `head`, 0 to 9, from its first eight characters; -1 for
// the empty head. A head shorter than eight characters reads as if padded with
// non-digits. The weighted product wraps modulo 2^32.
[[nodiscard]] constexpr std::int32_t ComputeCheckDigit(
    std::string_view head) noexcept;

// 0 when `number` carries an accepted check digit, else 1: its ninth
// character must be the digit that `ComputeCheckDigit` gives for its first
// eight characters or, for a number from 900000005 to 905180008, that digit
// plus one modulo 10. A text shorter than nine characters gives 1.
//
// It does not test the form of the number (that is `IsWellFormedNumber`): a
// text longer than nine characters is judged by its first nine alone, so
// "123456788garbage" gives 0, except that the block is never matched, since
// the whole text must read as a value inside it. `Decide` is the call that
// answers for any text.
[[nodiscard]] constexpr std::int32_t ValidateNumber(
    std::string_view number) noexcept;

// True when the check digit plus one modulo 10 is accepted for `number` as
// well: its first character is '9' and the whole text reads as a value from
// 900000005 to 905180008. A text that does so is nine decimal digits.
[[nodiscard]] constexpr bool InShiftedBlock(std::string_view number) noexcept;

// Implementation details follow.

constexpr std::int32_t DigitSum(std::int32_t value) noexcept {
  constexpr int kDigitsAdded = 8;
  constexpr std::int32_t kFinishedBelow = 10;

  // Eight characters add up to at most 72, so this ends after two more rounds.
  for (;;) {
    const numtext::DecimalText decimal = numtext::IntToDecimal(value);
    std::int32_t sum = 0;
    for (const char digit : numtext::TruncateTo(decimal, kDigitsAdded)) {
      sum += numtext::DigitValue(digit);
    }
    if (sum < kFinishedBelow) {
      return sum;
    }
    value = sum;
  }
}

namespace detail {

// The value of the character at a 1-based position; a position the text does
// not have reads like any character that is not a digit.
constexpr std::int32_t DigitValueAt(std::string_view text,
                                    int position) noexcept {
  const std::string_view character = numtext::Substring(text, position, 1);
  // not covered: at run time every caller reads a position its text has.
  return character.empty() ? numtext::ParseFailureValue
                           : numtext::DigitValue(character.front());
}

// The product modulo 2^32, as a two's-complement value; it never overflows.
constexpr std::int32_t WrappingProduct(std::int32_t left,
                                       std::int32_t right) noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(left) *
                                   static_cast<std::uint32_t>(right));
}

// What head position `position` (1 to 8) adds to the total for a character
// of value `digit` (0 to 9, or `numtext::ParseFailureValue`).
constexpr std::int32_t PositionTerm(int position, std::int32_t digit) noexcept {
  constexpr std::int32_t kFirstWeight = 256;  // halved at each position
  constexpr std::int32_t kFirstAddend = 8;    // lowered by 1 at each position
  constexpr std::int32_t kReducedFrom = 10;
  constexpr int kReducedKeeps = 2;  // the character kept of a reduced sum

  const std::int32_t weight = kFirstWeight >> (position - 1);
  std::int32_t term = digit + (kFirstAddend - (position - 1));
  if (term >= kReducedFrom) {
    term = DigitValueAt(numtext::IntToDecimal(term), kReducedKeeps);
  }
  return DigitSum(WrappingProduct(term, weight));
}

// The check digit for the total of the eight position terms.
constexpr std::int32_t CheckDigitOfTotal(std::int32_t total) noexcept {
  constexpr int kPadWidth = 2;
  constexpr char kPadFill = '0';
  constexpr int kTotalKeeps = 2;  // the character used of the padded total
  constexpr std::int32_t kComplementBase = 10;

  const std::int32_t lastDigit = DigitValueAt(
      numtext::PadLeft(kPadFill, numtext::IntToDecimal(total), kPadWidth),
      kTotalKeeps);
  return lastDigit == 0 ? 0 : kComplementBase - lastDigit;
}

// The term of a head position depends on nothing but the position and its
// character. So the rule is run here, in constant evaluation, for all eight
// positions and every byte; a check digit is then eight reads of this table.
inline constexpr int kWeightedPositions = 8;
inline constexpr std::size_t kByteValues = 256;
// A position the head does not have reads like a character that is not a
// digit, such as NUL.
inline constexpr char kMissingCharacter = '\0';

// The column of `character` in the table.
constexpr std::size_t ByteOf(char character) noexcept {
  return static_cast<unsigned char>(character);
}

constexpr bool IsDigit(char character) noexcept {
  return numtext::DigitValue(character) != numtext::ParseFailureValue;
}

// True when every byte of `word` is a decimal digit, all eight tested at
// once: a byte is a digit exactly when its high nibble is 3 and adding 6
// leaves that nibble 3 (the low nibble is at most 9). The addition runs over
// the whole word, but once every high nibble is 3 every byte is below 0x40,
// so no byte's sum carries into the next.
constexpr bool AllDigits(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  constexpr std::uint64_t kSixes = 0x0606060606060606;
  return (word & kHighNibbles) == kThrees &&
         ((word + kSixes) & kHighNibbles) == kThrees;
}

// True when the first eight characters of `text`, which has at least eight,
// are all decimal digits.
constexpr bool StartsWithEightDigits(std::string_view text) noexcept {
  return AllDigits(numtext::LoadEightBytes(text.data()));
}

using TermTable =
    std::array<std::array<std::int32_t, kByteValues>, kWeightedPositions>;

consteval TermTable MakeTermTable() noexcept {
  TermTable table{};
  for (int position = 1; position <= kWeightedPositions; ++position) {
    auto& row = table.at(static_cast<std::size_t>(position - 1));
    for (std::size_t byte = 0; byte < kByteValues; ++byte) {
      row.at(byte) =
          PositionTerm(position, numtext::DigitValue(static_cast<char>(byte)));
    }
  }
  return table;
}

inline constexpr TermTable kPositionTerms = MakeTermTable();

// Heads of digits only total 0 to 72 (eight terms of at most 9); their check
// digits are tabulated, and any other total runs the rule itself.
inline constexpr std::int32_t kLargestDigitTotal = 72;

using TotalTable = std::array<std::int32_t, kLargestDigitTotal + 1>;

consteval TotalTable MakeTotalTable() noexcept {
  TotalTable table{};
  for (std::int32_t total = 0; total <= kLargestDigitTotal; ++total) {
    table.at(static_cast<std::size_t>(total)) = CheckDigitOfTotal(total);
  }
  return table;
}

inline constexpr TotalTable kCheckDigitOfTotal = MakeTotalTable();

// The worked examples: position 1 of "90000000" adds 1 and position 2 adds 5;
// a character that is not a digit adds 9 at position 1 (the product wraps)
// and -9999954 at position 2.
static_assert(kPositionTerms[0]['9'] == 1 && kPositionTerms[1]['0'] == 5);
static_assert(kPositionTerms[0]['+'] == 9 &&
              kPositionTerms[1]['+'] == -9999954);
static_assert(kCheckDigitOfTotal[36] == 4 && kCheckDigitOfTotal[72] == 8 &&
              kCheckDigitOfTotal[40] == 0);

// The terms of a few head positions depend on their digits alone: so the
// total of the terms of two digits (a pair) or of four (a half head) is
// tabulated by their value, and a check digit is four reads of tables of
// 100 entries, or two of 10,000. Only a total's last digit is kept, since
// only that decides the check digit: the kept digits add up to a total with
// the same last digit as the head's, and so the same check digit.
inline constexpr std::size_t kRadix = 10;

inline constexpr std::size_t kPairValues = 100;
using PairTable = std::array<std::uint8_t, kPairValues>;
using HalfTable = std::array<std::uint8_t, kPairValues * kPairValues>;

consteval PairTable MakePairTable(std::size_t firstPosition) noexcept {
  PairTable table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    const std::int32_t total =
        kPositionTerms.at(firstPosition)
            .at(ByteOf(static_cast<char>('0' + value / kRadix))) +
        kPositionTerms.at(firstPosition + 1)
            .at(ByteOf(static_cast<char>('0' + value % kRadix)));
    table.at(value) =
        static_cast<std::uint8_t>(static_cast<std::size_t>(total) % kRadix);
  }
  return table;
}

inline constexpr std::array<PairTable, 4> kPairTerms{
    MakePairTable(0), MakePairTable(2), MakePairTable(4), MakePairTable(6)};

// A half head's kept digit is its two pairs' kept digits added.
consteval HalfTable MakeHalfTable(std::size_t firstPair) noexcept {
  HalfTable table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table.at(value) = static_cast<std::uint8_t>(
        (kPairTerms.at(firstPair).at(value / kPairValues) +
         kPairTerms.at(firstPair + 1).at(value % kPairValues)) %
        kRadix);
  }
  return table;
}

inline constexpr HalfTable kFirstHalfTerms = MakeHalfTable(0);
inline constexpr HalfTable kSecondHalfTerms = MakeHalfTable(2);

// Why the last digit is enough: the check digit of every total of a head of
// digits is the ten's complement of its last digit.
consteval bool CheckDigitIsComplementOfLastDigit() noexcept {
  for (std::size_t total = 0; total < kCheckDigitOfTotal.size(); ++total) {
    if (static_cast<std::size_t>(kCheckDigitOfTotal.at(total)) !=
        (kRadix - total % kRadix) % kRadix) {
      return false;
    }
  }
  return true;
}
static_assert(CheckDigitIsComplementOfLastDigit());

// The pairs of a head of eight digits, `word` as `LoadEightBytes` gives it,
// as their values, 0 to 99, in the low bytes of its four 16-bit lanes, the
// first pair lowest: 10 a + b for the digits a and b of each, side by side;
// no lane's sum reaches the next (99 < 2^8).
constexpr std::uint64_t PairsOf(std::uint64_t word) noexcept {
  constexpr std::uint64_t kZeros = 0x3030303030303030;
  constexpr std::uint64_t kPairLanes = 0x00FF00FF00FF00FF;
  const std::uint64_t value = word - kZeros;
  return (value * kRadix + (value >> 8U)) & kPairLanes;
}

// The sum of the kept last digits of the head of eight digits `word`, as
// `LoadEightBytes` gives it: its pairs' (0 to 36), or its halves' (0 to
// 18), whose values are the pairs combined side by side as the digits
// were (100 p + q in each 32-bit lane; 9999 < 2^16). The two end in the
// same digit, as the exhaustive tests prove for every head. The halves take
// the fewest instructions; the pairs' tables are a fiftieth the size, which
// is what a WebAssembly module carries to every page, so it takes them.
constexpr std::uint32_t LastDigitsByPairs(std::uint64_t word) noexcept {
  constexpr unsigned kLane = 16;
  constexpr std::uint64_t kLaneValue = 0xFF;
  const std::uint64_t pairs = PairsOf(word);
  return std::uint32_t{kPairTerms[0][pairs & kLaneValue]} +
         kPairTerms[1][(pairs >> kLane) & kLaneValue] +
         kPairTerms[2][(pairs >> (2 * kLane)) & kLaneValue] +
         kPairTerms[3][pairs >> (3 * kLane)];
}
// By the halves' values themselves, side by side as `LastDigitsByHalves`
// has them: the first four digits' value in the low 32 bits, the last
// four's in the high.
constexpr std::uint32_t LastDigitsOfHalves(std::uint64_t halves) noexcept {
  constexpr unsigned kSecondHalf = 32;
  return std::uint32_t{kFirstHalfTerms[static_cast<std::uint32_t>(halves)]} +
         kSecondHalfTerms[halves >> kSecondHalf];
}
constexpr std::uint32_t LastDigitsByHalves(std::uint64_t word) noexcept {
  constexpr std::uint64_t kHalfLanes = 0x0000FFFF0000FFFF;
  const std::uint64_t pairs = PairsOf(word);
  const std::uint64_t halves =
      (pairs * kRadix * kRadix + (pairs >> 16U)) & kHalfLanes;
  return LastDigitsOfHalves(halves);
}
constexpr std::uint32_t LastDigitsOfHead(std::uint64_t word) noexcept {
#if defined(__wasm__)
  return LastDigitsByPairs(word);
#else
  return LastDigitsByHalves(word);
#endif
}

// The same for a head made from its value, whose halves' values are known
// as well as its digits: where the halves' tables are taken, by those
// values, with no reading of the digits.
constexpr std::uint32_t LastDigitsOfHead(std::uint64_t word,
                                         std::uint64_t halves) noexcept {
#if defined(__wasm__)
  static_cast<void>(halves);
  return LastDigitsByPairs(word);
#else
  static_cast<void>(word);
  return LastDigitsOfHalves(halves);
#endif
}

// 123456788 is valid: its head's last digits and its ninth digit end in 0.
static_assert((LastDigitsByHalves(0x3837363534333231) + 8) % kRadix == 0 &&
              (LastDigitsByPairs(0x3837363534333231) + 8) % kRadix == 0);

// The total of the terms of the first eight characters of `head`, which has
// at least eight.
constexpr std::int32_t TotalOfTerms(std::string_view head) noexcept {
  std::int32_t total = 0;
  for (std::size_t index = 0; index < kWeightedPositions; ++index) {
    total += kPositionTerms[index][ByteOf(head[index])];
  }
  return total;
}

// 0 when the number `number` (nine characters or more), whose head has the
// check digit `checkDigit` and whose ninth character has the value `found`,
// is accepted, else 1.
constexpr std::int32_t AcceptCheckCharacter(std::string_view number,
                                            std::int32_t checkDigit,
                                            std::int32_t found) noexcept;

}  // namespace detail

constexpr std::int32_t ComputeCheckDigit(std::string_view head) noexcept {
  constexpr std::int32_t kEmptyHeadResult = -1;
  constexpr auto kPositions =
      static_cast<std::size_t>(detail::kWeightedPositions);

  if (head.empty()) {
    return kEmptyHeadResult;
  }
  std::int32_t total = 0;
  if (head.size() >= kPositions) {
    total = detail::TotalOfTerms(head);
  } else {
    numtext::FixedText<kPositions> padded{head};
    while (padded.size() < kPositions) {
      padded.Append(detail::kMissingCharacter);
    }
    total = detail::TotalOfTerms(padded);
  }
  // not covered: the second test never fails, as no head totals more than
  // 72 (eight terms of at most 9); it keeps the table read in bounds.
  return total >= 0 && total <= detail::kLargestDigitTotal
             ? detail::kCheckDigitOfTotal[static_cast<std::size_t>(total)]
             : detail::CheckDigitOfTotal(total);
}

constexpr std::int32_t ValidateNumber(std::string_view number) noexcept {
  constexpr std::int32_t kInvalid = 1;
  constexpr std::size_t kMinimumLength = 9;
  constexpr int kHeadStart = 1;
  constexpr int kHeadCharacters = 8;
  constexpr int kCheckPosition = 9;

  if (number.size() < kMinimumLength) {
    return kInvalid;
  }
  return detail::AcceptCheckCharacter(
      number,
      ComputeCheckDigit(
          numtext::Substring(number, kHeadStart, kHeadCharacters)),
      detail::DigitValueAt(number, kCheckPosition));
}

constexpr std::int32_t detail::AcceptCheckCharacter(
    std::string_view number, std::int32_t checkDigit,
    std::int32_t found) noexcept {
  constexpr std::int32_t kValid = 0;
  constexpr std::int32_t kInvalid = 1;
  constexpr std::int32_t kDigitReplacingZero = 9;

  if (found == checkDigit) {
    return kValid;
  }
  if (!InShiftedBlock(number)) [[likely]] {
    return kInvalid;
  }
  // The ShiftedAlternative is the number with its ninth digit one lower: a
  // ninth digit 0 becomes 9 without borrowing from the head, and a number of
  // the block is nine decimal digits, so any other ninth digit d makes the
  // value one lower, whose text is the same head followed by d - 1. The head
  // is the same either way, so the alternative carries its check digit
  // exactly when its ninth digit is the one the head has already given.
  const std::int32_t lowered = found == 0 ? kDigitReplacingZero : found - 1;
  return lowered == checkDigit ? kValid : kInvalid;
}

constexpr bool InShiftedBlock(std::string_view number) noexcept {
  // Both bounds are excluded, and both are valid by the plain rule anyway
  // (check digits 4 and 9).
  constexpr std::int32_t kShiftedAbove = 900000004;
  constexpr std::int32_t kShiftedBelow = 905180009;

  // A text that starts with '9' has no blank, sign or prefix, so as integer
  // text it is decimal digits, and nine of them to read as a value of the
  // block; so every text of the block starts with "90", and no other text
  // needs to be read.
  if (!number.starts_with("90")) [[likely]] {
    return false;
  }
  const std::int32_t value = numtext::ParseIntOr(number);
  return value > kShiftedAbove && value < kShiftedBelow;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_RULE_HPP
// ---- end of checkdigit/include/checkdigit/rule.hpp ----

namespace checkdigit {

// What a text is as a number. The values are the result codes the
// `checkdigit` program prints and exits with.
enum class Result : std::int32_t {
  Valid = 0,      // a well-formed number whose check digit is accepted
  Invalid = 1,    // a well-formed number whose check digit is wrong
  Malformed = 2,  // empty, not nine characters, or not integer text
};

// The answer of the `checkdigit` program for `argument` as its one argument:
// the argument without its leading and trailing spaces (only spaces; tabs
// stay) is `Malformed` unless `IsWellFormedNumber`, and otherwise `Valid` or
// `Invalid` as `ValidateNumber` says. Reads `argument` in place.
[[nodiscard, gnu::always_inline]] constexpr Result Decide(
    std::string_view argument) noexcept;

// True exactly when `text` is nine characters long and the whole of it is
// integer text as `numtext::ParseInt` reads it. The length is tested first,
// so a text of any other length is never parsed. Well formed is wider than
// nine decimal digits: a leading sign, a base prefix ('$', 'x', 'X', "0x",
// "0X", '%', '&'), hexadecimal letters after a hexadecimal prefix, leading
// zeros and a leading tab all pass, as long as every character is read; a
// digit too large for its base, an inner or trailing blank, or a sign or
// prefix with no digit after it fails.
[[nodiscard]] constexpr bool IsWellFormedNumber(std::string_view text) noexcept;

// True when `text` is nine decimal digits: the common number, which needs
// no trimming, is always well formed, and holds no line end, so a reader of
// lines may take it as a whole line once the line end follows it. `Decide`
// answers such a text without reading it a second time.
[[nodiscard]] constexpr bool IsNineDigits(std::string_view text) noexcept;

// Implementation details follow.

namespace detail {

// `Decide` of a text known to be nine decimal digits: such a text has no
// space to trim and is always well formed (see `IsWellFormedNumber`). It is
// the whole work of deciding most numbers, so it is always inlined.
//
// The ninth digit is the check digit, the ten's complement of the total's
// last digit, exactly when it and the head's kept last digits add up to a
// multiple of ten: so the answer is a shift of a mask, with no branch on
// it. Only a
// number that starts with "90" may lie in the shifted block, and only one
// that is not valid by the plain rule needs the block's test.
[[gnu::always_inline]] constexpr Result DecideNineDigits(
    std::string_view number) noexcept {
  constexpr std::uint64_t kFirstTwo = 0xFFFF;
  constexpr std::uint64_t kNinety = 0x3039;  // "90", its first byte lowest
  // Bits 0, 10, 20, 30 and 40: every sum ends in 0 at one of them.
  constexpr std::uint64_t kSumsEndingInZero = 0x10040100401;
  const std::uint64_t head = numtext::LoadEightBytes(number.data());
  const std::uint32_t lastDigits = LastDigitsOfHead(head);
  const auto ninth =
      static_cast<std::uint32_t>(numtext::DigitValue(number[kHeadLength]));
  const auto result = static_cast<Result>(
      ((kSumsEndingInZero >> (lastDigits + ninth)) & 1U) ^ 1U);
  // One branch, bitwise: as two, the compiler may test the result first,
  // which is as likely one way as the other.
  if ((static_cast<int>((head & kFirstTwo) == kNinety) &
       static_cast<int>(result == Result::Invalid)) != 0) [[unlikely]] {
    return AcceptCheckCharacter(number, kCheckDigitOfTotal[lastDigits],
                                static_cast<std::int32_t>(ninth)) == 0
               ? Result::Valid
               : Result::Invalid;
  }
  return result;
}

}  // namespace detail

constexpr bool IsNineDigits(std::string_view text) noexcept {
  return text.size() == kNumberLength && detail::StartsWithEightDigits(text) &&
         detail::IsDigit(text.back());
}

constexpr bool IsWellFormedNumber(std::string_view text) noexcept {
  // Nine decimal digits are always integer text: no blank, sign or prefix
  // is there to read (a '0' is followed by a digit, never by 'x'), every
  // digit is below 10, and the value is at most 999999999, below the limit
  // 2147483647. Only other texts need the whole grammar.
  return text.size() == kNumberLength &&
         (IsNineDigits(text) || numtext::ParseInt(text).errorPosition == 0);
}

namespace detail {

// `Decide` of any text: trimmed, tested for its form, validated. Never in
// line, so that a caller that decides nine digits in line keeps its
// registers and needs no frame of its own for it.
[[gnu::noinline]] constexpr Result DecideAnyText(
    std::string_view argument) noexcept {
  const std::string_view number = numtext::TrimSpacesView(argument);
  if (number.empty() || !IsWellFormedNumber(number)) {
    return Result::Malformed;
  }
  return ValidateNumber(number) == 0 ? Result::Valid : Result::Invalid;
}

}  // namespace detail

// The common argument, nine digits, is decided in line; any other text by a
// call.
constexpr Result Decide(std::string_view argument) noexcept {
  return IsNineDigits(argument) ? detail::DecideNineDigits(argument)
                                : detail::DecideAnyText(argument);
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_DECIDE_HPP
// ---- end of checkdigit/include/checkdigit/decide.hpp ----
// ---- checkdigit/include/checkdigit/explain.hpp ----
// What may be told of a text: its explanation (why it is no number, and
// which check digits its head is accepted with), the one sentence of it
// that a person is told, its JSON object, and the names of results and
// reasons. The completion of a head, told in the same manner, is
// <checkdigit/complete.hpp>'s.
#ifndef CHECKDIGIT_EXPLAIN_HPP
#define CHECKDIGIT_EXPLAIN_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>


namespace checkdigit {

// Why a text is no well-formed number.
enum class Reason : std::uint8_t {
  None,            // it is well formed
  Empty,           // nothing is left once its spaces are trimmed
  Length,          // trimmed, it is not as long as it must be
  NotIntegerText,  // long enough, but not integer text
};

// The check digits that a head is accepted with, in increasing order: none,
// one, or two (the check digit and the one above it, inside the shifted
// block).
struct CheckDigits {
  std::array<std::int32_t, 2> digits{};
  std::size_t count = 0;

  [[nodiscard]] constexpr const std::int32_t* begin() const noexcept {
    return digits.data();
  }
  [[nodiscard]] constexpr const std::int32_t* end() const noexcept {
    return digits.data() + count;
  }
  constexpr bool operator==(const CheckDigits&) const noexcept = default;
};

// All that may be told about a text as the `checkdigit` program's argument.
// One made otherwise than by `Explain` is that of the empty text.
struct Explanation {
  // Always `Decide(text)`.
  Result result = Result::Malformed;
  // `Reason::None` unless `result` is `Malformed`; then `Empty`, `Length`
  // (the trimmed text is not nine characters) or `NotIntegerText`.
  Reason reason = Reason::Empty;
  // The length of the text without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the trimmed text at which
  // reading it as integer text stopped. Otherwise 0.
  int position = 0;
  // For a well-formed text (`Valid` or `Invalid`): exactly the digits d for
  // which the trimmed text's first eight characters followed by d are
  // `Valid`. This may be none: "%10101010" is well formed, but its head's
  // check digit 7 is no binary digit, so "%10101017" is malformed. Empty for
  // a malformed text.
  CheckDigits expected;
  // For a well-formed text, its ninth character: the check character that
  // the sentence names. Otherwise NUL.
  char check = '\0';
  // For `Length`: whether every byte of the trimmed text is ASCII, so that
  // its length counts characters. Otherwise true.
  bool ascii = true;

  constexpr bool operator==(const Explanation&) const noexcept = default;
};

// The explanation of `text` as the one argument of the `checkdigit` program.
[[nodiscard]] constexpr Explanation Explain(std::string_view text) noexcept;

// Room for every sentence that `SentenceOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestSentence = 127;
using Sentence = numtext::FixedText<kLongestSentence>;

// The one English sentence that tells a person what `explanation` says of
// the text it explains: a complete sentence, capitalized and ending in a
// period, the same on every surface.
//   valid:             "It is a valid number."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a number has 9."
//   not integer text:  "It is not integer text: reading stopped at
//                       character 5."
//   wrong check digit: "The check digit is 9 and 8 was expected.", "... and
//                       4 or 5 was expected.", or, when no digit is
//                       accepted, "The check digit is 0, and no check digit
//                       is accepted after the first eight characters." (A
//                       check character that is no decimal digit, as in
//                       "$FFFFFFFF", is called the check character.)
// A length counts bytes, and a byte is a character to a reader only in
// ASCII: for a text with a byte that is not ASCII the sentence says bytes
// ("It has 10 bytes, and a number has 9 characters of one byte each." for
// "12345678é", nine characters of ten bytes).
[[nodiscard]] constexpr Sentence SentenceOf(
    const Explanation& explanation) noexcept;

// Room for every JSON object that `JsonOf` gives: the longest is well
// within it.
inline constexpr std::size_t kLongestJson = 255;
using Json = numtext::FixedText<kLongestJson>;

// `explanation` as one JSON object, the one that every surface
// gives, with its members in this order and no white space:
//   {"result":"valid","code":0,"expected":[8],"sentence":"It is a valid
//    number."}
//   {"result":"invalid","code":1,"expected":[4,5],"sentence":"The check
//    digit is 3 and 4 or 5 was expected."}
//   {"result":"malformed","code":2,"reason":"length","length":4,
//    "sentence":"It has 4 characters, and a number has 9."}
// `result` (`NameOf` the result) and `code` (its value) always; for a
// well-formed text `expected`, the check digits; for a malformed one
// `reason` (`NameOf` the reason), with `length` for a length and `position`
// for a text that is not integer text; last, `sentence`, `SentenceOf` the
// explanation. Every byte is ASCII: a string's '"', '\\' and control
// characters are escaped.
[[nodiscard]] constexpr Json JsonOf(const Explanation& explanation) noexcept;

// The names under which the results and reasons are shown to people and
// programs ("valid", "invalid", "malformed"; "empty", "length",
// "not-integer-text"; "" for `Reason::None`, and for a value that is none of
// the enumeration's): every surface uses these.
[[nodiscard]] constexpr std::string_view NameOf(Result result) noexcept;
[[nodiscard]] constexpr std::string_view NameOf(Reason reason) noexcept;

// The result that `NameOf` names `name`; none for any other text.
[[nodiscard]] constexpr std::optional<Result> ResultNamed(
    std::string_view name) noexcept;

// Implementation details follow.

namespace detail {

// True when every byte of `bytes` is ASCII, so that a count of bytes is a
// count of characters.
constexpr bool IsAscii(std::string_view bytes) noexcept {
  constexpr unsigned char kLastAscii = 0x7F;
  return std::all_of(bytes.begin(), bytes.end(), [](char byte) {
    return static_cast<unsigned char>(byte) <= kLastAscii;
  });
}

// `head`, eight characters, followed by the character of `digit` (0 to 9).
constexpr numtext::FixedText<kNumberLength> WithCheckDigit(
    std::string_view head, std::int32_t digit) noexcept {
  numtext::FixedText<kNumberLength> number{head};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

// The digits d for which `head`, eight characters, followed by d is `Valid`.
// Only two can be: a ninth character is accepted when it is the head's check
// digit, or inside the shifted block when it is one above it (modulo 10). So
// those two are put to `Decide`, and no other digit.
constexpr CheckDigits AcceptedCheckDigits(std::string_view head) noexcept {
  constexpr std::int32_t kDigits = 10;
  const std::int32_t plain = ComputeCheckDigit(head);
  const std::int32_t above = (plain + 1) % kDigits;
  CheckDigits accepted;
  for (std::int32_t digit = 0; digit < kDigits; ++digit) {
    if ((digit == plain || digit == above) &&
        Decide(WithCheckDigit(head, digit)) == Result::Valid) {
      accepted.digits[accepted.count++] = digit;
    }
  }
  return accepted;
}

}  // namespace detail

constexpr Explanation Explain(std::string_view text) noexcept {
  const std::string_view number = numtext::TrimSpacesView(text);
  Explanation explanation;
  explanation.result = Decide(text);
  explanation.length = number.size();
  if (explanation.result != Result::Malformed) {
    explanation.reason = Reason::None;
    explanation.expected =
        detail::AcceptedCheckDigits(number.substr(0, kHeadLength));
    explanation.check = number[kHeadLength];
  } else if (number.empty()) {
    explanation.reason = Reason::Empty;
  } else if (number.size() != kNumberLength) {
    explanation.reason = Reason::Length;
    explanation.ascii = detail::IsAscii(number);
  } else {
    explanation.reason = Reason::NotIntegerText;
    explanation.position = numtext::ParseInt(number).errorPosition;
  }
  return explanation;
}

namespace detail {

// Appends the decimal digits of `value`.
template <std::size_t Capacity>
constexpr void AppendDecimal(numtext::FixedText<Capacity>& sentence,
                             std::uint64_t value) noexcept {
  constexpr std::uint64_t kBase = 10;
  std::array<char, 20> digits{};  // 2^64 has twenty decimal digits
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % kBase);
    value /= kBase;
  } while (value != 0);
  while (count != 0) {
    sentence.Append(digits[--count]);
  }
}

}  // namespace detail

namespace detail {

// Appends the sentence of a text that is not `whole` ("a number", "a head",
// of `wholeLength` characters) for `reason`, which is not `Reason::None`:
// `length` is the length of the text without its spaces, `ascii` whether
// every byte of it is ASCII, and `position` where reading it (with `read`,
// what was read: "It", or "With its check digit it") stopped.
constexpr void AppendReason(Sentence& sentence, Reason reason,
                            std::size_t length, bool ascii, int position,
                            std::string_view read, std::string_view whole,
                            std::size_t wholeLength) noexcept {
  // not covered: every reason has a case, so none falls past them.
  switch (reason) {
    case Reason::Empty:
      sentence.Append("It is empty, or spaces only.");
      return;
    case Reason::Length:
      sentence.Append("It has ");
      AppendDecimal(sentence, length);
      sentence.Append(ascii ? " character" : " byte");
      if (length != 1) {
        sentence.Append('s');
      }
      sentence.Append(", and ");
      sentence.Append(whole);
      sentence.Append(" has ");
      AppendDecimal(sentence, wholeLength);
      sentence.Append(ascii ? "." : " characters of one byte each.");
      return;
    case Reason::NotIntegerText:
    // not covered: never called with Reason::None, which has a case so that
    // every reason has one.
    case Reason::None:
      // Reading stops at the first byte that is not ASCII, if not before:
      // so every byte before the position is a character.
      sentence.Append(read);
      sentence.Append(" is not integer text: reading stopped at character ");
      AppendDecimal(sentence, static_cast<std::uint64_t>(position));
      sentence.Append('.');
      return;
  }
}

}  // namespace detail

constexpr Sentence SentenceOf(const Explanation& explanation) noexcept {
  Sentence sentence;
  if (explanation.reason != Reason::None) {
    detail::AppendReason(sentence, explanation.reason, explanation.length,
                         explanation.ascii, explanation.position, "It",
                         "a number", kNumberLength);
    return sentence;
  }
  if (explanation.result == Result::Valid) {
    sentence.Append("It is a valid number.");
    return sentence;
  }
  const char found = explanation.check;
  sentence.Append(detail::IsDigit(found) ? "The check digit is "
                                         : "The check character is ");
  sentence.Append(found);
  if (explanation.expected.count == 0) {
    sentence.Append(
        ", and no check digit is accepted after the first eight characters.");
    return sentence;
  }
  const char* separator = " and ";
  for (const std::int32_t digit : explanation.expected) {
    sentence.Append(separator);
    sentence.Append(static_cast<char>('0' + digit));
    separator = " or ";
  }
  sentence.Append(" was expected.");
  return sentence;
}

constexpr Json JsonOf(const Explanation& explanation) noexcept {
  Json json;
  json.Append(R"({"result":")");
  json.Append(NameOf(explanation.result));
  json.Append(R"(","code":)");
  detail::AppendDecimal(json, static_cast<std::uint64_t>(explanation.result));
  if (explanation.result != Result::Malformed) {
    json.Append(R"(,"expected":[)");
    for (const std::int32_t digit : explanation.expected) {
      if (json.view().back() != '[') {
        json.Append(',');
      }
      json.Append(static_cast<char>('0' + digit));
    }
    json.Append(']');
  } else {
    json.Append(R"(,"reason":")");
    json.Append(NameOf(explanation.reason));
    json.Append('"');
    if (explanation.reason == Reason::Length) {
      json.Append(R"(,"length":)");
      detail::AppendDecimal(json, explanation.length);
    } else if (explanation.reason == Reason::NotIntegerText) {
      json.Append(R"(,"position":)");
      detail::AppendDecimal(json,
                            static_cast<std::uint64_t>(explanation.position));
    }
  }
  json.Append(R"(,"sentence":)");
  numtext::AppendJsonString(json, SentenceOf(explanation));
  json.Append('}');
  return json;
}

constexpr std::string_view NameOf(Result result) noexcept {
  switch (result) {
    case Result::Valid:
      return "valid";
    case Result::Invalid:
      return "invalid";
    case Result::Malformed:
      return "malformed";
  }
  return "";
}

constexpr std::string_view NameOf(Reason reason) noexcept {
  switch (reason) {
    case Reason::Empty:
      return "empty";
    case Reason::Length:
      return "length";
    case Reason::NotIntegerText:
      return "not-integer-text";
    case Reason::None:
      return "";
  }
  return "";
}

constexpr std::optional<Result> ResultNamed(std::string_view name) noexcept {
  constexpr std::array<Result, 3> kResults{Result::Valid, Result::Invalid,
                                           Result::Malformed};
  for (const Result result : kResults) {
    if (name == NameOf(result)) {
      return result;
    }
  }
  return std::nullopt;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_EXPLAIN_HPP
// ---- end of checkdigit/include/checkdigit/explain.hpp ----

namespace checkdigit {

// What completing a head gives. One made otherwise than by `Complete` is
// that of the empty head.
struct Completion {
  // The digit that makes the trimmed head a `Valid` number, or none.
  std::optional<std::int32_t> digit;
  // That number, the trimmed head followed by the digit; empty when there is
  // no digit.
  numtext::FixedText<kNumberLength> number;
  // Why there is none: `Empty`, `Length` (the trimmed head is not eight
  // characters) or `NotIntegerText` (the head followed by its check digit is
  // not integer text). `Reason::None` when there is a digit.
  Reason reason = Reason::Empty;
  // The length of the head without its leading and trailing spaces.
  std::size_t length = 0;
  // For `NotIntegerText`: the 1-based position in the completed number at
  // which reading it stopped. Otherwise 0.
  int position = 0;
  // For `Length`: whether every byte of the trimmed head is ASCII, so that
  // its length counts characters. Otherwise true.
  bool ascii = true;
};

// Completes `head`, without its leading and trailing spaces, into a number:
// the digit is `ComputeCheckDigit` of the trimmed head when that head is
// eight characters and the head followed by the digit is `Valid`. Inside the
// shifted block, where the digit above is accepted too, it is still the
// plain check digit. "1234" and "123456789" have no digit (the wrong
// length), nor has "%1010101" (7 is no binary digit).
[[nodiscard]] constexpr Completion Complete(std::string_view head) noexcept;

// The one English sentence that tells a person what `completion` says of
// the head it completes, in the manner of the sentence of an explanation:
//   a digit:           "Its check digit is 8."
//   empty:             "It is empty, or spaces only."
//   length:            "It has 7 characters, and a head has 8." ("It has 24
//                       bytes, and a head has 8 characters of one byte
//                       each." where the trimmed head holds a byte that is
//                       not ASCII)
//   not integer text:  "With its check digit it is not integer text:
//                       reading stopped at character 9."
[[nodiscard]] constexpr Sentence SentenceOf(
    const Completion& completion) noexcept;

// Implementation details follow.

constexpr Completion Complete(std::string_view head) noexcept {
  const std::string_view trimmed = numtext::TrimSpacesView(head);
  Completion completion;
  completion.length = trimmed.size();
  if (trimmed.empty()) {
    completion.reason = Reason::Empty;
  } else if (trimmed.size() != kHeadLength) {
    completion.reason = Reason::Length;
    completion.ascii = detail::IsAscii(trimmed);
  } else {
    // The number is nine characters with no space at either end, and its
    // ninth is the head's own check digit: so it is `Valid` unless it is not
    // integer text.
    const std::int32_t digit = ComputeCheckDigit(trimmed);
    const numtext::FixedText<kNumberLength> number =
        detail::WithCheckDigit(trimmed, digit);
    if (Decide(number) == Result::Valid) {
      completion.digit = digit;
      completion.number = number;
      completion.reason = Reason::None;
    } else {
      completion.reason = Reason::NotIntegerText;
      completion.position = numtext::ParseInt(number).errorPosition;
    }
  }
  return completion;
}

constexpr Sentence SentenceOf(const Completion& completion) noexcept {
  Sentence sentence;
  if (completion.digit) {
    sentence.Append("Its check digit is ");
    sentence.Append(static_cast<char>('0' + *completion.digit));
    sentence.Append('.');
    return sentence;
  }
  detail::AppendReason(sentence, completion.reason, completion.length,
                       completion.ascii, completion.position,
                       "With its check digit it", "a head", kHeadLength);
  return sentence;
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_COMPLETE_HPP
// ---- end of checkdigit/include/checkdigit/complete.hpp ----

#endif  // CHECKDIGIT_CHECKDIGIT_HPP
// ---- end of checkdigit/include/checkdigit/checkdigit.hpp ----
// ---- checkdigit/include/checkdigit/generate.hpp ----
// Test numbers made by the rule itself: valid numbers, well-formed numbers
// with a wrong check digit, and malformed texts, for fixtures, database rows
// and property-based tests.
//
// A sequence is named by a seed, and its number `index` is made from the seed
// and the index alone: any slice of a sequence can be made on its own, in any
// order, in parallel, and the same on every platform. Each number has its own
// stream of 64-bit draws:
//
//   mix(z)  = z ^= z >> 30; z *= 0xBF58476D1CE4E5B9;
//             z ^= z >> 27; z *= 0x94D049BB133111EB; z ^= z >> 31
//   key     = mix(mix(seed) ^ kind)
//   draw k  = mix(key + index + (k + 1) * 0x9E3779B97F4A7C15)
//
// all modulo 2^64, the kind being its result code (0 valid, 1 invalid, 2
// malformed): SplitMix64 seeded with key + index, so that the kinds of one
// seed are sequences of their own. A choice among n takes the next draw d
// and gives the high 64 bits of d * n, unless the low 64 bits are below
// 2^64 mod n, when it takes the next draw instead (Lemire's method): every
// choice is exactly uniform. A number is then made from choices, in this
// order:
//
//   valid:      the head, a choice among 10^8 written as eight digits with
//               leading zeros; then a choice among the digits that
//               `Explain` accepts after it (two inside the shifted block,
//               else one). Every head has the same chance, and every valid
//               number of nine decimal digits can come out.
//   invalid:    the head, as for a valid number; then a choice among the
//               digits that `Explain` does not accept after it, in
//               increasing order. Every head has the same chance.
//   malformed:  the reason, a choice among 3, then a text for it:
//               empty:  a choice among 4 of the number of spaces, 0 to 3;
//               length: a choice among 11 of the length, 1 to 8 or 10 to 12
//                       in that order, then that many digits, each a choice
//                       among 10;
//               not integer text: nine digits, each a choice among 10, and
//                       then a choice among the 9 positions and one among
//                       the 84 characters from '!' to '~' that are not
//                       digits, in ASCII order, to put there (a space
//                       would be trimmed at either end: so the smallest
//                       choices make "!00000000");
//               chosen again, for the same reason, until `Explain` gives
//               the text that reason ("+12345678" is well formed).
//
// Every text is printable ASCII (0x20 to 0x7E), so a line, a CSV cell and a
// JSON string all hold it, and `Decide` answers each with its kind.
#ifndef CHECKDIGIT_GENERATE_HPP
#define CHECKDIGIT_GENERATE_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>


namespace checkdigit {

// Room for every test number: the longest is a malformed text of twelve
// characters.
inline constexpr std::size_t kLongestTestNumber = 12;
using TestNumber = numtext::FixedText<kLongestTestNumber>;

// The number `index` of the sequence `seed` of the kind `kind`: a text that
// `Decide` answers with `kind`, made as described above. A kind that is none
// of the three results gives the empty text.
[[nodiscard, gnu::always_inline]] constexpr TestNumber Generate(
    Result kind, std::uint64_t seed, std::uint64_t index) noexcept;

// The number of the kind `kind` made from the choices of `chooser`, whose
// `chooser.Below(n)` gives a choice from 0 to n - 1 each time it is called,
// in the order described above: how `Generate` makes a number from its
// draws, and how a property-based testing library makes one from choices of
// its own, which it shrinks towards 0, and so the number towards a small
// head (the head 00000000; for a malformed text, the empty one). A text
// that is not integer text is chosen again while `Explain` gives it another
// reason, so a chooser must not repeat the same choices for ever. A kind
// that is none of the three results gives the empty text, and asks the
// chooser nothing.
template <typename Chooser>
[[nodiscard, gnu::always_inline]] constexpr TestNumber GenerateBy(
    Result kind, Chooser& chooser) noexcept;

// Test numbers `first` to `first` + `count` - 1 of the sequence `seed` of
// the kind `kind`, each `Generate(kind, seed, index)` followed by `end`,
// written one after another to `out`, which has room for `count` times
// (kLongestTestNumber + 1) bytes. Returns the count of bytes written: none
// for a kind that is none of the three results. The index runs modulo 2^64.
[[nodiscard]] std::size_t GenerateLines(Result kind, std::uint64_t seed,
                                        std::uint64_t first, std::size_t count,
                                        char end, char* out) noexcept;

// The chooser of `Generate`: the draws of the number `index` of the
// sequence `seed` of the kind `kind`, a SplitMix64 stream of its own whose
// `Below(count)` gives 0 to count - 1, each exactly as likely (Lemire's
// multiply and reject). A binding whose own chooser fails part way may
// finish the number with one of these.
class Draws {
 public:
  constexpr Draws(Result kind, std::uint64_t seed, std::uint64_t index) noexcept
      : state_(Mix(Mix(seed) ^ static_cast<std::uint64_t>(kind)) + index) {}

  // The draws of the number `index` of the same sequence, when none has been
  // drawn from these yet: `Draws(kind, seed, 0).Of(index)` is
  // `Draws(kind, seed, index)`, without mixing the seed again.
  [[nodiscard]] constexpr Draws Of(std::uint64_t index) const noexcept {
    Draws draws = *this;
    draws.state_ += index;
    return draws;
  }

  // A choice among `count` (at least 1): 0 to count - 1, each as likely.
  constexpr std::uint64_t Below(std::uint64_t count) noexcept {
    // 2^64 mod count, the low products that would favour small choices.
    const std::uint64_t favoured = (0 - count) % count;
    for (;;) {
      const Wide product = static_cast<Wide>(Next()) * count;
      if (static_cast<std::uint64_t>(product) >= favoured) {
        return static_cast<std::uint64_t>(product >> kWordBits);
      }
    }
  }

  static constexpr std::uint64_t Mix(std::uint64_t word) noexcept {
    word = (word ^ (word >> 30U)) * 0xBF58476D1CE4E5B9U;
    word = (word ^ (word >> 27U)) * 0x94D049BB133111EBU;
    return word ^ (word >> 31U);
  }

 private:
  __extension__ using Wide = unsigned __int128;
  static constexpr int kWordBits = 64;
  static constexpr std::uint64_t kIncrement = 0x9E3779B97F4A7C15U;

  constexpr std::uint64_t Next() noexcept {
    state_ += kIncrement;
    return Mix(state_);
  }

  std::uint64_t state_;
};

// Implementation details follow.

namespace detail {

// A decimal digit chosen by `chooser`, as a character.
template <typename Chooser>
constexpr char ChosenDigit(Chooser& chooser) noexcept {
  constexpr std::uint64_t kDigits = 10;
  return static_cast<char>('0' + chooser.Below(kDigits));
}

using EightDigits = std::array<char, 8>;

// The values of the two halves of `value` (below 10^8), side by side: its
// first four digits' in the low 32 bits, its last four's in the high.
constexpr std::uint64_t HalvesOf(std::uint64_t value) noexcept {
  constexpr std::uint64_t kHalf = 10000;
  return (value / kHalf) | ((value % kHalf) << 32U);
}

// `value` (below 10^8) as eight decimal digits with leading zeros, all
// worked out at once: the value is split into two halves of four digits,
// each half into two of two, and each of those into two digits, every split
// done on all the parts side by side in lanes of one 64-bit word (32, then
// 16, then 8 bits wide). A lane's value times its magic number never
// reaches the lane above, and the quotients are exact for the values a lane
// can hold (below 10000, and below 100), so no lane spills into another.
constexpr EightDigits EightDigitsOf(std::uint64_t value) noexcept {
  // q = a * 5243 >> 19 is a / 100 for a below 43699.
  constexpr std::uint64_t kByHundred = 5243;
  constexpr int kByHundredShift = 19;
  constexpr std::uint64_t kHundredLanes = 0x0000007F0000007FU;
  // q = a * 103 >> 10 is a / 10 for a below 179.
  constexpr std::uint64_t kByTen = 103;
  constexpr int kByTenShift = 10;
  constexpr std::uint64_t kTenLanes = 0x000F000F000F000FU;
  constexpr std::uint64_t kZeros = 0x3030303030303030U;

  const std::uint64_t halves = HalvesOf(value);
  const std::uint64_t hundreds =
      ((halves * kByHundred) >> kByHundredShift) & kHundredLanes;
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16U);
  const std::uint64_t tens = ((pairs * kByTen) >> kByTenShift) & kTenLanes;
  const std::uint64_t digits = (tens | ((pairs - tens * 10) << 8U)) + kZeros;
  // The first digit is in the lowest byte.
  EightDigits text{};
  for (std::size_t index = 0; index < text.size(); ++index) {
    text.at(index) = static_cast<char>(digits >> (8 * index));
  }
  return text;
}

inline constexpr std::uint64_t kHeads = 100'000'000;

// The digits that `head`, eight decimal digits, is accepted with.
constexpr CheckDigits AcceptedAfter(std::string_view head) noexcept {
  // The digit above the check digit is accepted only inside the shifted
  // block, whose numbers all start with "90" (see `InShiftedBlock`); every
  // other head is accepted with its check digit alone.
  const std::int32_t digit = ComputeCheckDigit(head);
  if (head.starts_with("90")) [[unlikely]] {
    TestNumber number{head};
    number.Append(static_cast<char>('0' + digit));
    return Explain(number).expected;
  }
  return {{digit, 0}, 1};
}

// The head `head` (below `kHeads`), eight digits with leading zeros,
// followed by a digit it is accepted with (`valid`) or one it is not,
// chosen by `chooser` in increasing order.
template <typename Chooser>
constexpr TestNumber NumberWithHead(std::uint64_t head, bool valid,
                                    Chooser& chooser) noexcept {
  constexpr std::int32_t kDigits = 10;
  const EightDigits digits = EightDigitsOf(head);
  const std::string_view headText{digits.data(), digits.size()};
  const CheckDigits accepted = AcceptedAfter(headText);
  std::int32_t digit = 0;
  if (valid) {
    digit = accepted.digits.at(chooser.Below(accepted.count));
  } else {
    // The digits not accepted, counted up to the one chosen.
    auto left = static_cast<std::int32_t>(
        chooser.Below(static_cast<std::uint64_t>(kDigits) - accepted.count));
    for (;; ++digit) {
      const bool taken =
          std::find(accepted.begin(), accepted.end(), digit) != accepted.end();
      if (!taken && left-- == 0) {
        break;
      }
    }
  }
  // One text, made in place for the caller.
  TestNumber number{headText};
  number.Append(static_cast<char>('0' + digit));
  return number;
}

// A candidate text for `reason`, which `Explain` may yet give another reason.
template <typename Chooser>
constexpr TestNumber MalformedCandidate(Reason reason,
                                        Chooser& draws) noexcept {
  constexpr std::uint64_t kSpaceCounts = 4;
  constexpr std::uint64_t kLengths = 11;  // 1 to 8, 10 to 12
  constexpr std::uint64_t kShortLengths = 8;
  constexpr char kFirstPrintable = '!';  // a space at an end is trimmed
  constexpr char kLastPrintable = '~';
  constexpr std::uint64_t kDigits = 10;
  constexpr std::uint64_t kNonDigits =
      kLastPrintable - kFirstPrintable + 1 - kDigits;

  TestNumber text;
  // not covered: every reason has a case, so none falls past them.
  switch (reason) {
    case Reason::Empty:
      for (std::uint64_t spaces = draws.Below(kSpaceCounts); spaces > 0;
           --spaces) {
        text.Append(' ');
      }
      break;
    case Reason::Length: {
      std::uint64_t length = 1 + draws.Below(kLengths);
      length += length > kShortLengths ? 1 : 0;
      while (text.size() < length) {
        text.Append(ChosenDigit(draws));
      }
      break;
    }
    case Reason::NotIntegerText:
    // not covered: candidates are made for the three reasons of a malformed
    // text; Reason::None has a case so that every reason has one.
    case Reason::None: {
      std::array<char, kNumberLength> characters{};
      for (char& character : characters) {
        character = ChosenDigit(draws);
      }
      const std::uint64_t position = draws.Below(kNumberLength);
      std::uint64_t replacement = kFirstPrintable + draws.Below(kNonDigits);
      replacement += replacement >= '0' ? kDigits : 0;
      characters.at(position) = static_cast<char>(replacement);
      text.Append({characters.data(), characters.size()});
      break;
    }
  }
  return text;
}

template <typename Chooser>
constexpr TestNumber GenerateMalformed(Chooser& draws) noexcept {
  constexpr std::array<Reason, 3> kReasons{Reason::Empty, Reason::Length,
                                           Reason::NotIntegerText};
  const Reason reason = kReasons.at(draws.Below(kReasons.size()));
  for (;;) {
    const TestNumber text = MalformedCandidate(reason, draws);
    if (Explain(text).reason == reason) {
      return text;
    }
  }
}

}  // namespace detail

template <typename Chooser>
constexpr TestNumber GenerateBy(Result kind, Chooser& chooser) noexcept {
  // not covered: in a copy whose caller refuses a kind that is no result
  // first, as the Python module's does; the library's own copy is tested
  // with one.
  switch (kind) {
    case Result::Valid:
    case Result::Invalid:
      return detail::NumberWithHead(chooser.Below(detail::kHeads),
                                    kind == Result::Valid, chooser);
    case Result::Malformed:
      return detail::GenerateMalformed(chooser);
  }
  return {};  // not covered: as above, in such a copy.
}

constexpr TestNumber Generate(Result kind, std::uint64_t seed,
                              std::uint64_t index) noexcept {
  Draws draws{kind, seed, index};
  return GenerateBy(kind, draws);
}

namespace detail {

// A valid (`valid`) or invalid test number as `Generate` makes it, for a
// head that does not start with "90" (whose only accepted digit is its check
// digit), written with `end` after it to `out`: ten bytes. A valid number takes
// its one accepted digit without a draw, since a choice among one is always
// the first and no choice follows it.
inline void WriteNumberWithHead(std::uint64_t head, bool valid, Draws& draws,
                                char end, char* out) noexcept {
  constexpr std::uint32_t kDigits = 10;
  const EightDigits digits = EightDigitsOf(head);
  // The halves' values are at hand: the total needs no reading of the
  // digits.
  const auto check =
      static_cast<std::uint32_t>(kCheckDigitOfTotal[LastDigitsOfHead(
          numtext::LoadEightBytes(digits.data()), HalvesOf(head))]);
  std::uint32_t digit = check;
  if (!valid) {
    // The digits not accepted are those below the check digit and those
    // above it: the choice among them skips the check digit.
    const auto left = static_cast<std::uint32_t>(draws.Below(kDigits - 1));
    digit = left < check ? left : left + 1;
  }
  std::memcpy(out, digits.data(), digits.size());
  out[kHeadLength] = static_cast<char>('0' + digit);
  out[kNumberLength] = end;
}

// `number` and `end` after it, written from `at`; returns where they end.
inline char* WriteLine(const TestNumber& number, char end, char* at) noexcept {
  std::memcpy(at, number.view().data(), number.size());
  at += number.size();
  *at++ = end;
  return at;
}

// The lines of valid (`Valid`) or invalid numbers of the kind `kind`, as
// `GenerateLines` writes them, from `at`; returns where they end.
template <bool Valid>
char* WriteNumberLines(Result kind, const Draws& sequence, std::uint64_t seed,
                       std::uint64_t first, std::size_t count, char end,
                       char* at) noexcept {
  constexpr std::uint64_t kNinetyHeads = 90'000'000;
  constexpr std::uint64_t kAfterNinetyHeads = 91'000'000;
  for (std::size_t offset = 0; offset < count; ++offset) {
    const std::uint64_t index = first + offset;
    Draws draws = sequence.Of(index);
    const std::uint64_t head = draws.Below(kHeads);
    if (head < kNinetyHeads || head >= kAfterNinetyHeads) [[likely]] {
      WriteNumberWithHead(head, Valid, draws, end, at);
      at += kNumberLength + 1;
      continue;
    }
    at = WriteLine(Generate(kind, seed, index), end, at);
  }
  return at;
}

}  // namespace detail

inline std::size_t GenerateLines(Result kind, std::uint64_t seed,
                                 std::uint64_t first, std::size_t count,
                                 char end, char* out) noexcept {
  const Draws sequence{kind, seed, 0};
  char* at = out;
  switch (kind) {
    case Result::Valid:
      at = detail::WriteNumberLines<true>(kind, sequence, seed, first, count,
                                          end, out);
      break;
    case Result::Invalid:
      at = detail::WriteNumberLines<false>(kind, sequence, seed, first, count,
                                           end, out);
      break;
    case Result::Malformed:
      for (std::size_t offset = 0; offset < count; ++offset) {
        at = detail::WriteLine(Generate(kind, seed, first + offset), end, at);
      }
      break;
  }
  return static_cast<std::size_t>(at - out);
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_GENERATE_HPP
// ---- end of checkdigit/include/checkdigit/generate.hpp ----
// ---- checkdigit/include/checkdigit/many.hpp ----
// Many answers at once: the decisions of the lines of a block and of many
// texts, each the same, byte for byte, as `Decide` gives one at a time.
//
// A kernel is a way of working them out: `Kernel::Avx2` uses AVX2, and
// `Kernel::Portable` plain C++, which every target runs: baseline x86-64,
// WebAssembly and every other architecture. The fastest kernel the processor
// has is chosen once, at the first call that does not name one; the environment
// variable CHECKDIGIT_KERNEL, set to a kernel's name ("avx2", "portable"),
// chooses that kernel instead when the processor has it, so that a program's
// slower kernels can be weighed and tested. A name that is none of the
// processor's kernels is passed over for the fastest, and `KernelNameRefused`
// tells so; the library never prints. Every call can also be given a kernel of
// its own: the one it names must be one the processor has (`HasKernel`); a
// value that is no kernel is taken as `Kernel::Portable`.
//
// Each kernel is compiled in the library's own sources, as a table of
// kernels; nothing here allocates or fails.
#ifndef CHECKDIGIT_MANY_HPP
#define CHECKDIGIT_MANY_HPP

// Below C++20 the error is all a compiler says: nothing below is read.
#if !defined(__cplusplus) || __cplusplus < 202002L
#error "checkdigit needs C++20 or later: compile with -std=c++20"
#else

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>


namespace checkdigit {

// The ways of working out many answers, fastest first in `kKernels`.
enum class Kernel : std::uint8_t { Portable, Avx2 };
inline constexpr std::array<Kernel, 2> kKernels{Kernel::Avx2, Kernel::Portable};

// "avx2" or "portable"; "" for a value that is no kernel.
[[nodiscard]] constexpr std::string_view NameOf(Kernel kernel) noexcept;

// True when this build has `kernel` and the processor runs it (the operating
// system keeping its registers): always for `Kernel::Portable`, never for a
// value that is no kernel.
[[nodiscard]] bool HasKernel(Kernel kernel) noexcept;

// The kernel of the calls that name none: the one CHECKDIGIT_KERNEL names if
// the processor has it, else the fastest it has. Chosen at the first call.
[[nodiscard]] Kernel ChosenKernel() noexcept;

// True when CHECKDIGIT_KERNEL names none of the kernels the processor has, so
// that `ChosenKernel` passed it over for the fastest. The library says
// nothing of it itself, in any host: a program tells its user.
[[nodiscard]] bool KernelNameRefused() noexcept;

// True when `bytes` starts with a plain line, whole: nine decimal digits
// followed by `recordEnd`, ten bytes, which `Decide` answers without
// trimming: the test that a reader of lines takes, and the portable kernel.
[[nodiscard, gnu::always_inline]] constexpr bool StartsWithPlainLine(
    std::string_view bytes, char recordEnd) noexcept;

// The plain lines at the start of `bytes`, decided (see
// `StartsWithPlainLine`). Decides as many as follow one another from the first
// byte on, at most `capacity`, writes the code (the `Result`, 0 or 1) of
// the ith to codes[i], and returns their count: 0 when the first line is
// not plain (a CR before the record end, a space, a sign, another length)
// or not whole in `bytes`. A caller decides that line another way, and then
// calls again from the line after it.
[[nodiscard]] std::size_t DecidePlainLines(
    std::string_view bytes, char recordEnd, std::int8_t* codes,
    std::size_t capacity, Kernel kernel = ChosenKernel()) noexcept;

// What `DecideLines` decided: the count of lines, and the bytes they took,
// their record ends included.
struct LinesDecided {
  std::size_t lines = 0;
  std::size_t bytes = 0;
};

// The whole lines at the start of `bytes`, of every kind, decided: a line is
// the bytes up to the next `recordEnd`, without one CR right before it, and
// its code is `Decide` of it (its spaces trimmed). Decides as many as end in
// `bytes`, at most `capacity`, and writes the code of the ith to codes[i].
// Fewer than `capacity` means that the rest of `bytes` holds no record end:
// a line not whole, which a reader of a stream carries to its next bytes.
[[nodiscard]] LinesDecided DecideLines(std::string_view bytes, char recordEnd,
                                       std::int8_t* codes, std::size_t capacity,
                                       Kernel kernel = ChosenKernel()) noexcept;

// `Decide` of `count` texts, the code of the ith to codes[i], for the
// layouts that hosts keep many texts in: laid end to end from `texts`, the
// ith `lengths[i]` bytes long; or the ith `lengths[i]` bytes at `texts[i]`,
// which may be null where its length is 0. Texts that lie end to end are
// decided several at once where they are nine bytes each; texts given by
// pointer, one at a time.
void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes,
                    Kernel kernel = ChosenKernel()) noexcept;
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept;

// The same where the ith text is the bytes of `data` from offsets[i] up to
// offsets[i + 1] (an Apache Arrow string array): `offsets` holds `count` + 1
// values, none below the one before. The texts lie end to end.
void DecideOffsets(const char* data, const std::int32_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel = ChosenKernel()) noexcept;
void DecideOffsets(const char* data, const std::int64_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel = ChosenKernel()) noexcept;

// The same where the ith text is the `width` bytes at data + i * width
// without the NUL bytes that pad its end, as NumPy's fixed-width bytes and
// C's arrays of char hold a text shorter than their room. Texts nine bytes
// wide are decided several at once.
void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes,
                      Kernel kernel = ChosenKernel()) noexcept;

// Lines as `DecideLines` splits them, for a reader of lines that takes the
// lines a kernel leaves to it: the first `recordEnd` from `from` on, before
// `end`, or null where there is none; and the line from `line` up to its
// record end at `lineEnd`, without one CR right before that end, which
// belongs to the line end.
[[nodiscard]] inline const char* FindRecordEnd(const char* from,
                                               const char* end,
                                               char recordEnd) noexcept;
[[nodiscard]] constexpr std::string_view LineWithoutEnd(
    const char* line, const char* lineEnd) noexcept;

// Implementation details follow.

inline const char* FindRecordEnd(const char* from, const char* end,
                                 char recordEnd) noexcept {
  // Most lines are short: their end is found a word at a time, here, and
  // only a long line's by memchr, whose call costs a short line more than
  // its search. In a word x ^ the record end repeated, a zero byte is a
  // record end; (y - 0x01..01) & ~y & 0x80..80 flags every zero byte of y,
  // and maybe bytes above the lowest zero (a borrow runs up from it), but
  // never one below it: so the lowest flag is the first record end.
  constexpr std::size_t kWord = 8;
  constexpr int kWordsInLine = 4;
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  const std::uint64_t ends = kOnes * static_cast<unsigned char>(recordEnd);
  for (int word = 0;
       word < kWordsInLine && end - from >= static_cast<std::ptrdiff_t>(kWord);
       ++word, from += kWord) {
    const std::uint64_t bytes = numtext::LoadEightBytes(from) ^ ends;
    const std::uint64_t zeros = (bytes - kOnes) & ~bytes & kHighBits;
    if (zeros != 0) {
      return from + static_cast<std::size_t>(std::countr_zero(zeros)) / kWord;
    }
  }
  // (Bytes that are none, as of an empty view, are never given to memchr,
  // which takes no null pointer.)
  if (from == end) {
    return nullptr;
  }
  return static_cast<const char*>(
      std::memchr(from, recordEnd, static_cast<std::size_t>(end - from)));
}

constexpr std::string_view LineWithoutEnd(const char* line,
                                          const char* lineEnd) noexcept {
  std::string_view text{line, static_cast<std::size_t>(lineEnd - line)};
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);
  }
  return text;
}

constexpr bool StartsWithPlainLine(std::string_view bytes,
                                   char recordEnd) noexcept {
  return bytes.size() > kNumberLength && bytes[kNumberLength] == recordEnd &&
         detail::StartsWithEightDigits(bytes) &&
         detail::IsDigit(bytes[kHeadLength]);
}

constexpr std::string_view NameOf(Kernel kernel) noexcept {
  switch (kernel) {
    case Kernel::Avx2:
      return "avx2";
    case Kernel::Portable:
      return "portable";
  }
  return "";
}

}  // namespace checkdigit

#endif  // C++20

#endif  // CHECKDIGIT_MANY_HPP
// ---- end of checkdigit/include/checkdigit/many.hpp ----

namespace {

using checkdigit::Reason;
using checkdigit::Result;

// The C names of the results and reasons are the library's values.
static_assert(CHECKDIGIT_VALID == static_cast<int>(Result::Valid) &&
              CHECKDIGIT_INVALID == static_cast<int>(Result::Invalid) &&
              CHECKDIGIT_MALFORMED == static_cast<int>(Result::Malformed));
static_assert(CHECKDIGIT_REASON_NONE == static_cast<int>(Reason::None) &&
              CHECKDIGIT_REASON_EMPTY == static_cast<int>(Reason::Empty) &&
              CHECKDIGIT_REASON_LENGTH == static_cast<int>(Reason::Length) &&
              CHECKDIGIT_REASON_NOT_INTEGER_TEXT ==
                  static_cast<int>(Reason::NotIntegerText));
// Room for the longest sentence and object, and their NUL.
static_assert(CHECKDIGIT_SENTENCE_CAPACITY == checkdigit::kLongestSentence + 1);
static_assert(CHECKDIGIT_JSON_CAPACITY == checkdigit::kLongestJson + 1);
static_assert(CHECKDIGIT_NUMBER_LENGTH == checkdigit::kNumberLength &&
              CHECKDIGIT_HEAD_LENGTH == checkdigit::kHeadLength);
static_assert(CHECKDIGIT_LONGEST_TEST_NUMBER == checkdigit::kLongestTestNumber);

// The text of a pointer and a length; a null pointer of length 0 is the
// empty text.
std::string_view Text(const char* text, std::size_t length) noexcept {
  return length == 0 ? std::string_view{} : std::string_view{text, length};
}

// Writes `text` as snprintf does: at most `capacity` - 1 bytes and a NUL,
// unless `capacity` is 0; returns its whole length.
std::size_t Written(std::string_view text, char* buffer,
                    std::size_t capacity) noexcept {
  if (capacity != 0) {
    const std::size_t written = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), written);
    buffer[written] = '\0';
  }
  return text.size();
}

// Whether a call may fill `out`: its size is at least the struct's first
// size, within which every field of the first release lies.
template <typename Struct>
bool HasRoom(const Struct* out, std::uint32_t firstSize) noexcept {
  return out != nullptr && out->size >= firstSize;
}
// A field added later is written only where the caller's size has room for
// it: these stop the build until every field past a first size is known to
// the call that fills it.
static_assert(sizeof(checkdigit_explanation) ==
                  CHECKDIGIT_EXPLANATION_FIRST_SIZE &&
              sizeof(checkdigit_completion) ==
                  CHECKDIGIT_COMPLETION_FIRST_SIZE);
static_assert(offsetof(checkdigit_validation, position) ==
                  CHECKDIGIT_VALIDATION_FIRST_SIZE &&
              sizeof(checkdigit_validation) ==
                  offsetof(checkdigit_validation, expected) +
                      sizeof(checkdigit_validation::expected));

}  // namespace

extern "C" {

const char* checkdigit_version(void) { return CHECKDIGIT_VERSION_STRING; }

uint32_t checkdigit_version_number(void) { return CHECKDIGIT_VERSION_NUMBER; }

int32_t checkdigit_decide(const char* text, size_t length) {
  return static_cast<int32_t>(checkdigit::Decide(Text(text, length)));
}

void checkdigit_decide_many(const char* texts, const size_t* lengths,
                            size_t count, int8_t* codes) {
  checkdigit::DecideEndToEnd(texts, lengths, count, codes);
}

void checkdigit_decide_pointers(const char* const* texts, const size_t* lengths,
                                size_t count, int8_t* codes) {
  checkdigit::DecidePointers(texts, lengths, count, codes);
}

void checkdigit_decide_offsets32(const char* data, const int32_t* offsets,
                                 size_t count, int8_t* codes) {
  checkdigit::DecideOffsets(data, offsets, count, codes);
}

void checkdigit_decide_offsets64(const char* data, const int64_t* offsets,
                                 size_t count, int8_t* codes) {
  checkdigit::DecideOffsets(data, offsets, count, codes);
}

int checkdigit_explain(const char* text, size_t length,
                       checkdigit_explanation* explanation) {
  if (!HasRoom(explanation, CHECKDIGIT_EXPLANATION_FIRST_SIZE)) {
    return -1;
  }
  const checkdigit::Explanation explained =
      checkdigit::Explain(Text(text, length));
  explanation->result = static_cast<int32_t>(explained.result);
  explanation->reason = static_cast<int32_t>(explained.reason);
  explanation->position = explained.position;
  explanation->length = explained.length;
  explanation->expected_count = static_cast<uint32_t>(explained.expected.count);
  std::copy(explained.expected.digits.begin(), explained.expected.digits.end(),
            std::begin(explanation->expected));
  return 0;
}

size_t checkdigit_explain_json(const char* text, size_t length, char* buffer,
                               size_t capacity) {
  const std::string_view number = Text(text, length);
  return Written(checkdigit::JsonOf(checkdigit::Explain(number)), buffer,
                 capacity);
}

size_t checkdigit_sentence(const char* text, size_t length, char* buffer,
                           size_t capacity) {
  const std::string_view number = Text(text, length);
  return Written(checkdigit::SentenceOf(checkdigit::Explain(number)), buffer,
                 capacity);
}

size_t checkdigit_compact(const char* text, size_t length, size_t* start) {
  const std::string_view whole = Text(text, length);
  const std::string_view compact = checkdigit::numtext::TrimSpacesView(whole);
  *start =
      compact.empty() ? 0 : static_cast<size_t>(compact.data() - whole.data());
  return compact.size();
}

int checkdigit_validate(const char* text, size_t length,
                        checkdigit_validation* validation) {
  if (!HasRoom(validation, CHECKDIGIT_VALIDATION_FIRST_SIZE)) {
    return -1;
  }
  const std::string_view number = Text(text, length);
  const checkdigit::Explanation explained = checkdigit::Explain(number);
  validation->result = static_cast<int32_t>(explained.result);
  validation->reason = static_cast<int32_t>(explained.reason);
  size_t start = 0;
  validation->length = checkdigit_compact(text, length, &start);
  validation->start = start;
  validation->json_length =
      Written(checkdigit::JsonOf(explained), std::begin(validation->json),
              std::size(validation->json));
  validation->sentence_length = static_cast<uint32_t>(Written(
      checkdigit::SentenceOf(explained), std::begin(validation->sentence),
      std::size(validation->sentence)));
  // The fields past the first size, for a caller whose struct has them.
  if (validation->size >= sizeof(checkdigit_validation)) {
    validation->position = explained.position;
    validation->expected_count =
        static_cast<uint32_t>(explained.expected.count);
    std::copy(explained.expected.digits.begin(),
              explained.expected.digits.end(),
              std::begin(validation->expected));
  }
  return 0;
}

int checkdigit_complete(const char* head, size_t length,
                        checkdigit_completion* completion) {
  if (!HasRoom(completion, CHECKDIGIT_COMPLETION_FIRST_SIZE)) {
    return -1;
  }
  const checkdigit::Completion completed =
      checkdigit::Complete(Text(head, length));
  completion->digit = completed.digit.value_or(-1);
  completion->reason = static_cast<int32_t>(completed.reason);
  completion->position = completed.position;
  completion->length = completed.length;
  std::fill(std::begin(completion->number), std::end(completion->number), '\0');
  const std::string_view number = completed.number;
  std::copy(number.begin(), number.end(), std::begin(completion->number));
  return 0;
}

size_t checkdigit_completion_sentence(const char* head, size_t length,
                                      char* buffer, size_t capacity) {
  const std::string_view text = Text(head, length);
  return Written(checkdigit::SentenceOf(checkdigit::Complete(text)), buffer,
                 capacity);
}

const char* checkdigit_result_name(int32_t result) {
  // The names are the library's; each is a literal, so NUL-terminated.
  switch (result) {
    case CHECKDIGIT_VALID:
    case CHECKDIGIT_INVALID:
    case CHECKDIGIT_MALFORMED:
      return checkdigit::NameOf(static_cast<Result>(result)).data();
    default:
      return nullptr;
  }
}

const char* checkdigit_reason_name(int32_t reason) {
  switch (reason) {
    case CHECKDIGIT_REASON_NONE:
    case CHECKDIGIT_REASON_EMPTY:
    case CHECKDIGIT_REASON_LENGTH:
    case CHECKDIGIT_REASON_NOT_INTEGER_TEXT:
      return checkdigit::NameOf(static_cast<Reason>(reason)).data();
    default:
      return nullptr;
  }
}

int32_t checkdigit_result_named(const char* name, size_t length) {
  const std::optional<Result> result =
      checkdigit::ResultNamed(Text(name, length));
  return result ? static_cast<int32_t>(*result) : -1;
}

int checkdigit_generate(int32_t kind, uint64_t seed, uint64_t index,
                        char* buffer, size_t* length) {
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  const checkdigit::TestNumber number =
      checkdigit::Generate(static_cast<Result>(kind), seed, index);
  std::memcpy(buffer, number.view().data(), number.size());
  *length = number.size();
  return 0;
}

int checkdigit_generate_lines(int32_t kind, uint64_t seed, uint64_t first,
                              size_t count, char* buffer, size_t* written) {
  if (checkdigit_result_name(kind) == nullptr) {
    return -1;
  }
  *written = checkdigit::GenerateLines(static_cast<Result>(kind), seed, first,
                                       count, '\n', buffer);
  return 0;
}

const char* checkdigit_kernel_name(void) {
  // Each name is a literal, so NUL-terminated.
  return checkdigit::NameOf(checkdigit::ChosenKernel()).data();
}

}  // extern "C"
// ---- checkdigit/src/avx2.cpp ----
// The AVX2 kernel: four numbers at a time, their heads' terms looked up by
// byte shuffles, where four plain lines or four texts of nine digits follow
// one another; a text at a time where they do not. Its functions are
// compiled for AVX2 by their attributes, so that the file builds for every
// x86-64 processor and runs only where the processor has AVX2.
// ---- checkdigit/src/kernel.hpp ----
// A kernel: one way of working out the many-at-once answers of
// <checkdigit/many.hpp>, each the same, byte for byte, as `Decide` one at a
// time. Each kernel is in a file of its own (portable.cpp, avx2.cpp);
// many.cpp holds the table of those this build has, chooses one, and looks
// it up for each call. Only those files include this header, so the vector
// intrinsics are compiled here and nowhere a consumer of the library reads.
#ifndef CHECKDIGIT_SRC_KERNEL_HPP
#define CHECKDIGIT_SRC_KERNEL_HPP

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>


// The x86-64 kernels are compiled wherever GCC or clang targets x86-64; each
// runs only where the processor has its instructions.
// NOLINTBEGIN(cppcoreguidelines-macro-usage): only the preprocessor can
// leave out what another target's compiler cannot compile.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CHECKDIGIT_X86_KERNELS 1
#else
#define CHECKDIGIT_X86_KERNELS 0
#endif
// NOLINTEND(cppcoreguidelines-macro-usage)

namespace checkdigit::detail {

// A kernel's calls, each as its entry point in <checkdigit/many.hpp> says.
struct KernelCalls {
  Kernel kernel;
  // True when the processor runs the kernel (the operating system keeping its
  // registers).
  bool (*runs)() noexcept;
  std::size_t (*plainLines)(const char* bytes, std::size_t size, char recordEnd,
                            std::int8_t* codes, std::size_t capacity) noexcept;
  LinesDecided (*lines)(const char* bytes, std::size_t size, char recordEnd,
                        std::int8_t* codes, std::size_t capacity) noexcept;
  void (*endToEnd)(const char* texts, const std::size_t* lengths,
                   std::size_t count, std::int8_t* codes) noexcept;
  void (*offsets32)(const char* data, const std::int32_t* offsets,
                    std::size_t count, std::int8_t* codes) noexcept;
  void (*offsets64)(const char* data, const std::int64_t* offsets,
                    std::size_t count, std::int8_t* codes) noexcept;
  void (*fixedWidth)(const char* data, std::size_t width, std::size_t count,
                     std::int8_t* codes) noexcept;
};

extern const KernelCalls kPortableKernel;
#if CHECKDIGIT_X86_KERNELS
extern const KernelCalls kAvx2Kernel;
#endif

// What every kernel does a text at a time: the portable kernel throughout,
// the others where their blocks do not fit.

inline constexpr std::size_t kPlainLineLength = kNumberLength + 1;

// The code of `number`, nine decimal digits: `Decide(number)`.
inline std::int8_t CodeOfNineDigits(const char* number) noexcept {
  return static_cast<std::int8_t>(DecideNineDigits({number, kNumberLength}));
}

// The plain lines from `bytes`, one at a time.
inline std::size_t DecidePlainLinesOneByOne(const char* bytes, std::size_t size,
                                            char recordEnd, std::int8_t* codes,
                                            std::size_t capacity) noexcept {
  const std::size_t lines = std::min(size / kPlainLineLength, capacity);
  std::size_t count = 0;
  for (; count < lines; ++count) {
    const char* line = bytes + count * kPlainLineLength;
    // The test of `StartsWithPlainLine`, written out for a line known to be
    // whole: a call of it lays this loop out three instructions a line
    // slower (bench/callgrind_batch.sh).
    const std::uint64_t head = numtext::LoadEightBytes(line);
    if (line[kNumberLength] != recordEnd || !AllDigits(head) ||
        !IsDigit(line[kHeadLength])) {
      break;
    }
    codes[count] = CodeOfNineDigits(line);
  }
  return count;
}

// The code of the text of `length` bytes at `text`.
inline std::int8_t CodeOfText(const char* text, std::size_t length) noexcept {
  if (length == kNumberLength) {
    const std::uint64_t head = numtext::LoadEightBytes(text);
    if (AllDigits(head) && IsDigit(text[kHeadLength])) [[likely]] {
      return CodeOfNineDigits(text);
    }
  }
  return static_cast<std::int8_t>(
      DecideAnyText({length == 0 ? "" : text, length}));
}

// The code of the line from `line` up to its record end at `lineEnd`.
inline std::int8_t CodeOfLine(const char* line, const char* lineEnd) noexcept {
  // A trimmed line of another length than nine is malformed, read no
  // further.
  const std::string_view trimmed =
      numtext::TrimSpacesView(LineWithoutEnd(line, lineEnd));
  if (trimmed.size() != kNumberLength) {
    return static_cast<std::int8_t>(Result::Malformed);
  }
  return CodeOfText(trimmed.data(), kNumberLength);
}

// The whole lines from `bytes`, one at a time, runs of plain lines by the
// loop above.
inline LinesDecided DecideLinesOneByOne(const char* bytes, std::size_t size,
                                        char recordEnd, std::int8_t* codes,
                                        std::size_t capacity) noexcept {
  const char* next = bytes;
  const char* const end = bytes + size;
  std::size_t count = 0;
  while (count < capacity) {
    const std::size_t plain =
        DecidePlainLinesOneByOne(next, static_cast<std::size_t>(end - next),
                                 recordEnd, codes + count, capacity - count);
    count += plain;
    next += plain * kPlainLineLength;
    if (count == capacity) {
      break;
    }
    const char* const lineEnd = FindRecordEnd(next, end, recordEnd);
    if (lineEnd == nullptr) {
      break;
    }
    codes[count++] = CodeOfLine(next, lineEnd);
    next = lineEnd + 1;
  }
  return {count, static_cast<std::size_t>(next - bytes)};
}

// The code of the text of fixed width `width` at `text`: without the NULs
// that pad its end.
inline std::int8_t CodeOfPaddedText(const char* text,
                                    std::size_t width) noexcept {
  std::size_t length = width;
  while (length > 0 && text[length - 1] == '\0') {
    --length;
  }
  return CodeOfText(text, length);
}

// Texts of fixed width `width` from `data`, one at a time.
inline void DecideFixedWidthOneByOne(const char* data, std::size_t width,
                                     std::size_t count,
                                     std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index, data += width) {
    codes[index] = CodeOfPaddedText(data, width);
  }
}

// The length of the ith of texts given by `lengths`, and by Arrow's offsets.
struct LengthsOf {
  const std::size_t* lengths;
  std::size_t operator()(std::size_t index) const noexcept {
    return lengths[index];
  }
};
template <typename Offset>
struct OffsetsOf {
  const Offset* offsets;
  std::size_t operator()(std::size_t index) const noexcept {
    return static_cast<std::size_t>(offsets[index + 1] - offsets[index]);
  }
};

// Where the texts of Arrow's offsets begin.
template <typename Offset>
const char* FirstOf(const char* data, const Offset* offsets,
                    std::size_t count) noexcept {
  return count == 0 ? data : data + offsets[0];
}

}  // namespace checkdigit::detail

#endif  // CHECKDIGIT_SRC_KERNEL_HPP
// ---- end of checkdigit/src/kernel.hpp ----

#if CHECKDIGIT_X86_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace checkdigit::detail {
namespace avx2 {
namespace {

bool Runs() noexcept {
  __builtin_cpu_init();
  return static_cast<bool>(__builtin_cpu_supports("avx2"));
}

// The code of a text, never in line: for the loops of the vector kernels,
// which keep their registers for the vectors.
[[gnu::noinline]] std::int8_t CodeOfTextOutOfLine(const char* text,
                                                  std::size_t length) noexcept {
  return CodeOfText(text, length);
}

[[gnu::noinline]] std::int8_t CodeOfLineOutOfLine(
    const char* line, const char* lineEnd) noexcept {
  return CodeOfLine(line, lineEnd);
}

// The byte tables of the vector kernels, from the rule's own tables.
template <std::size_t Size>
using ByteTable = std::array<std::uint8_t, Size>;

constexpr std::uint32_t kSixteenOnes = 0xFFFF;
constexpr std::uint32_t kThirtyTwoOnes = 0xFFFFFFFF;

// Each position's terms by digit, for the byte shuffles of the AVX2 kernel:
// in both 16-byte lanes, since a shuffle looks up within its lane.
consteval std::array<ByteTable<32>, kHeadLength> MakeDigitTerms() noexcept {
  constexpr std::size_t kLane = 16;
  std::array<ByteTable<32>, kHeadLength> tables{};
  for (std::size_t position = 0; position < kHeadLength; ++position) {
    for (std::size_t digit = 0; digit < 10; ++digit) {
      const auto term =
          static_cast<std::uint8_t>(kPositionTerms.at(position).at(
              ByteOf(static_cast<char>('0' + digit))));
      tables.at(position).at(digit) = term;
      tables.at(position).at(kLane + digit) = term;
    }
  }
  return tables;
}

constexpr std::array<ByteTable<32>, kHeadLength> kDigitTerms = MakeDigitTerms();

// The bytes of each head position in four heads of eight bytes, for the
// blends of the AVX2 kernel: their high bits set.
consteval std::array<ByteTable<32>, kHeadLength> MakePositionMasks() noexcept {
  constexpr std::uint8_t kHighBit = 0x80;
  std::array<ByteTable<32>, kHeadLength> masks{};
  for (std::size_t position = 0; position < kHeadLength; ++position) {
    for (std::size_t byte = position; byte < masks.at(position).size();
         byte += kHeadLength) {
      masks.at(position).at(byte) = kHighBit;
    }
  }
  return masks;
}

constexpr std::array<ByteTable<32>, kHeadLength> kPositionMasks =
    MakePositionMasks();

// The four code bytes of four numbers, by the bits of those whose sum ends
// in 0 (bit k for number k).
consteval std::array<std::uint32_t, 16> MakeFourCodes() noexcept {
  std::array<std::uint32_t, 16> table{};
  for (std::uint32_t valid = 0; valid < table.size(); ++valid) {
    for (std::uint32_t number = 0; number < 4; ++number) {
      const std::uint32_t code = ((valid >> number) & 1U) ^ 1U;
      table.at(valid) |= code << (8 * number);
    }
  }
  return table;
}

constexpr std::array<std::uint32_t, 16> kFourCodes = MakeFourCodes();

// The record ends of four plain lines: bytes 9, 19 and 29 of the first 32,
// and bytes 5 and 15 of the 16 from byte 24 on.
constexpr std::uint32_t kRecordEndsOfFirst32 = 0x20080200;
constexpr std::uint32_t kRecordEndsFrom24 = 0x8020;

// The bits of the bytes of `bytes` that are decimal digits.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint32_t DigitBits(
    __m256i bytes) noexcept {
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(_mm256_min_epu8(values, _mm256_set1_epi8(9)), values)));
}

// The terms of head position `position` by digit, in each 16-byte lane; and
// the bytes of that position in four heads.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i TermsOf(
    std::size_t position) noexcept {
  return _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kDigitTerms[position].data()));
}
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i BytesOf(
    std::size_t position) noexcept {
  return _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(kPositionMasks[position].data()));
}

// The codes of four numbers of nine decimal digits, `Stride` bytes apart
// from `first`, to codes[0] to codes[3]: the four heads gathered into one
// register, each position's terms looked up by a byte shuffle of its own and
// blended in, each head's terms added by a sum of absolute differences, and
// the ninth digit added.
template <std::size_t Stride>
[[gnu::target("avx2"), gnu::always_inline]] inline void DecideFourAvx2(
    const char* first, std::int8_t* codes) noexcept {
  constexpr std::size_t kNumbers = 4;
  std::array<std::int64_t, kNumbers> words{};
  for (std::size_t number = 0; number < kNumbers; ++number) {
    std::memcpy(&words.at(number), first + number * Stride, kHeadLength);
  }
  const __m256i heads =
      _mm256_set_epi64x(words[3], words[2], words[1], words[0]);
  __m256i headTerms = _mm256_shuffle_epi8(TermsOf(0), heads);
  for (std::size_t position = 1; position < kHeadLength; ++position) {
    headTerms = _mm256_blendv_epi8(
        headTerms, _mm256_shuffle_epi8(TermsOf(position), heads),
        BytesOf(position));
  }
  const __m256i ninths = _mm256_and_si256(
      _mm256_set_epi64x(first[3 * Stride + kHeadLength],
                        first[2 * Stride + kHeadLength],
                        first[Stride + kHeadLength], first[kHeadLength]),
      _mm256_set1_epi64x(0x0F));
  const __m256i sums = _mm256_add_epi64(
      _mm256_sad_epu8(headTerms, _mm256_setzero_si256()), ninths);
  // s * 205 >> 11 is s / 10 for every sum (at most 81).
  const __m256i tens =
      _mm256_srli_epi64(_mm256_mul_epu32(sums, _mm256_set1_epi64x(205)), 11);
  const __m256i lastDigits =
      _mm256_sub_epi64(sums, _mm256_mul_epu32(tens, _mm256_set1_epi64x(10)));
  const auto valid =
      static_cast<std::uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(
          _mm256_cmpeq_epi64(lastDigits, _mm256_setzero_si256()))));
  std::memcpy(codes, &kFourCodes.at(valid), kNumbers);
  auto ninety = static_cast<std::uint32_t>(
      _mm256_movemask_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(
          _mm256_and_si256(heads, _mm256_set1_epi64x(0xFFFF)),
          _mm256_set1_epi64x(0x3039)))));
  // A head that starts with "90" may lie in the shifted block: the exact
  // routine decides it again.
  for (; ninety != 0; ninety &= ninety - 1) {
    const auto number = static_cast<std::size_t>(std::countr_zero(ninety));
    codes[number] = static_cast<std::int8_t>(
        DecideNineDigits({first + number * Stride, kNumberLength}));
  }
}

// The bytes of the AVX2 kernel's block of four plain lines.
constexpr std::size_t kAvx2Block = 4 * kPlainLineLength;

// Four lines at a time: the 40 bytes are tested against the pattern of
// digits and record ends at once, and the four numbers decided at once.
[[gnu::target("avx2")]] std::size_t DecidePlainLinesAvx2(
    const char* bytes, std::size_t size, char recordEnd, std::int8_t* codes,
    std::size_t capacity) noexcept {
  constexpr std::size_t kLines = 4;
  constexpr std::size_t kBlock = kAvx2Block;
  constexpr std::size_t kSecondLoad = 24;
  const __m256i ends = _mm256_set1_epi8(recordEnd);

  std::size_t count = 0;
  for (;
       count + kLines <= capacity && size - count * kPlainLineLength >= kBlock;
       count += kLines) {
    const char* block = bytes + count * kPlainLineLength;
    // Where plain lines come one or two at a time among others, most blocks
    // fail here, before any vector work.
    if (block[kBlock - 1] != recordEnd) {
      break;
    }
    const __m256i first =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block));
    const __m256i rest = _mm256_zextsi128_si256(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + kSecondLoad)));
    const auto firstEnds = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(first, ends)));
    const auto restEnds = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(rest, ends)));
    if (((DigitBits(first) & ~kRecordEndsOfFirst32) |
         (firstEnds & kRecordEndsOfFirst32)) != kThirtyTwoOnes ||
        (((DigitBits(rest) & ~kRecordEndsFrom24) |
          (restEnds & kRecordEndsFrom24)) &
         kSixteenOnes) != kSixteenOnes) {
      break;  // the portable kernel finds the first line that is not plain
    }
    DecideFourAvx2<kPlainLineLength>(block, codes + count);
  }
  return count + DecidePlainLinesOneByOne(bytes + count * kPlainLineLength,
                                          size - count * kPlainLineLength,
                                          recordEnd, codes + count,
                                          capacity - count);
}

// Whether the four texts from the ith are nine bytes each: the lengths of
// an array of them compared at once, and any others one by one.
[[gnu::target("avx2"), gnu::always_inline]] inline bool FourOfNine(
    LengthsOf length, std::size_t index) noexcept {
  static_assert(sizeof(std::size_t) == sizeof(std::int64_t));
  const __m256i four = _mm256_loadu_si256(
      reinterpret_cast<const __m256i*>(length.lengths + index));
  return _mm256_movemask_epi8(
             _mm256_cmpeq_epi64(four, _mm256_set1_epi64x(kNumberLength))) == -1;
}
template <typename Length>
[[gnu::target("avx2"), gnu::always_inline]] inline bool FourOfNine(
    Length length, std::size_t index) noexcept {
  return ((static_cast<int>(length(index) == kNumberLength) &
           static_cast<int>(length(index + 1) == kNumberLength) &
           static_cast<int>(length(index + 2) == kNumberLength) &
           static_cast<int>(length(index + 3) == kNumberLength)) != 0);
}

// Texts that lie end to end, the ith `length(i)` bytes long, from `texts`:
// four at a time where four texts of nine digits follow one another (36
// bytes, tested at once), else one.
template <typename Length>
[[gnu::target("avx2")]] void DecideEndToEndAvx2(const char* texts,
                                                std::size_t count,
                                                std::int8_t* codes,
                                                Length length) noexcept {
  constexpr std::size_t kTexts = 4;
  constexpr std::size_t kBlock = kTexts * kNumberLength;
  constexpr std::size_t kLastEight = kBlock - 8;
  std::size_t index = 0;
  for (;;) {
    // A run of fours, in a loop of its own that holds nothing else. The
    // four lengths are tested by one branch, so that texts of mixed lengths
    // cost one branch that fails, not one of four.
    while (count - index >= kTexts && FourOfNine(length, index) &&
           DigitBits(_mm256_loadu_si256(
               reinterpret_cast<const __m256i*>(texts))) == kThirtyTwoOnes &&
           AllDigits(numtext::LoadEightBytes(texts + kLastEight))) {
      DecideFourAvx2<kNumberLength>(texts, codes + index);
      texts += kBlock;
      index += kTexts;
    }
    // The block did not fit: the next four are decided one at a time, so
    // that texts of mixed kinds pay for one failed test in four.
    const std::size_t after = std::min(count, index + kTexts);
    if (index == after) {
      return;
    }
    for (; index < after; ++index) {
      codes[index] = CodeOfText(texts, length(index));
      texts += length(index);
    }
  }
}

// Texts nine bytes wide, four at a time where all 36 bytes are digits (and
// so no text is padded), else one.
[[gnu::target("avx2")]] void DecideNineWideAvx2(const char* data,
                                                std::size_t count,
                                                std::int8_t* codes) noexcept {
  constexpr std::size_t kTexts = 4;
  constexpr std::size_t kBlock = kTexts * kNumberLength;
  constexpr std::size_t kLastEight = kBlock - 8;
  std::size_t index = 0;
  while (index < count) {
    if (count - index >= kTexts &&
        DigitBits(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data))) ==
            kThirtyTwoOnes &&
        AllDigits(numtext::LoadEightBytes(data + kLastEight))) {
      DecideFourAvx2<kNumberLength>(data, codes + index);
      data += kBlock;
      index += kTexts;
      continue;
    }
    codes[index++] = CodeOfPaddedText(data, kNumberLength);
    data += kNumberLength;
  }
}

// A run shorter than a block, the common one among other lines, is not
// worth the vector loop's start.
[[gnu::target("avx2")]] std::size_t PlainLines(const char* bytes,
                                               std::size_t size, char recordEnd,
                                               std::int8_t* codes,
                                               std::size_t capacity) noexcept {
  if (size >= kAvx2Block && bytes[kAvx2Block - 1] == recordEnd) {
    return DecidePlainLinesAvx2(bytes, size, recordEnd, codes, capacity);
  }
  return DecidePlainLinesOneByOne(bytes, size, recordEnd, codes, capacity);
}

// The bits of the 64 bytes of `low` and `high`, `low`'s lowest, that equal
// those of `byte`.
[[gnu::target("avx2"), gnu::always_inline]] inline std::uint64_t BitsOf(
    __m256i low, __m256i high, __m256i byte) noexcept {
  const auto lowBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(low, byte)));
  const auto highBits = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(high, byte)));
  return (std::uint64_t{highBits} << 32U) | lowBits;
}

// The lines found in a block that are decided after it: the nine digits
// of each line that trims to nine digits, copied into records of 16 bytes
// to be decided four at a time, and each line that trims to nine other
// characters, for the grammar; each with the index of its code.
struct Deferred {
  static constexpr std::size_t kRecord = 16;
  static constexpr std::size_t kCapacity = 256;
  // One more of each than are kept, for the copy that is not.
  std::array<char, (kCapacity + 1) * kRecord> records;
  std::array<std::size_t, kCapacity + 1> recordSlots;
  std::array<const char*, kCapacity + 1> others;
  std::array<std::size_t, kCapacity + 1> otherSlots;
};

// Decides the `records` and `others` lines that `deferred` holds, each code
// to codes[slot].
[[gnu::target("avx2")]] void DecideDeferred(Deferred& deferred,
                                            std::size_t records,
                                            std::size_t others,
                                            std::int8_t* codes) noexcept {
  std::array<std::int8_t, Deferred::kCapacity> found{};
  const char* const first = deferred.records.data();
  std::size_t record = 0;
  for (; record + 4 <= records; record += 4) {
    DecideFourAvx2<Deferred::kRecord>(first + record * Deferred::kRecord,
                                      found.data() + record);
  }
  for (; record < records; ++record) {
    found[record] = CodeOfNineDigits(first + record * Deferred::kRecord);
  }
  for (record = 0; record < records; ++record) {
    codes[deferred.recordSlots[record]] = found[record];
  }
  for (std::size_t other = 0; other < others; ++other) {
    codes[deferred.otherSlots[other]] =
        CodeOfTextOutOfLine(deferred.others[other], kNumberLength);
  }
}

// Lines of every kind, 64 bytes at a time: in each block, the record ends,
// CRs, spaces and digits are each a bit mask, and every line that ends in
// the block is found from those masks, its trimmed bounds the lowest and
// highest bits in it that are not spaces. A line that trims to another
// length than nine is malformed; one that trims to nine digits is copied
// into a record, and the records decided four at a time; one that trims to
// nine other characters goes to the grammar. Which of the three a line is
// takes no branch: each line's copy and place are written, and kept or not.
// Four plain lines in a row at a block's start are decided at once; a line
// longer than a block, and the lines of the last bytes, a line at a time.
[[gnu::target("avx2")]] LinesDecided Lines(const char* bytes, std::size_t size,
                                           char recordEnd, std::int8_t* codes,
                                           std::size_t capacity) noexcept {
  constexpr unsigned kBlock = 64;
  // A block's last line may start at its last byte: a record's copy reads
  // 16 bytes from there.
  constexpr std::size_t kReadable = kBlock + Deferred::kRecord;
  constexpr std::uint64_t kNineBits = 0x1FF;
  constexpr std::uint64_t kHighestBit = std::uint64_t{1} << (kBlock - 1);
  const __m256i ends = _mm256_set1_epi8(recordEnd);
  const __m256i spaces = _mm256_set1_epi8(' ');
  const __m256i returns = _mm256_set1_epi8('\r');
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): written, then read
  Deferred deferred;
  std::size_t records = 0;
  std::size_t others = 0;
  const char* next = bytes;
  const char* const end = bytes + size;
  std::size_t count = 0;
  while (count < capacity &&
         static_cast<std::size_t>(end - next) >= kReadable) {
    // One branch for the four record ends, which is seldom taken where
    // lines of other kinds mix with plain ones.
    if ((static_cast<int>(next[kNumberLength] == recordEnd) &
         static_cast<int>(next[kNumberLength + kPlainLineLength] == recordEnd) &
         static_cast<int>(next[kNumberLength + 2 * kPlainLineLength] ==
                          recordEnd) &
         static_cast<int>(next[kAvx2Block - 1] == recordEnd)) != 0) {
      const std::size_t plain =
          DecidePlainLinesAvx2(next, static_cast<std::size_t>(end - next),
                               recordEnd, codes + count, capacity - count);
      if (plain != 0) {
        count += plain;
        next += plain * kPlainLineLength;
        continue;
      }
    }
    const __m256i low =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next));
    const __m256i high =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(next + 32));
    const std::uint64_t lineEnds = BitsOf(low, high, ends);
    if (lineEnds == 0) [[unlikely]] {
      const char* const lineEnd = FindRecordEnd(next + kBlock, end, recordEnd);
      if (lineEnd == nullptr) {
        break;
      }
      codes[count++] = CodeOfLineOutOfLine(next, lineEnd);
      next = lineEnd + 1;
      continue;
    }
    // Bit i + 1 for a CR at byte i: bit j for one right before a record end
    // at byte j.
    const std::uint64_t carriageReturns = BitsOf(low, high, returns) << 1U;
    const std::uint64_t nonSpaces = ~BitsOf(low, high, spaces);
    const std::uint64_t digits =
        (std::uint64_t{DigitBits(high)} << 32U) | DigitBits(low);
    // The lines that end in the block, each from `start`.
    unsigned start = 0;
    for (std::uint64_t rest = lineEnds; rest != 0 && count < capacity;
         rest &= rest - 1) {
      const auto lineEnd = static_cast<unsigned>(std::countr_zero(rest));
      // (Never before the start, whatever the record end: were it a CR, the
      // byte before an empty line's end would be the end of the line before.)
      const unsigned contentEnd = std::max(
          start,
          lineEnd - static_cast<unsigned>((carriageReturns >> lineEnd) & 1U));
      // The bytes from `start` up to `contentEnd` that are not spaces; with
      // none, a first of 63 and a last of 1: a trimmed length not nine. (The
      // bits or'd in make neither count a zero, which is undefined.)
      const std::uint64_t inLine =
          (nonSpaces >> start) &
          ((std::uint64_t{1} << (contentEnd - start)) - 1);
      const auto first =
          static_cast<unsigned>(std::countr_zero(inLine | kHighestBit));
      const unsigned last =
          kBlock - static_cast<unsigned>(std::countl_zero(inLine | 1U));
      const bool nine = last - first == kNumberLength;
      const bool allDigits =
          ((digits >> ((start + first) % kBlock)) & kNineBits) == kNineBits;
      const char* const text = next + start + (nine ? first : 0);
      // Malformed, unless the line trims to nine characters: such a line's
      // code is written over this one when it is decided.
      codes[count] = static_cast<std::int8_t>(Result::Malformed);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(deferred.records.data() +
                                                  records * Deferred::kRecord),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)));
      deferred.recordSlots[records] = count;
      deferred.others[others] = text;
      deferred.otherSlots[others] = count;
      records += static_cast<std::size_t>(static_cast<int>(nine) &
                                          static_cast<int>(allDigits));
      others += static_cast<std::size_t>(static_cast<int>(nine) &
                                         static_cast<int>(!allDigits));
      ++count;
      if (std::max(records, others) == Deferred::kCapacity) [[unlikely]] {
        DecideDeferred(deferred, records, others, codes);
        records = 0;
        others = 0;
      }
      start = lineEnd + 1;
    }
    next += start;
  }
  DecideDeferred(deferred, records, others, codes);
  const LinesDecided rest =
      DecideLinesOneByOne(next, static_cast<std::size_t>(end - next), recordEnd,
                          codes + count, capacity - count);
  return {count + rest.lines,
          static_cast<std::size_t>(next - bytes) + rest.bytes};
}

[[gnu::target("avx2")]] void EndToEnd(const char* texts,
                                      const std::size_t* lengths,
                                      std::size_t count,
                                      std::int8_t* codes) noexcept {
  DecideEndToEndAvx2(texts, count, codes, LengthsOf{lengths});
}

template <typename Offset>
[[gnu::target("avx2")]] void Offsets(const char* data, const Offset* offsets,
                                     std::size_t count,
                                     std::int8_t* codes) noexcept {
  DecideEndToEndAvx2(FirstOf(data, offsets, count), count, codes,
                     OffsetsOf<Offset>{offsets});
}

// Texts of another width than nine are decided a text at a time.
[[gnu::target("avx2")]] void FixedWidth(const char* data, std::size_t width,
                                        std::size_t count,
                                        std::int8_t* codes) noexcept {
  if (width == kNumberLength) {
    DecideNineWideAvx2(data, count, codes);
    return;
  }
  DecideFixedWidthOneByOne(data, width, count, codes);
}

}  // namespace
}  // namespace avx2

const KernelCalls kAvx2Kernel{Kernel::Avx2,
                              avx2::Runs,
                              avx2::PlainLines,
                              avx2::Lines,
                              avx2::EndToEnd,
                              avx2::Offsets<std::int32_t>,
                              avx2::Offsets<std::int64_t>,
                              avx2::FixedWidth};

}  // namespace checkdigit::detail

#endif  // CHECKDIGIT_X86_KERNELS
// ---- checkdigit/src/many.cpp ----
// The table of kernels, the choice of one, and the entry points of
// <checkdigit/many.hpp>, each of which looks up the calls of its kernel.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>


namespace checkdigit {
namespace {

// The calls of the kernels this build has, fastest first, as `kKernels`
// orders the kernels.
constexpr std::array kTable {
#if CHECKDIGIT_X86_KERNELS
  &detail::kAvx2Kernel,
#endif
      &detail::kPortableKernel
};

// The calls of `kernel` in the table, or null for a kernel this build lacks
// or a value that is no kernel.
const detail::KernelCalls* Find(Kernel kernel) noexcept {
  const auto* const found = std::find_if(
      kTable.begin(), kTable.end(), [kernel](const detail::KernelCalls* calls) {
        return calls->kernel == kernel;
      });
  return found == kTable.end() ? nullptr : *found;
}

// The calls of `kernel`: the portable kernel's where the table has none.
const detail::KernelCalls& KernelOf(Kernel kernel) noexcept {
  const detail::KernelCalls* const calls = Find(kernel);
  return calls == nullptr ? detail::kPortableKernel : *calls;
}

// The kernel of the calls that name none, and whether CHECKDIGIT_KERNEL named
// a kernel the processor lacks, which was passed over for the fastest.
struct Choice {
  Kernel kernel;
  bool refused;
};

// Where the portable kernel is the only one, the environment is not read,
// so that a WebAssembly module needs nothing of its host.
Choice Choose() noexcept {
#if CHECKDIGIT_X86_KERNELS
  const char* name = std::getenv("CHECKDIGIT_KERNEL");
  // The first kernel of the table's that the processor runs is the fastest.
  std::optional<Kernel> fastest;
  for (const detail::KernelCalls* calls : kTable) {
    // not covered: a processor with AVX2 has every kernel.
    if (calls->runs()) {
      if (name == nullptr || NameOf(calls->kernel) == name) {
        return {calls->kernel, false};
      }
      fastest = fastest.value_or(calls->kernel);
    }
  }
  // The portable kernel always runs.
  return {*fastest, true};
#else
  return {Kernel::Portable, false};
#endif
}

const Choice& TheChoice() noexcept {
  static const Choice choice = Choose();
  return choice;
}

}  // namespace

bool HasKernel(Kernel kernel) noexcept {
  const detail::KernelCalls* const calls = Find(kernel);
  if (calls == nullptr) {
    return false;
  }
  return calls->runs();
}

Kernel ChosenKernel() noexcept { return TheChoice().kernel; }

bool KernelNameRefused() noexcept { return TheChoice().refused; }

std::size_t DecidePlainLines(std::string_view bytes, char recordEnd,
                             std::int8_t* codes, std::size_t capacity,
                             Kernel kernel) noexcept {
  return KernelOf(kernel).plainLines(bytes.data(), bytes.size(), recordEnd,
                                     codes, capacity);
}

LinesDecided DecideLines(std::string_view bytes, char recordEnd,
                         std::int8_t* codes, std::size_t capacity,
                         Kernel kernel) noexcept {
  return KernelOf(kernel).lines(bytes.data(), bytes.size(), recordEnd, codes,
                                capacity);
}

void DecideEndToEnd(const char* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes,
                    Kernel kernel) noexcept {
  KernelOf(kernel).endToEnd(texts, lengths, count, codes);
}

// Texts given by pointer lie anywhere: one at a time on every kernel.
void DecidePointers(const char* const* texts, const std::size_t* lengths,
                    std::size_t count, std::int8_t* codes) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = detail::CodeOfText(texts[index], lengths[index]);
  }
}

void DecideOffsets(const char* data, const std::int32_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel) noexcept {
  KernelOf(kernel).offsets32(data, offsets, count, codes);
}

void DecideOffsets(const char* data, const std::int64_t* offsets,
                   std::size_t count, std::int8_t* codes,
                   Kernel kernel) noexcept {
  KernelOf(kernel).offsets64(data, offsets, count, codes);
}

void DecideFixedWidth(const char* data, std::size_t width, std::size_t count,
                      std::int8_t* codes, Kernel kernel) noexcept {
  KernelOf(kernel).fixedWidth(data, width, count, codes);
}

}  // namespace checkdigit
// ---- checkdigit/src/portable.cpp ----
// The portable kernel: plain C++, a text at a time, which every target runs
// (baseline x86-64, WebAssembly and every other architecture).
#include <cstddef>
#include <cstdint>


namespace checkdigit::detail {
namespace portable {
namespace {

bool Runs() noexcept { return true; }

template <typename Length>
void DecideLaidEndToEnd(const char* texts, std::size_t count,
                        std::int8_t* codes, Length length) noexcept {
  for (std::size_t index = 0; index < count; ++index) {
    codes[index] = CodeOfText(texts, length(index));
    texts += length(index);
  }
}

void EndToEnd(const char* texts, const std::size_t* lengths, std::size_t count,
              std::int8_t* codes) noexcept {
  DecideLaidEndToEnd(texts, count, codes, LengthsOf{lengths});
}

template <typename Offset>
void Offsets(const char* data, const Offset* offsets, std::size_t count,
             std::int8_t* codes) noexcept {
  DecideLaidEndToEnd(FirstOf(data, offsets, count), count, codes,
                     OffsetsOf<Offset>{offsets});
}

}  // namespace
}  // namespace portable

const KernelCalls kPortableKernel{Kernel::Portable,
                                  portable::Runs,
                                  DecidePlainLinesOneByOne,
                                  DecideLinesOneByOne,
                                  portable::EndToEnd,
                                  portable::Offsets<std::int32_t>,
                                  portable::Offsets<std::int64_t>,
                                  DecideFixedWidthOneByOne};

}  // namespace checkdigit::detail
