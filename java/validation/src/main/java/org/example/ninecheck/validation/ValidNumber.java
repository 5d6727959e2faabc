package org.example.ninecheck.validation;

import static java.lang.annotation.ElementType.ANNOTATION_TYPE;
import static java.lang.annotation.ElementType.CONSTRUCTOR;
import static java.lang.annotation.ElementType.FIELD;
import static java.lang.annotation.ElementType.METHOD;
import static java.lang.annotation.ElementType.PARAMETER;
import static java.lang.annotation.ElementType.TYPE_USE;
import static java.lang.annotation.RetentionPolicy.RUNTIME;

import jakarta.validation.Constraint;
import jakarta.validation.Payload;
import java.lang.annotation.Documented;
import java.lang.annotation.Repeatable;
import java.lang.annotation.Retention;
import java.lang.annotation.Target;

/**
 * The annotated {@link CharSequence} must be a valid number, as the {@code checkdigit} program
 * decides it ({@link org.example.ninecheck.NineCheck#isValid(CharSequence)}). {@code null} is
 * valid, as for the built-in constraints: add {@code @NotNull} where a number is required.
 *
 * <p>The violation's message is the library's sentence of why the text is not valid ("The check
 * digit is 9 and 8 was expected."), through the standard interpolation of the message {@code
 * {org.example.ninecheck.validation.ValidNumber.message}}, whose text is {@code {sentence}}: an
 * application's {@code ValidationMessages.properties} may give that key another message, which may
 * use {@code {sentence}} too, and {@link #message()} may be set on each use. With Hibernate
 * Validator the sentence is a message parameter; with another provider, the sentence is the
 * message where {@link #message()} is the default.
 *
 * <pre>{@code
 * record Member(@ValidNumber String number) {}
 * }</pre>
 */
@Documented
@Constraint(validatedBy = ValidNumberValidator.class)
@Target({METHOD, FIELD, ANNOTATION_TYPE, CONSTRUCTOR, PARAMETER, TYPE_USE})
@Retention(RUNTIME)
@Repeatable(ValidNumber.List.class)
public @interface ValidNumber {
  /** The key of the default message, whose text is {@code {sentence}}. */
  String MESSAGE = "{org.example.ninecheck.validation.ValidNumber.message}";

  /**
   * The message of a violation.
   *
   * @return its template
   */
  String message() default MESSAGE;

  /**
   * The groups the constraint belongs to.
   *
   * @return the groups
   */
  Class<?>[] groups() default {};

  /**
   * The payload of the constraint.
   *
   * @return the payload
   */
  Class<? extends Payload>[] payload() default {};

  /** Several {@link ValidNumber} constraints on the same element, each of its own groups. */
  @Documented
  @Target({METHOD, FIELD, ANNOTATION_TYPE, CONSTRUCTOR, PARAMETER, TYPE_USE})
  @Retention(RUNTIME)
  @interface List {
    /**
     * The constraints.
     *
     * @return the constraints
     */
    ValidNumber[] value();
  }
}
