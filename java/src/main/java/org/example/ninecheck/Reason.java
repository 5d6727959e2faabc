package org.example.ninecheck;

/** Why a text is no well-formed number. */
public enum Reason {
  /** It is a well-formed number. */
  NONE(Layout.REASON_NONE),
  /** Nothing is left once its spaces are trimmed. */
  EMPTY(Layout.REASON_EMPTY),
  /** Trimmed, it is not as long as it must be. */
  LENGTH(Layout.REASON_LENGTH),
  /** It is as long as it must be, but not integer text. */
  NOT_INTEGER_TEXT(Layout.REASON_NOT_INTEGER_TEXT);

  private static final Reason[] BY_CODE = new Reason[values().length];

  static {
    for (final Reason reason : values()) {
      BY_CODE[reason.code] = reason;
    }
  }

  private final int code;

  Reason(int code) {
    this.code = code;
  }

  static Reason ofCode(int code) {
    return BY_CODE[code];
  }
}
