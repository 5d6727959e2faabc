// The layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit.
// The size of each, and the offset of each of its fields.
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
