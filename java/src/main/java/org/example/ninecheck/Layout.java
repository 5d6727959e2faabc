package org.example.ninecheck;

/** The layouts of the C interface's structs, written by testkit/write_layouts.cpp from <checkdigit/checkdigit.h>: do not edit. */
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

  private Layout() {}
}
