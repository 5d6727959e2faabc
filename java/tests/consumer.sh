#!/usr/bin/env bash
# The jar as a user takes it, from a fresh folder with no native library
# installed: a program on the class path, the same program as a module, and
# the README's examples, each line's output against its comment.
#
#   consumer.sh NINECHECK_JAR SCRATCH_FOLDER
set -euo pipefail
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
printed=$(java -cp "$jar:app/classes" example.Main 123456789)
[[ $printed == "$expected" ]] || { echo "on the class path: $printed" >&2; exit 1; }

# As a module that requires the library's.
cat >app/src/module-info.java <<'JAVA'
module example {
  requires org.example.ninecheck;
}
JAVA
javac -d app/modules --module-path "$jar" app/src/module-info.java app/src/example/Main.java
printed=$(java --module-path "$jar:app/modules" --module example/example.Main 123456789)
[[ $printed == "$expected" ]] || { echo "as a module: $printed" >&2; exit 1; }

# A jar without the native library, where java.library.path has none
# either: the first call says what it tried.
mkdir bare
(cd bare && jar xf "$jar" && rm -r org/example/ninecheck/native && jar cf ../bare.jar .)
if printed=$(java -cp "bare.jar:app/classes" example.Main 123456789 2>&1); then
  echo "a jar without its native library answered: $printed" >&2
  exit 1
fi
grep -q 'UnsatisfiedLinkError: ninecheck: no native library for [a-z]*-[a-z0-9_]*: it is not in java.library.path (.*), and /org/example/ninecheck/native/.* is not in the jar' <<<"$printed" ||
  { echo "the refusal does not say what was tried: $printed" >&2; exit 1; }

# The README's example program, run as a source file: each line it prints
# must be the comment of the line that printed it.
mkdir readme
awk '/^```java$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$readme" >readme/Example.java
grep -o '// .*$' readme/Example.java | sed 's|^// ||' >readme/expected.txt
[[ -s readme/expected.txt ]] || { echo "the README has no example with its output" >&2; exit 1; }
java -cp "$jar" readme/Example.java >readme/printed.txt
diff -u readme/expected.txt readme/printed.txt
echo "consumer: class path, module, a jar without its library, and the README examples as written"
