package org.example.ninecheck;

/** The number is well formed but its check digit is not accepted. */
public class InvalidChecksumException extends ValidationException {
  private static final long serialVersionUID = 1L;

  InvalidChecksumException(String message, Explanation explanation) {
    super(message, explanation);
  }
}
