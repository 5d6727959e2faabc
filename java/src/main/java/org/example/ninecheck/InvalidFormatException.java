package org.example.ninecheck;

/** The number is not integer text of nine characters. */
public class InvalidFormatException extends ValidationException {
  private static final long serialVersionUID = 1L;

  InvalidFormatException(String message, Explanation explanation) {
    super(message, explanation);
  }
}
