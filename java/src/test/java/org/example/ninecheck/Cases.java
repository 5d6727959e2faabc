package org.example.ninecheck;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.HexFormat;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.nio.ByteBuffer;
import org.junit.jupiter.api.Assumptions;

/**
 * The shared case table, as the program that CHECKDIGIT_CASES names writes it. Away from the
 * project's tree, as a dependency's tests run, there is no such program: the table is empty, and
 * the tests that read it are skipped by {@link #require}.
 */
final class Cases {
  /** A text, its code, the library's JSON object and sentence of it. */
  record Number(byte[] bytes, int code, String json, String sentence) {}

  /** A head, the digit that completes it (-1 for none) and the sentence of that. */
  record Head(byte[] bytes, int digit, String sentence) {}

  static final List<Number> NUMBERS = new ArrayList<>();
  static final List<Head> HEADS = new ArrayList<>();
  /** The first test numbers of each kind and seed, by "kind seed". */
  static final Map<String, List<String>> GENERATED = new LinkedHashMap<>();

  private static final HexFormat HEX = HexFormat.of();

  /** Whether CHECKDIGIT_CASES names the table's program. */
  static final boolean AVAILABLE;

  static {
    final String path = System.getenv("CHECKDIGIT_CASES");
    AVAILABLE = path != null && !path.isEmpty();
    for (final String line : AVAILABLE ? read(path).split("\n") : new String[0]) {
      final String[] fields = line.split(" ", -1);
      switch (fields[0]) {
        case "number" -> NUMBERS.add(new Number(HEX.parseHex(fields[1]), Integer.parseInt(fields[2]),
            ascii(fields[3]), ascii(fields[4])));
        case "head" -> HEADS.add(new Head(HEX.parseHex(fields[1]),
            fields[2].equals("-") ? -1 : Integer.parseInt(fields[2]), ascii(fields[3])));
        case "generated" -> {
          final List<String> made = GENERATED.computeIfAbsent(fields[1] + " " + fields[2], key -> new ArrayList<>());
          if (Integer.parseInt(fields[3]) != made.size()) {
            throw new IllegalStateException("the table skips to " + line);
          }
          made.add(ascii(fields[4]));
        }
        default -> {}
      }
    }
  }

  /** Skips the calling test where there is no table. */
  static void require() {
    Assumptions.assumeTrue(AVAILABLE,
        "CHECKDIGIT_CASES is not set: it names the project's program that writes the shared case table");
  }

  private static String read(String path) {
    try {
      final Process process = new ProcessBuilder(path).redirectErrorStream(false).start();
      final String table;
      try (InputStream output = process.getInputStream()) {
        table = new String(output.readAllBytes(), StandardCharsets.ISO_8859_1);
      }
      if (process.waitFor() != 0) {
        throw new IllegalStateException(path + " failed");
      }
      return table;
    } catch (IOException | InterruptedException error) {
      throw new IllegalStateException(error);
    }
  }

  private Cases() {}

  private static String ascii(String hex) {
    return new String(HEX.parseHex(hex), StandardCharsets.ISO_8859_1);
  }

  /** The string that bytes are as UTF-8, or null when they are none. */
  static String utf8(byte[] bytes) {
    try {
      return StandardCharsets.UTF_8.newDecoder()
          .onMalformedInput(CodingErrorAction.REPORT)
          .onUnmappableCharacter(CodingErrorAction.REPORT)
          .decode(ByteBuffer.wrap(bytes))
          .toString();
    } catch (CharacterCodingException error) {
      return null;
    }
  }
}
