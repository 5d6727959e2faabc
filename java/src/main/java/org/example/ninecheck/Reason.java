package org.example.ninecheck;

/** Why a text is no well-formed number. */
public enum Reason {
  /** It is a well-formed number. */
  NONE,
  /** Nothing is left once its spaces are trimmed. */
  EMPTY,
  /** Trimmed, it is not as long as it must be. */
  LENGTH,
  /** It is as long as it must be, but not integer text. */
  NOT_INTEGER_TEXT;

  private static final Reason[] BY_CODE = values();

  static Reason ofCode(int code) {
    return BY_CODE[code];
  }
}
