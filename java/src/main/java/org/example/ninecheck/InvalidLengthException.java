package org.example.ninecheck;

/** The number, trimmed of spaces, is not nine characters long. */
public class InvalidLengthException extends InvalidFormatException {
  private static final long serialVersionUID = 1L;

  InvalidLengthException(String message, Explanation explanation) {
    super(message, explanation);
  }
}
