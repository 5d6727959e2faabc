package org.example.ninecheck.validation;

import jakarta.validation.ConstraintValidator;
import jakarta.validation.ConstraintValidatorContext;
import jakarta.validation.ValidationException;
import org.example.ninecheck.NineCheck;
import org.hibernate.validator.constraintvalidation.HibernateConstraintValidatorContext;

/** The validator of {@link ValidNumber} for a {@link CharSequence}: the library's answer. */
public final class ValidNumberValidator implements ConstraintValidator<ValidNumber, CharSequence> {
  /** Whether Hibernate Validator's classes are there to be called. */
  private static final boolean HIBERNATE = present();

  private boolean defaultMessage;

  /** The validator, as the provider makes it. */
  public ValidNumberValidator() {}

  private static boolean present() {
    try {
      Class.forName(
          "org.hibernate.validator.constraintvalidation.HibernateConstraintValidatorContext",
          false,
          ValidNumberValidator.class.getClassLoader());
      return true;
    } catch (ClassNotFoundException | LinkageError absent) { // not covered: as below
      // not covered: every suite runs with Hibernate Validator's classes.
      return false;
    }
  }

  @Override
  public void initialize(ValidNumber constraint) {
    defaultMessage = ValidNumber.MESSAGE.equals(constraint.message());
  }

  @Override
  public boolean isValid(CharSequence value, ConstraintValidatorContext context) {
    // Most values are valid: the decision alone is the cheaper crossing, and only a value
    // refused is explained.
    if (value == null || NineCheck.isValid(value)) {
      return true;
    }
    final String sentence = NineCheck.explain(value).sentence();
    boolean told = false;
    // not covered: the suite runs with Hibernate Validator's classes; a provider without them
    // takes the way below, as one that refuses unwrap does in the suite.
    if (HIBERNATE) {
      told = Hibernate.tell(context, sentence);
    }
    if (!told && defaultMessage) {
      // Another provider has no message parameters: the sentence is the message itself, its
      // characters that a template reads taken as they are.
      context.disableDefaultConstraintViolation();
      context
          .buildConstraintViolationWithTemplate(literal(sentence))
          .addConstraintViolation();
    }
    return false;
  }

  /** A template whose interpolation is {@code text}. */
  static String literal(String text) {
    return text.replaceAll("([\\\\{}$])", "\\\\$1");
  }

  /** Hibernate Validator's message parameters, loaded only where it is there. */
  private static final class Hibernate {
    private Hibernate() {}

    /** Gives the sentence as the message parameter {@code sentence}; false for another provider. */
    static boolean tell(ConstraintValidatorContext context, String sentence) {
      try {
        context.unwrap(HibernateConstraintValidatorContext.class).addMessageParameter("sentence", sentence);
        return true;
      } catch (ValidationException another) {
        return false;
      }
    }
  }
}
