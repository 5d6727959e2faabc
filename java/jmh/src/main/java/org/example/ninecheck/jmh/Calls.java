package org.example.ninecheck.jmh;

import jakarta.validation.Validation;
import jakarta.validation.Validator;
import jakarta.validation.ValidatorFactory;
import jakarta.validation.constraints.Pattern;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Random;
import java.util.concurrent.TimeUnit;
import org.example.ninecheck.NineCheck;
import org.example.ninecheck.Result;
import org.example.ninecheck.validation.ValidNumber;
import org.openjdk.jmh.annotations.Benchmark;
import org.openjdk.jmh.annotations.BenchmarkMode;
import org.openjdk.jmh.annotations.Fork;
import org.openjdk.jmh.annotations.Level;
import org.openjdk.jmh.annotations.Measurement;
import org.openjdk.jmh.annotations.Mode;
import org.openjdk.jmh.annotations.OperationsPerInvocation;
import org.openjdk.jmh.annotations.OutputTimeUnit;
import org.openjdk.jmh.annotations.Scope;
import org.openjdk.jmh.annotations.Setup;
import org.openjdk.jmh.annotations.State;
import org.openjdk.jmh.annotations.TearDown;
import org.openjdk.jmh.annotations.Warmup;

/**
 * The library's calls and the constraint over 4096 test numbers of the three kinds, shuffled, each
 * against the best plain-Java loop over the same strings: the rule for nine digits written by hand,
 * as a Java developer would write it, and a hand-written check in place of the constraint. Time a
 * number.
 */
@State(Scope.Benchmark)
@BenchmarkMode(Mode.AverageTime)
@OutputTimeUnit(TimeUnit.NANOSECONDS)
@Warmup(iterations = 3, time = 1)
@Measurement(iterations = 5, time = 1)
@Fork(1)
public class Calls {
  /** The numbers of a run. */
  public static final int NUMBERS = 4096;

  /** What a member of a service holds: a number, declared valid. */
  public record Member(@ValidNumber String number) {}

  /**
   * The same number declared by a built-in constraint of Hibernate Validator's, a pattern of nine
   * digits: what validating a field costs whatever its rule.
   */
  public record Patterned(@Pattern(regexp = " *[0-9]{9} *") String number) {}

  /** Each head position's term by digit, of the rule's weights. */
  private static final int[][] TERMS = new int[8][10];

  static {
    for (int position = 1; position <= 8; ++position) {
      for (int digit = 0; digit < 10; ++digit) {
        final int shifted = (digit + 9 - position) % 10;
        TERMS[position - 1][digit] = shifted == 0 ? 0 : 1 + ((shifted << (9 - position)) - 1) % 9;
      }
    }
  }

  private String[] texts;
  private Member[] members;
  private Patterned[] patterned;
  private ValidatorFactory factory;
  private Validator validator;

  /** The numbers, a third of each kind, shuffled so that no kind runs in a row. */
  @Setup(Level.Trial)
  public void setUp() {
    final List<String> made = new ArrayList<>();
    for (final Result kind : Result.values()) {
      made.addAll(NineCheck.generate(NUMBERS / 3 + (kind == Result.MALFORMED ? NUMBERS % 3 : 0), kind, 1));
    }
    Collections.shuffle(made, new Random(7));
    texts = made.toArray(new String[0]);
    members = made.stream().map(Member::new).toArray(Member[]::new);
    patterned = made.stream().map(Patterned::new).toArray(Patterned[]::new);
    for (final String text : texts) {
      if (plainDecide(text) != NineCheck.decide(text).code()) {
        throw new IllegalStateException("the hand-written rule answers " + text + " otherwise");
      }
    }
    factory = Validation.buildDefaultValidatorFactory();
    validator = factory.getValidator();
  }

  /** Closes the validator's factory. */
  @TearDown(Level.Trial)
  public void tearDown() {
    factory.close();
  }

  /**
   * The rule for nine decimal digits after spaces are trimmed, written with plain ints: 0, 1 or 2,
   * as the library answers every test number.
   */
  static int plainDecide(String number) {
    int start = 0;
    int end = number.length();
    while (start < end && number.charAt(start) == ' ') {
      ++start;
    }
    while (end > start && number.charAt(end - 1) == ' ') {
      --end;
    }
    if (end - start != 9) {
      return 2;
    }
    int total = 0;
    for (int index = 0; index < 9; ++index) {
      final char character = number.charAt(start + index);
      if (character < '0' || character > '9') {
        return 2;
      }
      if (index < 8) {
        total += TERMS[index][character - '0'];
      }
    }
    final int check = (10 - total % 10) % 10;
    final int found = number.charAt(start + 8) - '0';
    final String trimmed = number.substring(start, end);
    final boolean block = trimmed.compareTo("900000005") >= 0 && trimmed.compareTo("905180008") <= 0;
    return found == check || (block && found == (check + 1) % 10) ? 0 : 1;
  }

  /**
   * {@code NineCheck.decide}, a call a number.
   *
   * @return the sum of the codes
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public int decide() {
    int sum = 0;
    for (final String text : texts) {
      sum += NineCheck.decide(text).code();
    }
    return sum;
  }

  /**
   * {@code NineCheck.decideMany}, one call for all.
   *
   * @return the results
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public List<Result> decideMany() {
    return NineCheck.decideMany(texts);
  }

  /**
   * The hand-written rule, a call a number.
   *
   * @return the sum of the codes
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public int plainJava() {
    int sum = 0;
    for (final String text : texts) {
      sum += plainDecide(text);
    }
    return sum;
  }

  /**
   * {@code @ValidNumber} on a record, validated by Hibernate Validator, a member a call.
   *
   * @return the count of violations
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public int constraint() {
    int violations = 0;
    for (final Member member : members) {
      violations += validator.validate(member).size();
    }
    return violations;
  }

  /**
   * Hibernate Validator's {@code @Pattern} on the same strings, a member a call.
   *
   * @return the count of violations
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public int patternConstraint() {
    int violations = 0;
    for (final Patterned member : patterned) {
      violations += validator.validate(member).size();
    }
    return violations;
  }

  /**
   * The hand-written rule in place of the constraint, a member a call.
   *
   * @return the count of members refused
   */
  @Benchmark
  @OperationsPerInvocation(NUMBERS)
  public int plainJavaCheck() {
    int refused = 0;
    for (final Member member : members) {
      refused += member.number() != null && plainDecide(member.number()) != 0 ? 1 : 0;
    }
    return refused;
  }
}
