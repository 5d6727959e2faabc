package org.example.ninecheck;

/**
 * What a text is as a number: the code that the {@code checkdigit} program prints and exits
 * with.
 */
public enum Result {
  /** Well formed, and its check digit is accepted: code 0. */
  VALID(Layout.VALID),
  /** Well formed, but its check digit is wrong: code 1. */
  INVALID(Layout.INVALID),
  /** Empty, not nine characters, or not integer text, once its spaces are trimmed: code 2. */
  MALFORMED(Layout.MALFORMED);

  private static final Result[] BY_CODE = new Result[values().length];

  static {
    for (final Result result : values()) {
      BY_CODE[result.code] = result;
    }
  }

  private final int code;

  Result(int code) {
    this.code = code;
  }

  /**
   * The code of the result, as the program prints it.
   *
   * @return 0, 1 or 2
   */
  public int code() {
    return code;
  }

  static Result ofCode(int code) {
    return BY_CODE[code];
  }
}
