package org.example.ninecheck;

/** The constants and the layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit. */
final class Layout {
  static final int EXPLANATION_SIZE = 40;
  static final int EXPLANATION_RESULT = 4;
  static final int EXPLANATION_REASON = 8;
  static final int EXPLANATION_POSITION = 12;
  static final int EXPLANATION_LENGTH = 16;
  static final int EXPLANATION_EXPECTED_COUNT = 24;
  static final int EXPLANATION_EXPECTED = 28;
  static final int VALIDATION_SIZE = 440;
  static final int VALIDATION_RESULT = 4;
  static final int VALIDATION_REASON = 8;
  static final int VALIDATION_SENTENCE_LENGTH = 12;
  static final int VALIDATION_START = 16;
  static final int VALIDATION_LENGTH = 24;
  static final int VALIDATION_JSON_LENGTH = 32;
  static final int VALIDATION_JSON = 40;
  static final int VALIDATION_SENTENCE = 296;
  static final int VALIDATION_POSITION = 424;
  static final int VALIDATION_EXPECTED_COUNT = 428;
  static final int VALIDATION_EXPECTED = 432;
  static final int COMPLETION_SIZE = 40;
  static final int COMPLETION_DIGIT = 4;
  static final int COMPLETION_REASON = 8;
  static final int COMPLETION_POSITION = 12;
  static final int COMPLETION_LENGTH = 16;
  static final int COMPLETION_NUMBER = 24;
  /** The room for the largest. */
  static final int STRUCT_ROOM = 440;
  /** The characters of a number, which a completion holds. */
  static final int NUMBER_LENGTH = 9;
  /** The characters of a head. */
  static final int HEAD_LENGTH = 8;
  /** The room for the library's JSON object of an explanation, its NUL included. */
  static final int JSON_CAPACITY = 256;
  /** The room for the library's sentence, its NUL included. */
  static final int SENTENCE_CAPACITY = 128;
  /** The bytes of the longest test number. */
  static final int LONGEST_TEST_NUMBER = 12;
  /** The code of a valid number. */
  static final int VALID = 0;
  /** The code of an invalid number. */
  static final int INVALID = 1;
  /** The code of a text that is no number. */
  static final int MALFORMED = 2;
  /** The reason of a well-formed number. */
  static final int REASON_NONE = 0;
  /** The reason of a text of spaces alone. */
  static final int REASON_EMPTY = 1;
  /** The reason of a text of another length. */
  static final int REASON_LENGTH = 2;
  /** The reason of a text that is no integer text. */
  static final int REASON_NOT_INTEGER_TEXT = 3;

  private Layout() {}
}
