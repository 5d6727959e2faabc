#!/usr/bin/env bash
# Users' Maven projects, away from the project, that name the coordinates
# the build installed into the local repository REPO (which Maven fills
# from Maven Central for the rest) as the page's dependencies name them,
# with the property ninecheck.version set to VERSION: one on the library
# (the page's first dependency), one on the constraint with Hibernate
# Validator and the expression language it needs (all of them). Each
# builds, and its JUnit test passes. With SETTINGS, Maven reads that
# settings.xml too, as a user's names the repository that serves a release.
#   maven_user.sh MVN REPO VERSION SCRATCH_FOLDER [SETTINGS]
set -euo pipefail
mvn=$1 repo=$2 version=$3 work=$4
settings=()
if [ $# -gt 4 ]; then settings=(-s "$5"); fi
rm -rf "$work"

# A user's pom: its dependencies (lines of <dependency> elements) and the
# plugins every project here pins.
pom() {
  cat <<XML
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0">
  <modelVersion>4.0.0</modelVersion>
  <groupId>com.example.user</groupId>
  <artifactId>$1</artifactId>
  <version>1.0</version>
  <properties>
    <maven.compiler.release>17</maven.compiler.release>
    <project.build.sourceEncoding>UTF-8</project.build.sourceEncoding>
  </properties>
  <dependencies>
$2
    <dependency>
      <groupId>org.junit.jupiter</groupId>
      <artifactId>junit-jupiter</artifactId>
      <version>6.1.3</version>
      <scope>test</scope>
    </dependency>
  </dependencies>
  <build>
    <plugins>
      <plugin><artifactId>maven-resources-plugin</artifactId><version>3.5.0</version></plugin>
      <plugin><artifactId>maven-compiler-plugin</artifactId><version>3.16.0</version></plugin>
      <plugin><artifactId>maven-surefire-plugin</artifactId><version>3.6.1</version></plugin>
      <plugin><artifactId>maven-jar-plugin</artifactId><version>3.5.1</version></plugin>
    </plugins>
  </build>
</project>
XML
}

# The page's xml block of dependencies, and its first dependency.
page=$(dirname "$(realpath "$0")")/../README.md
# shellcheck disable=SC2016
dependencies=$(awk '/^```xml$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$page")
first=$(printf '%s\n' "$dependencies" | sed -n '1,/<\/dependency>/p')
grep -q "<artifactId>ninecheck</artifactId>" <<<"$first" ||
  { echo "the page's first dependency is not the library" >&2; exit 1; }

mkdir -p "$work/core/src/test/java/user"
pom core "$first" >"$work/core/pom.xml"
cat >"$work/core/src/test/java/user/UserTest.java" <<'JAVA'
package user;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import org.example.ninecheck.InvalidChecksumException;
import org.example.ninecheck.NineCheck;
import org.example.ninecheck.Result;
import org.junit.jupiter.api.Test;

class UserTest {
  @Test
  void decidesAndExplains() {
    assertEquals(Result.VALID, NineCheck.decide(" 123456788 "));
    assertEquals("The check digit is 9 and 8 was expected.",
        assertThrows(InvalidChecksumException.class, () -> NineCheck.validate("123456789")).getMessage());
  }
}
JAVA

mkdir -p "$work/validation/src/test/java/user"
pom validation "$dependencies" >"$work/validation/pom.xml"
cat >"$work/validation/src/test/java/user/MemberTest.java" <<'JAVA'
package user;

import static org.junit.jupiter.api.Assertions.assertEquals;

import jakarta.validation.ConstraintViolation;
import jakarta.validation.Validation;
import jakarta.validation.ValidatorFactory;
import java.util.List;
import java.util.stream.Collectors;
import org.example.ninecheck.validation.ValidNumber;
import org.junit.jupiter.api.Test;

class MemberTest {
  record Member(@ValidNumber String number) {}

  @Test
  void aMemberWithAWrongCheckDigitIsToldWhy() {
    try (ValidatorFactory factory = Validation.buildDefaultValidatorFactory()) {
      final List<String> told = factory.getValidator().validate(new Member("123456789")).stream()
          .map(violation -> violation.getPropertyPath() + ": " + violation.getMessage())
          .collect(Collectors.toList());
      assertEquals(List.of("number: The check digit is 9 and 8 was expected."), told);
      assertEquals(List.of(), List.copyOf(factory.getValidator().validate(new Member("123456788"))));
    }
  }
}
JAVA

for project in core validation; do
  "$mvn" -B -q "${settings[@]}" -f "$work/$project/pom.xml" "-Dmaven.repo.local=$repo" "-Dninecheck.version=$version" verify
done
echo "maven user: the library and the constraint by their coordinates"
