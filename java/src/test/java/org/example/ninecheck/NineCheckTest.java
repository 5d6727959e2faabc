package org.example.ninecheck;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HexFormat;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.Future;
import java.util.function.IntUnaryOperator;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class NineCheckTest {
  /** The bytes without the spaces at either end. */
  private static byte[] trimmed(byte[] bytes) {
    int start = 0;
    int end = bytes.length;
    while (start < end && bytes[start] == ' ') {
      ++start;
    }
    while (end > start && bytes[end - 1] == ' ') {
      --end;
    }
    return Arrays.copyOfRange(bytes, start, end);
  }

  private static String member(String json, String name) {
    final Matcher found = Pattern.compile("\"" + name + "\":(\\[[^]]*]|\"[^\"]*\"|[0-9]+)").matcher(json);
    return found.find() ? found.group(1) : null;
  }

  @Test
  void theTableWasRead() {
    Cases.require();
    assertTrue(Cases.NUMBERS.size() > 30 && Cases.HEADS.size() > 10);
    assertEquals(List.of("valid 1", "invalid 1", "malformed 1"), List.copyOf(Cases.GENERATED.keySet()));
    assertTrue(Cases.NUMBERS.stream().anyMatch(number -> Cases.utf8(number.bytes()) == null));
  }

  @Test
  void everyCaseIsAnsweredAsBytesAndAsAString() {
    Cases.require();
    for (final Cases.Number number : Cases.NUMBERS) {
      final String label = HexFormat.of().formatHex(number.bytes());
      assertEquals(number.code(), NineCheck.decide(number.bytes()).code(), label);
      assertEquals(number.code() == 0, NineCheck.isValid(number.bytes()), label);
      final Explanation ofBytes = NineCheck.explain(number.bytes());
      assertEquals(number.json(), ofBytes.json(), label);
      assertEquals(number.sentence(), ofBytes.sentence(), label);
      assertArrayEquals(trimmed(number.bytes()), NineCheck.compact(number.bytes()), label);
      if (number.code() == 0) {
        assertEquals(new String(trimmed(number.bytes()), StandardCharsets.US_ASCII), NineCheck.validate(number.bytes()), label);
      } else {
        final ValidationException error = assertThrows(ValidationException.class, () -> NineCheck.validate(number.bytes()), label);
        assertEquals(number.sentence(), error.getMessage(), label);
        assertEquals(ofBytes, error.explanation().orElseThrow(), label);
      }
      final String text = Cases.utf8(number.bytes());
      if (text == null) {
        continue;
      }
      assertEquals(number.code(), NineCheck.decide(text).code(), label);
      assertEquals(number.code() == 0, NineCheck.isValid(text), label);
      final Explanation explanation = NineCheck.explain(text);
      assertEquals(number.json(), explanation.json(), label);
      assertEquals(number.sentence(), explanation.sentence(), label);
      assertEquals(number.code(), explanation.result().code(), label);
      // The record says what the JSON object says.
      final String reason = member(number.json(), "reason");
      assertEquals(reason == null ? Reason.NONE : Reason.valueOf(reason.replace("\"", "").replace('-', '_').toUpperCase(Locale.ROOT)),
          explanation.reason(), label);
      assertEquals(trimmed(number.bytes()).length, explanation.length(), label);
      final String position = member(number.json(), "position");
      assertEquals(position == null ? 0 : Integer.parseInt(position), explanation.position(), label);
      final String expected = member(number.json(), "expected");
      assertEquals(expected == null ? "[]" : expected.replace(",", ", "), explanation.expected().toString(), label);

      final String compact = new String(trimmed(number.bytes()), StandardCharsets.UTF_8);
      assertEquals(compact, NineCheck.compact(text), label);
      if (number.code() == 0) {
        assertEquals(compact, NineCheck.validate(text), label);
        continue;
      }
      final Class<? extends ValidationException> kind =
          reason == null ? InvalidChecksumException.class
              : reason.equals("\"not-integer-text\"") ? InvalidFormatException.class : InvalidLengthException.class;
      final ValidationException error = assertThrows(ValidationException.class, () -> NineCheck.validate(text), label);
      assertEquals(kind, error.getClass(), label);
      assertEquals(number.sentence(), error.getMessage(), label);
      assertEquals(explanation, error.explanation().orElseThrow(), label);
      assertTrue(error instanceof IllegalArgumentException);
    }
  }

  @Test
  void everyHeadIsCompletedOrRefusedWithTheSentence() {
    Cases.require();
    for (final Cases.Head head : Cases.HEADS) {
      final byte[] bytes = head.bytes();
      if (head.digit() >= 0) {
        assertEquals(head.digit(), NineCheck.calcCheckDigit(bytes));
        assertEquals(new String(trimmed(bytes), StandardCharsets.US_ASCII) + head.digit(), NineCheck.complete(bytes));
      } else {
        for (final Executable call : List.<Executable>of(() -> NineCheck.calcCheckDigit(bytes), () -> NineCheck.complete(bytes))) {
          assertEquals(head.sentence(), assertThrows(InvalidFormatException.class, call).getMessage());
        }
      }
      final String text = Cases.utf8(bytes);
      if (text == null) {
        continue;
      }
      if (head.digit() >= 0) {
        assertEquals(head.digit(), NineCheck.calcCheckDigit(text), text);
        assertEquals(new String(trimmed(head.bytes()), StandardCharsets.UTF_8) + head.digit(), NineCheck.complete(text));
        continue;
      }
      for (final Executable call : List.<Executable>of(() -> NineCheck.calcCheckDigit(text), () -> NineCheck.complete(text))) {
        final InvalidFormatException error = assertThrows(InvalidFormatException.class, call, text);
        assertEquals(head.sentence(), error.getMessage(), text);
        assertEquals(trimmed(head.bytes()).length != 8, error instanceof InvalidLengthException, text);
        assertTrue(error.explanation().isEmpty());
      }
    }
  }

  @Test
  void generateGivesTheNumbersOfTheFixture() {
    Cases.require();
    for (final Map.Entry<String, List<String>> generated : Cases.GENERATED.entrySet()) {
      final String[] kindAndSeed = generated.getKey().split(" ");
      final Result kind = Result.valueOf(kindAndSeed[0].toUpperCase(Locale.ROOT));
      final long seed = Long.parseUnsignedLong(kindAndSeed[1]);
      final List<String> expected = generated.getValue();
      assertEquals(expected, NineCheck.generate(expected.size(), kind, seed));
      // Past the first block of a crossing, and every number of its kind.
      final List<String> more = NineCheck.generate(10_000, kind, seed);
      assertEquals(expected, more.subList(0, expected.size()));
      assertTrue(NineCheck.decideMany(more).stream().allMatch(kind::equals));
    }
    assertEquals(List.of(), NineCheck.generate(0, Result.VALID, 0));
    assertEquals(3, NineCheck.generate(3, Result.INVALID, -1).stream().filter(n -> NineCheck.decide(n) == Result.INVALID).count());
    final IllegalArgumentException error =
        assertThrows(IllegalArgumentException.class, () -> NineCheck.generate(-1, Result.VALID, 0));
    assertEquals("count must be 0 or more, not -1", error.getMessage());
    assertThrows(UnsupportedOperationException.class, () -> NineCheck.generate(1, Result.VALID, 0).add("x"));
  }

  /** Each string, and the bytes a JavaScript string of the same units is read as. */
  @ParameterizedTest
  @CsvSource({
    "'12345678\\ud800', 3132333435363738efbfbd",
    "'\\udc00123456788', efbfbd313233343536373838",
    "'\\ud83d\\ude00', f09f9880",
    "'\\ude00\\ud83d', efbfbdefbfbd",
    "'1234567\\u00e9', 31323334353637c3a9",
    "'123456\\u20ac', 313233343536e282ac",
    "' \\ud800 ', 20efbfbd20",
    "'\\ud800\\ud800', efbfbdefbfbd",
    // Each edge of each width: U+0080 and U+0800 first, and after a wider unit.
    "'\\u007f\\u0080\\u07ff', 7fc280dfbf",
    "'\\u00e9\\u0080\\u0800\\uffff', c3a9c280e0a080efbfbf",
    "'\\u0800\\udbff\\udfff\\ud800\\u0041', e0a080f48fbfbfefbfbd41",
  })
  void aStringIsReadAsItsUtf8WithLoneSurrogatesAsTheReplacementCharacter(String escaped, String hex) {
    final String text = unescape(escaped);
    final byte[] bytes = HexFormat.of().parseHex(hex);
    final Utf8.Encoded encoded = new Utf8.Encoded(text);
    assertArrayEquals(bytes, Arrays.copyOf(encoded.bytes, encoded.length));
    assertEquals(NineCheck.decide(bytes), NineCheck.decide(text));
    assertEquals(trimmed(bytes).length, NineCheck.explain(text).length());
    assertEquals(List.of(NineCheck.decide(bytes)), NineCheck.decideMany(new String[] {text}));
    // What is trimmed is spaces: every other unit is kept as it is.
    assertEquals(text.replaceAll("^ +| +$", ""), NineCheck.compact(text));
  }

  private static String unescape(String escaped) {
    final StringBuilder text = new StringBuilder();
    for (int index = 0; index < escaped.length(); ++index) {
      if (escaped.startsWith("\\u", index)) {
        text.append((char) Integer.parseInt(escaped.substring(index + 2, index + 6), 16));
        index += 5;
      } else {
        text.append(escaped.charAt(index));
      }
    }
    return text.toString();
  }

  @Test
  void emptyHugeAndOtherCharSequences() {
    assertEquals(Result.MALFORMED, NineCheck.decide(""));
    assertEquals(Reason.EMPTY, NineCheck.explain("").reason());
    assertEquals("", NineCheck.compact("   "));
    final String padded = " ".repeat(10_000_000) + "123456788" + " ".repeat(70_000);
    assertEquals(Result.VALID, NineCheck.decide(padded));
    assertEquals("123456788", NineCheck.validate(padded));
    assertEquals(Result.VALID, NineCheck.decide(padded.getBytes(StandardCharsets.US_ASCII)));
    final Explanation long1 = NineCheck.explain("\u00e9".repeat(9_000_000));
    assertEquals(Reason.LENGTH, long1.reason());
    assertEquals(18_000_000, long1.length());
    assertEquals(Result.INVALID, NineCheck.decide(new StringBuilder("12345678").append('9')));
    assertEquals("123456788", NineCheck.complete(new StringBuilder(" 12345678 ")));
  }

  /** A text of {@code length} units, each {@code unit} of its index, that takes no memory. */
  private static CharSequence unstored(int length, IntUnaryOperator unit) {
    return new CharSequence() {
      @Override
      public int length() {
        return length;
      }

      @Override
      public char charAt(int index) {
        return (char) unit.applyAsInt(index);
      }

      @Override
      public CharSequence subSequence(int start, int end) {
        throw new UnsupportedOperationException();
      }
    };
  }

  /**
   * A text longer than is given room for at three bytes a unit has its UTF-8 counted first, each
   * kind of unit as the encoding makes it; one whose UTF-8 no array holds is refused before any
   * room is taken.
   */
  @Test
  void aLongTextIsCountedByItsUtf8AndOneNoArrayHoldsIsRefused() {
    // Each kind of unit at its edges, each piece long enough to be counted
    // alone, ending in a lone high surrogate: the UTF-8 of each piece.
    final Map<String, Integer> pieces =
        Map.of(
            "a\u0080\u07ff", 5,
            "\u0800\uffff", 6,
            "\ud83d\ude00", 4,
            "\ud800\u20ac", 6,
            "\u20ac\udc00", 6,
            "\ud800a", 4,
            "a\udc00", 4);
    for (final Map.Entry<String, Integer> piece : pieces.entrySet()) {
      final String text = piece.getKey().repeat(40_000) + "\ud800";
      assertEquals(40_000 * piece.getValue() + 3, NineCheck.explain(text).length(), piece.getKey());
      // Its room is just what it takes.
      final Utf8.Encoded encoded = new Utf8.Encoded(text);
      assertEquals(encoded.length, encoded.bytes.length, piece.getKey());
    }
    final CharSequence endless =
        unstored(800_000_000, index -> '\u20ac');
    final IllegalArgumentException refused =
        assertThrows(IllegalArgumentException.class, () -> NineCheck.decide(endless));
    assertEquals(
        "the text is 2400000000 bytes of UTF-8, more than the " + Utf8.LONGEST + " an array holds",
        refused.getMessage());
  }

  /** The folder of the jar's native library for each platform, as os.name and os.arch name it. */
  @Test
  void eachPlatformHasTheFolderItsLibraryIsBuiltInto() {
    final Map<String, String> folders =
        Map.of(
            "Linux amd64", "linux-x86_64",
            "Linux aarch64", "linux-aarch64",
            "Mac OS X aarch64", "macos-aarch64",
            "Mac OS X x86_64", "macos-x86_64",
            "Windows 11 amd64", "windows-x86_64",
            "Windows Server 2022 arm64", "windows-aarch64",
            "FreeBSD riscv64", "freebsd-riscv64",
            "SunOS sparcv9", "sunos-sparcv9");
    for (final Map.Entry<String, String> platform : folders.entrySet()) {
      final int last = platform.getKey().lastIndexOf(' ');
      assertEquals(
          platform.getValue(),
          Native.platform(platform.getKey().substring(0, last), platform.getKey().substring(last + 1)),
          platform.getKey());
    }
  }

  /** The library the build puts in the jar is where the loader looks for it on this machine. */
  @Test
  void thisPlatformsLibraryIsInItsFolder() {
    final String resource =
        "/org/example/ninecheck/native/" + Native.platform() + "/" + System.mapLibraryName("ninecheck");
    assertTrue(Native.class.getResource(resource) != null, resource);
  }

  @Test
  void manyAtOnceAnswersAsOneAtATime() {
    Cases.require();
    // More texts than one crossing takes, and bytes past what one carries:
    // every case, strings that end in lone surrogates, and long ones.
    final List<String> texts = new ArrayList<>();
    for (int round = 0; round < 300; ++round) {
      for (final Cases.Number number : Cases.NUMBERS) {
        final String text = Cases.utf8(number.bytes());
        if (text != null) {
          texts.add(text);
        }
      }
      texts.add("12345678\ud800");
      texts.add("\udfff12345678");
      texts.add(" ".repeat(round * 400) + "123456788");
    }
    texts.add(" ".repeat(20_000_000) + "905180009");
    texts.add("905180009");
    final List<Result> one = texts.stream().map(NineCheck::decide).toList();
    assertEquals(one, NineCheck.decideMany(texts.toArray(new String[0])));
    assertEquals(one, NineCheck.decideMany(texts));
    // A text far longer than the room the few before it were given.
    assertEquals(
        List.of(Result.MALFORMED, Result.VALID),
        NineCheck.decideMany(new String[] {"1", " ".repeat(100_000) + "123456788"}));
    assertEquals(List.of(), NineCheck.decideMany(new String[0]));
    assertThrows(UnsupportedOperationException.class, () -> NineCheck.decideMany(texts).set(0, Result.VALID));
  }

  /** Texts whose bytes together are more than an array holds: a batch ends at its bytes too. */
  @Test
  void manyAtOnceAreMoreBytesThanAnArrayHolds() {
    final int spaces = 600_000;
    final CharSequence padded =
        unstored(spaces + 9, index -> index < spaces ? ' ' : "123456788".charAt(index - spaces));
    final CharSequence[] many = new CharSequence[4096];
    Arrays.fill(many, padded);
    assertTrue(NineCheck.decideMany(many).stream().allMatch(Result.VALID::equals));
  }

  @Test
  void aNullIsRefusedByName() {
    final List<Map.Entry<String, Executable>> calls = List.of(
        Map.entry("text", () -> NineCheck.decide((String) null)),
        Map.entry("text", () -> NineCheck.decide((byte[]) null)),
        Map.entry("text", () -> NineCheck.explain((String) null)),
        Map.entry("text", () -> NineCheck.explain((byte[]) null)),
        Map.entry("text", () -> NineCheck.validate((String) null)),
        Map.entry("text", () -> NineCheck.validate((byte[]) null)),
        Map.entry("text", () -> NineCheck.compact((String) null)),
        Map.entry("text", () -> NineCheck.compact((byte[]) null)),
        Map.entry("head", () -> NineCheck.complete((String) null)),
        Map.entry("head", () -> NineCheck.complete((byte[]) null)),
        Map.entry("head", () -> NineCheck.calcCheckDigit((String) null)),
        Map.entry("head", () -> NineCheck.calcCheckDigit((byte[]) null)),
        Map.entry("texts", () -> NineCheck.decideMany((String[]) null)),
        Map.entry("texts", () -> NineCheck.decideMany((List<String>) null)),
        Map.entry("texts[1]", () -> NineCheck.decideMany(new String[] {"123456788", null})),
        Map.entry("kind", () -> NineCheck.generate(1, null, 0)));
    for (final Map.Entry<String, Executable> call : calls) {
      assertEquals(call.getKey(), assertThrows(NullPointerException.class, call.getValue()).getMessage());
    }
  }

  @Test
  void manyThreadsAtOnceGetTheAnswersOfOne() throws Exception {
    final List<String> texts = new ArrayList<>();
    for (final Result kind : Result.values()) {
      texts.addAll(NineCheck.generate(20_000, kind, 9));
    }
    final List<String> expected = texts.stream().map(text -> NineCheck.explain(text).json()).toList();
    final ExecutorService threads = Executors.newFixedThreadPool(8);
    try {
      final List<Future<Boolean>> answers = new ArrayList<>();
      for (int thread = 0; thread < 16; ++thread) {
        final int offset = thread;
        answers.add(threads.submit(() -> {
          boolean same = true;
          for (int index = 0; index < texts.size(); index += 3) {
            final int at = (index + offset) % texts.size();
            same &= expected.get(at).equals(NineCheck.explain(texts.get(at)).json());
            same &= NineCheck.decide(texts.get(at)).code() == at / 20_000;
          }
          final List<Result> many = NineCheck.decideMany(texts);
          for (int index = 0; index < many.size(); ++index) {
            same &= many.get(index).code() == index / 20_000;
          }
          return same;
        }));
      }
      for (final Future<Boolean> answer : answers) {
        assertTrue(answer.get());
      }
    } finally {
      threads.shutdown();
    }
  }

  @Test
  void theVersionIsTheProjects() {
    assertEquals(System.getProperty("ninecheck.version"), NineCheck.version());
    assertFalse(NineCheck.version().isEmpty());
  }
}
