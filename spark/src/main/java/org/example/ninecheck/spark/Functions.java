package org.example.ninecheck.spark;

import java.util.function.Function;
import org.apache.spark.sql.SparkSession;
import org.apache.spark.sql.api.java.UDF1;
import org.apache.spark.sql.types.DataType;
import org.apache.spark.sql.types.DataTypes;
import org.example.ninecheck.NineCheck;
import org.example.ninecheck.ValidationException;

/**
 * The answers of the {@code checkdigit} program as Spark SQL functions, under the names every
 * database extension gives them. Each is a class of its own, which PySpark's {@code
 * spark.udf.registerJavaFunction(name, className, returnType)} takes by its name, and {@link
 * #register(SparkSession)} registers them all at once:
 *
 * <pre>{@code
 * Functions.register(spark);
 * spark.sql("SELECT checkdigit_is_valid(number) FROM members");
 * }</pre>
 *
 * <p>Each takes a string, or a binary read as its bytes, and gives NULL for NULL; any other type
 * is refused with an {@link IllegalArgumentException}, since an integer has already lost the
 * leading zeros a number may have. Every answer is the library's, and each is deterministic.
 */
public final class Functions {
  private Functions() {}

  /** {@code checkdigit_decide(number)}: 0, 1 or 2 (an {@code INT}), exactly as the program. */
  public static final class Decide implements UDF1<Object, Integer> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_decide} is registered as. */
    public static final DataType TYPE = DataTypes.IntegerType;

    @Override
    public Integer call(Object number) {
      return answer(
          number,
          "checkdigit_decide",
          bytes -> NineCheck.decide(bytes).code(),
          text -> NineCheck.decide(text).code());
    }
  }

  /** {@code checkdigit_is_valid(number)}: true when {@code checkdigit_decide} is 0. */
  public static final class IsValid implements UDF1<Object, Boolean> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_is_valid} is registered as. */
    public static final DataType TYPE = DataTypes.BooleanType;

    @Override
    public Boolean call(Object number) {
      return answer(number, "checkdigit_is_valid", NineCheck::isValid, NineCheck::isValid);
    }
  }

  /** {@code checkdigit_explain(number)}: the library's JSON object, as a string. */
  public static final class Explain implements UDF1<Object, String> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_explain} is registered as. */
    public static final DataType TYPE = DataTypes.StringType;

    @Override
    public String call(Object number) {
      return answer(
          number,
          "checkdigit_explain",
          bytes -> NineCheck.explain(bytes).json(),
          text -> NineCheck.explain(text).json());
    }
  }

  /** {@code checkdigit_sentence(number)}: the library's sentence of why it is or is not valid. */
  public static final class Sentence implements UDF1<Object, String> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_sentence} is registered as. */
    public static final DataType TYPE = DataTypes.StringType;

    @Override
    public String call(Object number) {
      return answer(
          number,
          "checkdigit_sentence",
          bytes -> NineCheck.explain(bytes).sentence(),
          text -> NineCheck.explain(text).sentence());
    }
  }

  /**
   * {@code checkdigit_check_digit(head)}: the digit that completes a head (eight characters once
   * trimmed) into a valid number, the plain one inside the shifted block; NULL when none does.
   */
  public static final class CheckDigit implements UDF1<Object, Integer> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_check_digit} is registered as. */
    public static final DataType TYPE = DataTypes.IntegerType;

    @Override
    public Integer call(Object head) {
      try {
        return answer(
            head, "checkdigit_check_digit", NineCheck::calcCheckDigit, NineCheck::calcCheckDigit);
      } catch (ValidationException none) {
        return null;
      }
    }
  }

  /**
   * {@code checkdigit_complete(head)}: the trimmed head followed by its check digit; NULL when no
   * digit completes it.
   */
  public static final class Complete implements UDF1<Object, String> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_complete} is registered as. */
    public static final DataType TYPE = DataTypes.StringType;

    @Override
    public String call(Object head) {
      try {
        return answer(head, "checkdigit_complete", NineCheck::complete, NineCheck::complete);
      } catch (ValidationException none) {
        return null;
      }
    }
  }

  /**
   * {@code checkdigit_compact(text)}: the string without its leading and trailing spaces, as the
   * program trims; it takes strings alone, since one function has one type of answer.
   */
  public static final class Compact implements UDF1<Object, String> {
    private static final long serialVersionUID = 1L;

    /** What {@code checkdigit_compact} is registered as. */
    public static final DataType TYPE = DataTypes.StringType;

    @Override
    public String call(Object text) {
      if (text == null) {
        return null;
      }
      if (!(text instanceof String string)) {
        throw refused("checkdigit_compact", "a string", text);
      }
      return NineCheck.compact(string);
    }
  }

  /**
   * Registers every function under its name in the session, for its SQL and for {@code
   * functions.call_udf}.
   *
   * @param spark the session
   */
  public static void register(SparkSession spark) {
    spark.udf().register("checkdigit_decide", new Decide(), Decide.TYPE);
    spark.udf().register("checkdigit_is_valid", new IsValid(), IsValid.TYPE);
    spark.udf().register("checkdigit_explain", new Explain(), Explain.TYPE);
    spark.udf().register("checkdigit_sentence", new Sentence(), Sentence.TYPE);
    spark.udf().register("checkdigit_check_digit", new CheckDigit(), CheckDigit.TYPE);
    spark.udf().register("checkdigit_complete", new Complete(), Complete.TYPE);
    spark.udf().register("checkdigit_compact", new Compact(), Compact.TYPE);
  }

  /**
   * The answer for an argument: NULL for NULL, {@code ofBytes} of a binary's bytes, {@code ofText}
   * of a string; any other type is refused.
   */
  private static <T> T answer(
      Object value, String function, Function<byte[], T> ofBytes, Function<String, T> ofText) {
    if (value == null) {
      return null;
    }
    if (value instanceof byte[] bytes) {
      return ofBytes.apply(bytes);
    }
    if (value instanceof String text) {
      return ofText.apply(text);
    }
    throw refused(function, "a string or binary", value);
  }

  private static IllegalArgumentException refused(String function, String takes, Object value) {
    return new IllegalArgumentException(
        function
            + " takes "
            + takes
            + ", not "
            + value.getClass().getSimpleName()
            + ": a number is text, and an integer has lost its leading zeros");
  }
}
