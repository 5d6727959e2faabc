package org.example.ninecheck;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Objects;

/**
 * The check digits of nine-digit numbers, decided as the {@code checkdigit} program decides them,
 * by the checkdigit library's C interface in the native library the jar carries.
 *
 * <p>A number is nine characters, an eight-character head and a check digit, once the spaces
 * (U+0020, and nothing else) at either end are trimmed. A string is read as its UTF-8 bytes, each
 * lone surrogate as U+FFFD, as the JavaScript package reads a JavaScript string: the same text gets
 * the same answer from Java and from JavaScript. A {@code byte[]} is read as it is.
 *
 * <p>Every method keeps no state and may be called from any thread at any time. A null argument is
 * a {@link NullPointerException} that names it.
 *
 * <pre>{@code
 * NineCheck.decide(" 123456788 ")    // Result.VALID
 * NineCheck.validate("123456789")    // throws InvalidChecksumException:
 *                                    // "The check digit is 9 and 8 was expected."
 * }</pre>
 */
public final class NineCheck {
  /** The texts that {@link #decideMany} encodes before it crosses into the library once. */
  private static final int TEXTS_AT_ONCE = 4096;

  /** The bytes of texts past which {@link #decideMany} crosses with what it has. */
  private static final int BYTES_AT_ONCE = 1 << 24;

  /** The test numbers that {@link #generate} makes in one crossing. */
  private static final int NUMBERS_AT_ONCE = 4096;

  private NineCheck() {}

  /**
   * What the {@code checkdigit} program answers for the text as its one argument.
   *
   * @param text the number
   * @return {@link Result#VALID}, {@link Result#INVALID} or {@link Result#MALFORMED}
   */
  public static Result decide(CharSequence text) {
    final Utf8.Encoded encoded = new Utf8.Encoded(Objects.requireNonNull(text, "text"));
    return Result.ofCode(Native.decide(encoded.bytes, encoded.length));
  }

  /**
   * What the {@code checkdigit} program answers for these bytes as its one argument.
   *
   * @param text the number's bytes
   * @return {@link Result#VALID}, {@link Result#INVALID} or {@link Result#MALFORMED}
   */
  public static Result decide(byte[] text) {
    Objects.requireNonNull(text, "text");
    return Result.ofCode(Native.decide(text, text.length));
  }

  /**
   * Whether the text is a well-formed number whose check digit is accepted.
   *
   * @param text the number
   * @return whether {@link #decide(CharSequence)} gives {@link Result#VALID}
   */
  public static boolean isValid(CharSequence text) {
    return decide(text) == Result.VALID;
  }

  /**
   * Whether the bytes are a well-formed number whose check digit is accepted.
   *
   * @param text the number's bytes
   * @return whether {@link #decide(byte[])} gives {@link Result#VALID}
   */
  public static boolean isValid(byte[] text) {
    return decide(text) == Result.VALID;
  }

  /**
   * The decision of each text, thousands of texts to a crossing into the library.
   *
   * @param texts the numbers, none of them null (a {@code String[]} among others)
   * @return the decision of each, in their order: an unmodifiable list that keeps a byte a result
   */
  public static List<Result> decideMany(CharSequence[] texts) {
    Objects.requireNonNull(texts, "texts");
    return new Decisions(decideInto(texts));
  }

  /**
   * The decision of each text, thousands of texts to a crossing into the library.
   *
   * @param texts the numbers, none of them null
   * @return the decision of each, in their order: an unmodifiable list that keeps a byte a result
   */
  public static List<Result> decideMany(List<? extends CharSequence> texts) {
    Objects.requireNonNull(texts, "texts");
    return decideMany(texts.toArray(new CharSequence[0]));
  }

  /** The codes of {@code texts}, which are encoded a batch at a time. */
  private static byte[] decideInto(CharSequence[] texts) {
    final byte[] codes = new byte[texts.length];
    final int[] offsets = new int[Math.min(texts.length, TEXTS_AT_ONCE) + 1];
    // equivalent mutants: the first room is a guess that growing mends.
    byte[] data = new byte[(offsets.length - 1) * 16];
    int first = 0;
    int count = 0;
    int at = 0;
    for (int index = 0; index < texts.length; ++index) {
      final CharSequence text = texts[index];
      if (text == null) {
        throw new NullPointerException("texts[" + index + "]");
      }
      final int room = Utf8.room(text);
      // equivalent mutants: where a batch ends changes the crossings, not the answers, and an
      // empty one answers nothing.
      if (count == offsets.length - 1 || (count > 0 && (long) at + room > BYTES_AT_ONCE)) {
        Native.decideOffsets(data, offsets, count, codes, first);
        first += count;
        count = 0;
        at = 0;
      }
      // equivalent mutants: growing when the text just fits costs only memory.
      if (data.length - at < room) {
        // equivalent mutants: growing by less than twice costs only copies.
        final long grown = Math.max(2L * data.length, (long) at + room);
        data = Arrays.copyOf(data, (int) Math.min(Utf8.LONGEST, grown));
      }
      at = Utf8.encode(text, data, at);
      offsets[++count] = at;
    }
    Native.decideOffsets(data, offsets, count, codes, first);
    return codes;
  }

  /** The validation of the text, and its explanation, from one crossing. */
  private static final class Validated {
    final Result result;
    final Reason reason;
    final int start;
    final int length;
    final Explanation explanation;

    Validated(Utf8.Encoded encoded) {
      final byte[] into = new byte[Layout.VALIDATION_SIZE];
      Native.validate(encoded.bytes, encoded.length, into);
      // The struct of the C interface, in this machine's byte order.
      final ByteBuffer validation = ByteBuffer.wrap(into).order(ByteOrder.nativeOrder());
      result = Result.ofCode(validation.getInt(Layout.VALIDATION_RESULT));
      reason = Reason.ofCode(validation.getInt(Layout.VALIDATION_REASON));
      start = (int) validation.getLong(Layout.VALIDATION_START);
      length = (int) validation.getLong(Layout.VALIDATION_LENGTH);
      final String json =
          ascii(into, Layout.VALIDATION_JSON, (int) validation.getLong(Layout.VALIDATION_JSON_LENGTH));
      final String sentence =
          ascii(into, Layout.VALIDATION_SENTENCE, validation.getInt(Layout.VALIDATION_SENTENCE_LENGTH));
      final List<Integer> expected = new ArrayList<>(2);
      for (int index = 0; index < validation.getInt(Layout.VALIDATION_EXPECTED_COUNT); ++index) {
        expected.add(validation.getInt(Layout.VALIDATION_EXPECTED + Integer.BYTES * index));
      }
      explanation =
          new Explanation(
              result,
              reason,
              length,
              validation.getInt(Layout.VALIDATION_POSITION),
              List.copyOf(expected),
              sentence,
              json);
    }
  }

  private static String ascii(byte[] bytes, int start, int length) {
    return new String(bytes, start, length, StandardCharsets.US_ASCII);
  }

  /**
   * All that may be told about the text: the result, why it is malformed, the check digits its
   * head is accepted with, the library's sentence and its JSON object.
   *
   * @param text the number
   * @return the explanation
   */
  public static Explanation explain(CharSequence text) {
    return new Validated(new Utf8.Encoded(Objects.requireNonNull(text, "text"))).explanation;
  }

  /**
   * All that may be told about these bytes, as {@link #explain(CharSequence)} tells it of a text.
   *
   * @param text the number's bytes
   * @return the explanation
   */
  public static Explanation explain(byte[] text) {
    return new Validated(new Utf8.Encoded(Objects.requireNonNull(text, "text"))).explanation;
  }

  /**
   * The text without its leading and trailing spaces, as the program trims its argument: every
   * other character is kept as it is.
   *
   * @param text the text
   * @return the text, trimmed of spaces
   */
  public static String compact(CharSequence text) {
    final Utf8.Encoded encoded = new Utf8.Encoded(Objects.requireNonNull(text, "text"));
    final Validated validated = new Validated(encoded);
    return trimmed(text, encoded, validated);
  }

  /**
   * The bytes without the spaces at either end, as the program trims its argument.
   *
   * @param text the bytes
   * @return a copy of the bytes, trimmed of spaces
   */
  public static byte[] compact(byte[] text) {
    final Validated validated = new Validated(new Utf8.Encoded(Objects.requireNonNull(text, "text")));
    return Arrays.copyOfRange(text, validated.start, validated.start + validated.length);
  }

  /** A space is one byte and one UTF-16 unit, so the string is cut where its bytes are. */
  private static String trimmed(CharSequence text, Utf8.Encoded encoded, Validated validated) {
    final int end = encoded.length - validated.start - validated.length;
    return text.subSequence(validated.start, text.length() - end).toString();
  }

  /**
   * The compact number if it is valid, else why it is not, as an exception whose message is the
   * library's sentence and which carries the explanation.
   *
   * @param text the number
   * @return the number without its leading and trailing spaces
   * @throws InvalidLengthException when, trimmed of spaces, it is not nine characters (bytes of
   *     UTF-8)
   * @throws InvalidFormatException when it is nine but not integer text
   * @throws InvalidChecksumException when its check digit is not accepted
   */
  public static String validate(CharSequence text) {
    final Utf8.Encoded encoded = new Utf8.Encoded(Objects.requireNonNull(text, "text"));
    final Validated validated = refused(new Validated(encoded));
    return trimmed(text, encoded, validated);
  }

  /**
   * The compact number if these bytes are a valid one, else why they are not, as {@link
   * #validate(CharSequence)} says it of a text.
   *
   * @param text the number's bytes
   * @return the number without its leading and trailing spaces: nine digits
   * @throws InvalidLengthException when, trimmed of spaces, it is not nine bytes
   * @throws InvalidFormatException when it is nine but not integer text
   * @throws InvalidChecksumException when its check digit is not accepted
   */
  public static String validate(byte[] text) {
    final Validated validated =
        refused(new Validated(new Utf8.Encoded(Objects.requireNonNull(text, "text"))));
    return ascii(text, validated.start, validated.length);
  }

  /** The validation of a valid number, or the exception that says why it is not one. */
  private static Validated refused(Validated validated) {
    final Explanation explanation = validated.explanation;
    // not covered: the switch names every Reason, so its implicit default is never taken.
    switch (validated.reason) {
      case EMPTY, LENGTH -> throw new InvalidLengthException(explanation.sentence(), explanation);
      case NOT_INTEGER_TEXT ->
          throw new InvalidFormatException(explanation.sentence(), explanation);
      case NONE -> {
        if (validated.result != Result.VALID) {
          throw new InvalidChecksumException(explanation.sentence(), explanation);
        }
      }
    }
    return validated;
  }


  /** The completion of a head: its digit, or the exception that says why there is none. */
  private static byte[] completion(Utf8.Encoded encoded) {
    final byte[] into = new byte[Layout.COMPLETION_SIZE + Layout.SENTENCE_CAPACITY];
    final int told = Native.complete(encoded.bytes, encoded.length, into);
    final ByteBuffer completion = ByteBuffer.wrap(into).order(ByteOrder.nativeOrder());
    if (completion.getInt(Layout.COMPLETION_DIGIT) < 0) {
      final String sentence = ascii(into, Layout.COMPLETION_SIZE, told);
      throw Reason.ofCode(completion.getInt(Layout.COMPLETION_REASON)) == Reason.NOT_INTEGER_TEXT
          ? new InvalidFormatException(sentence, null)
          : new InvalidLengthException(sentence, null);
    }
    return into;
  }

  /**
   * The digit that completes a head, trimmed of spaces and eight characters long, into a valid
   * number; inside the shifted block, where the digit above is accepted too, the plain one.
   *
   * @param head the head
   * @return the check digit, 0 to 9
   * @throws InvalidLengthException when the trimmed head is not eight characters
   * @throws InvalidFormatException when no digit makes a valid number of it
   */
  public static int calcCheckDigit(CharSequence head) {
    return digitOf(completion(new Utf8.Encoded(Objects.requireNonNull(head, "head"))));
  }

  /**
   * The digit that completes a head of bytes, as {@link #calcCheckDigit(CharSequence)} gives it
   * for a text.
   *
   * @param head the head's bytes
   * @return the check digit, 0 to 9
   * @throws InvalidLengthException when the trimmed head is not eight bytes
   * @throws InvalidFormatException when no digit makes a valid number of it
   */
  public static int calcCheckDigit(byte[] head) {
    return digitOf(completion(new Utf8.Encoded(Objects.requireNonNull(head, "head"))));
  }

  private static int digitOf(byte[] completion) {
    return ByteBuffer.wrap(completion)
        .order(ByteOrder.nativeOrder())
        .getInt(Layout.COMPLETION_DIGIT);
  }

  /**
   * The head, trimmed of spaces, followed by its check digit: a valid number.
   *
   * @param head the head
   * @return the number
   * @throws InvalidLengthException when the trimmed head is not eight characters
   * @throws InvalidFormatException when no digit makes a valid number of it
   */
  public static String complete(CharSequence head) {
    return ascii(
        completion(new Utf8.Encoded(Objects.requireNonNull(head, "head"))),
        Layout.COMPLETION_NUMBER,
        Layout.NUMBER_LENGTH);
  }

  /**
   * A head of bytes, trimmed of spaces, followed by its check digit, as {@link
   * #complete(CharSequence)} gives it for a text.
   *
   * @param head the head's bytes
   * @return the number
   * @throws InvalidLengthException when the trimmed head is not eight bytes
   * @throws InvalidFormatException when no digit makes a valid number of it
   */
  public static String complete(byte[] head) {
    return ascii(
        completion(new Utf8.Encoded(Objects.requireNonNull(head, "head"))),
        Layout.COMPLETION_NUMBER,
        Layout.NUMBER_LENGTH);
  }

  /**
   * Numbers to test with, made by the rule itself: numbers 0 to {@code count} - 1 of the sequence
   * {@code seed} of the kind {@code kind}, each a text that {@link #decide(CharSequence)} answers
   * with {@code kind}, the same as every other surface makes.
   *
   * @param count how many, 0 or more
   * @param kind the result each is to have
   * @param seed the sequence, its 64 bits read as unsigned (so -1 is 2^64 - 1)
   * @return the numbers, unmodifiable
   * @throws IllegalArgumentException when {@code count} is below 0
   */
  public static List<String> generate(int count, Result kind, long seed) {
    Objects.requireNonNull(kind, "kind");
    if (count < 0) {
      throw new IllegalArgumentException("count must be 0 or more, not " + count);
    }
    final String[] numbers = new String[count];
    final int longestLine = Layout.LONGEST_TEST_NUMBER + 1;
    final byte[] lines = new byte[Math.min(count, NUMBERS_AT_ONCE) * longestLine];
    // equivalent mutants: one crossing more, for none, makes no number.
    for (int first = 0; first < count; first += NUMBERS_AT_ONCE) {
      final int made = Math.min(NUMBERS_AT_ONCE, count - first);
      final int written = Native.generateLines(kind.code(), seed, first, made, lines);
      int index = first;
      for (int start = 0, end = 0; end < written; ++end) {
        if (lines[end] == '\n') {
          numbers[index++] = ascii(lines, start, end - start);
          start = end + 1;
        }
      }
    }
    return List.of(numbers);
  }

  /**
   * The version of the library that answers, "MAJOR.MINOR.PATCH".
   *
   * @return the version
   */
  public static String version() {
    return Native.version();
  }
}
