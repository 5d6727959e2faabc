#!/usr/bin/env bash
# The jar as a user takes it, from a fresh folder with no native library
# installed: a program on the class path, the same program as a module, and
# the README's examples, each line's output against its comment.
#
# With CHECKDIGIT_JAVA_AGENT (a -javaagent option: the coverage build's
# JaCoCo), every program runs under that agent.
#
#   consumer.sh NINECHECK_JAR SCRATCH_FOLDER
set -euo pipefail
run_java() {
  java ${CHECKDIGIT_JAVA_AGENT:+"$CHECKDIGIT_JAVA_AGENT"} "$@"
}
jar=$(realpath "$1")
readme=$(realpath "$(dirname "$0")/../README.md")
rm -rf "$2"
mkdir -p "$2/app/src/example"
cd "$2"

cat >app/src/example/Main.java <<'JAVA'
package example;

import org.example.ninecheck.NineCheck;

public class Main {
  public static void main(String[] args) {
    System.out.println(NineCheck.decide(args[0]) + " " + NineCheck.explain(args[0]).sentence());
  }
}
JAVA
expected='INVALID The check digit is 9 and 8 was expected.'

# On the class path.
javac -d app/classes -cp "$jar" app/src/example/Main.java
printed=$(run_java -cp "$jar:app/classes" example.Main 123456789)
[[ $printed == "$expected" ]] || { echo "on the class path: $printed" >&2; exit 1; }

# A path the processor lacks, which the library passes over in silence in
# the JVM as in every host.
cat >app/src/example/Many.java <<'JAVA'
package example;

import java.util.List;
import org.example.ninecheck.NineCheck;

public class Many {
  public static void main(String[] args) {
    System.out.println(NineCheck.decideMany(List.of(args)));
  }
}
JAVA
javac -d app/classes -cp "$jar" app/src/example/Many.java
printed=$(CHECKDIGIT_KERNEL=nonsense run_java -cp "$jar:app/classes" example.Many 123456788 123456789 2>&1)
[[ $printed == "[VALID, INVALID]" ]] || { echo "with CHECKDIGIT_KERNEL=nonsense: $printed" >&2; exit 1; }

# As a module that requires the library's.
cat >app/src/module-info.java <<'JAVA'
module example {
  requires org.example.ninecheck;
}
JAVA
javac -d app/modules --module-path "$jar" app/src/module-info.java app/src/example/Main.java
printed=$(run_java --module-path "$jar:app/modules" --module example/example.Main 123456789)
[[ $printed == "$expected" ]] || { echo "as a module: $printed" >&2; exit 1; }

# A jar without the native library, where java.library.path has none
# either: the first call says what it tried.
mkdir bare
(cd bare && jar xf "$jar" && rm -r org/example/ninecheck/native && jar cf ../bare.jar .)
if printed=$(run_java -cp "bare.jar:app/classes" example.Main 123456789 2>&1); then
  echo "a jar without its native library answered: $printed" >&2
  exit 1
fi
grep -q 'UnsatisfiedLinkError: ninecheck: no native library for [a-z]*-[a-z0-9_]*: it is not in java.library.path (.*), and /org/example/ninecheck/native/.* is not in the jar' <<<"$printed" ||
  { echo "the refusal does not say what was tried: $printed" >&2; exit 1; }

# The native library installed where java.library.path looks, as a
# system's package puts it: it is taken from there, not from the jar.
mkdir installed
(cd installed && jar xf "$jar" org/example/ninecheck/native)
printed=$(run_java "-Djava.library.path=$(dirname installed/org/example/ninecheck/native/*/libninecheck.so)" \
  -cp "bare.jar:app/classes" example.Main 123456789)
[[ $printed == "$expected" ]] || { echo "from java.library.path: $printed" >&2; exit 1; }

# Where the jar's library cannot be copied out (no folder for temporary
# files), and where what the jar carries is no library: each is said.
refusal() {
  if printed=$(run_java "$@" example.Main 123456789 2>&1); then
    echo "answered: $printed" >&2
    exit 1
  fi
  printf '%s\n' "$printed"
}
grep -q "UnsatisfiedLinkError: ninecheck: .* could not be copied out (java.nio.file.NoSuchFileException" \
  <<<"$(refusal -Djava.io.tmpdir=/nonexistent -cp "$jar:app/classes")" ||
  { echo "no folder for temporary files: not said" >&2; exit 1; }
mkdir broken
(cd broken && jar xf "$jar" && printf 'no library' >org/example/ninecheck/native/*/libninecheck.so && jar cf ../broken.jar .)
grep -q "UnsatisfiedLinkError: ninecheck: .* would not load (" <<<"$(refusal -cp "broken.jar:app/classes")" ||
  { echo "a jar whose library is broken: not said" >&2; exit 1; }

# The README's example program, run as a source file: each line it prints
# must be the comment of the line that printed it.
mkdir readme
awk '/^```java$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$readme" >readme/Example.java
grep -o '// .*$' readme/Example.java | sed 's|^// ||' >readme/expected.txt
[[ -s readme/expected.txt ]] || { echo "the README has no example with its output" >&2; exit 1; }
run_java -cp "$jar" readme/Example.java >readme/printed.txt
diff -u readme/expected.txt readme/printed.txt
echo "consumer: class path, module, a jar without its library, the library installed, refusals, and the README examples as written"
