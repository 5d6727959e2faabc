// The constants and the layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit.
// The size of each struct, and the offset of each of its fields.
export const EXPLANATION = {
  size: 40,
  result: 4,
  reason: 8,
  position: 12,
  length: 16,
  expectedCount: 24,
  expected: 28,
};
export const VALIDATION = {
  size: 440,
  result: 4,
  reason: 8,
  sentenceLength: 12,
  start: 16,
  length: 24,
  jsonLength: 32,
  json: 40,
  sentence: 296,
  position: 424,
  expectedCount: 428,
  expected: 432,
};
export const COMPLETION = {
  size: 40,
  digit: 4,
  reason: 8,
  position: 12,
  length: 16,
  number: 24,
};
// The room for the largest.
export const STRUCT_ROOM = 440;
// The characters of a number, which a completion holds.
export const NUMBER_LENGTH = 9;
// The characters of a head.
export const HEAD_LENGTH = 8;
// The room for the library's JSON object of an explanation, its NUL included.
export const JSON_CAPACITY = 256;
// The room for the library's sentence, its NUL included.
export const SENTENCE_CAPACITY = 128;
// The bytes of the longest test number.
export const LONGEST_TEST_NUMBER = 12;
// The code of a valid number.
export const VALID = 0;
// The code of an invalid number.
export const INVALID = 1;
// The code of a text that is no number.
export const MALFORMED = 2;
// The reason of a well-formed number.
export const REASON_NONE = 0;
// The reason of a text of spaces alone.
export const REASON_EMPTY = 1;
// The reason of a text of another length.
export const REASON_LENGTH = 2;
// The reason of a text that is no integer text.
export const REASON_NOT_INTEGER_TEXT = 3;
