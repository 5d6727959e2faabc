package org.example.ninecheck;

import java.util.Optional;

/**
 * The number is not valid; the subclass says why. Its message is the library's sentence of why.
 */
public class ValidationException extends IllegalArgumentException {
  private static final long serialVersionUID = 1L;

  /**
   * What {@link NineCheck#explain(CharSequence)} says of the number; null for a head, and in a
   * copy of the exception read back from its serialized form, which keeps the message alone.
   */
  private final transient Explanation explanation;

  ValidationException(String message, Explanation explanation) {
    super(message);
    this.explanation = explanation;
  }

  /**
   * What {@link NineCheck#explain(CharSequence)} says of the number.
   *
   * @return the explanation; empty when the error is of a head that no digit completes (or when
   *     the exception was read back from its serialized form)
   */
  public Optional<Explanation> explanation() {
    return Optional.ofNullable(explanation);
  }
}
