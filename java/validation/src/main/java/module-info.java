/**
 * The Jakarta Bean Validation constraint {@link org.example.ninecheck.validation.ValidNumber}.
 */
module org.example.ninecheck.validation {
  requires transitive jakarta.validation;
  requires org.example.ninecheck;
  requires static org.hibernate.validator;

  exports org.example.ninecheck.validation;
}
