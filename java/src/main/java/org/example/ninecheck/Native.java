package org.example.ninecheck;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Locale;

/**
 * The calls of the library's C interface, in the native library {@code ninecheck}: loaded on first
 * use from {@code java.library.path} when it is there, and else from the copy the jar carries for
 * this platform, under {@code org/example/ninecheck/native/OS-ARCH/}. Every call is one crossing
 * and keeps no state, so any thread may make any of them.
 */
final class Native {
  static {
    load();
  }

  private Native() {}

  static native int decide(byte[] text, int length);

  static native void decideOffsets(byte[] data, int[] offsets, int count, byte[] codes, int first);

  static native void validate(byte[] text, int length, byte[] into);

  static native int complete(byte[] head, int length, byte[] into);

  static native int generateLines(int kind, long seed, long first, int count, byte[] into);

  static native String version();

  /** The platform's folder in the jar, as the build names it: linux-x86_64, linux-aarch64, ... */
  static String platform() {
    return platform(System.getProperty("os.name"), System.getProperty("os.arch"));
  }

  /** The platform's folder of a system of these {@code os.name} and {@code os.arch}. */
  static String platform(String osName, String osArch) {
    final String os = osName.toLowerCase(Locale.ROOT);
    final String arch = osArch.toLowerCase(Locale.ROOT);
    final String system =
        os.startsWith("windows")
            ? "windows"
            : os.startsWith("mac") ? "macos" : os.replace(' ', '_');
    final String machine =
        switch (arch) {
          case "amd64", "x86_64" -> "x86_64";
          case "arm64", "aarch64" -> "aarch64";
          default -> arch;
        };
    return system + "-" + machine;
  }

  private static void load() {
    final UnsatisfiedLinkError fromPath;
    try {
      System.loadLibrary("ninecheck");
      return;
    } catch (UnsatisfiedLinkError error) {
      fromPath = error;
    }
    final String name = System.mapLibraryName("ninecheck");
    final String resource = "/org/example/ninecheck/native/" + platform() + "/" + name;
    final InputStream library = Native.class.getResourceAsStream(resource);
    if (library == null) {
      throw refused(
          resource + " is not in the jar; build the native library for it (see the README)",
          fromPath);
    }
    // A file of its own, which the JVM may map, removed when it exits.
    final Path copy;
    try (library) {
      final Path folder = Files.createTempDirectory("ninecheck-");
      // Removed in the reverse order of these calls: the file, then its folder.
      folder.toFile().deleteOnExit();
      copy = folder.resolve(name);
      copy.toFile().deleteOnExit();
      Files.copy(library, copy, StandardCopyOption.REPLACE_EXISTING);
    } catch (IOException error) {
      throw refused("the jar's " + resource + " could not be copied out (" + error + ")", fromPath);
    }
    try {
      System.load(copy.toString());
    } catch (UnsatisfiedLinkError error) {
      throw refused(
          "the jar's " + resource + " would not load (" + error.getMessage() + ")", fromPath);
    }
  }

  private static UnsatisfiedLinkError refused(String why, UnsatisfiedLinkError fromPath) {
    final UnsatisfiedLinkError error =
        new UnsatisfiedLinkError(
            "ninecheck: no native library for "
                + platform()
                + ": it is not in java.library.path ("
                + System.getProperty("java.library.path")
                + "), and "
                + why);
    error.addSuppressed(fromPath);
    return error;
  }
}
