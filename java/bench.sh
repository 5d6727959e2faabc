#!/usr/bin/env bash
# The Java library against the C interface called from C, in one run, on the
# same million test numbers: decideMany per number against
# checkdigit_decide_many per number (the goal: at most 1.5x), and
# decide(String) per call against checkdigit_decide per call; and, for what
# no Java code can go below, the time of reading every character of every
# string and nothing else.
#
#   bash java/bench.sh build/java/java
# (the java workflow's folder, which holds the jar and the baseline).
set -euo pipefail
built=$1
# The jar's name carries the version; the sources and javadoc jars end in
# their kind, not in a digit.
jars=("$built"/maven/ninecheck-*[0-9].jar)
jar=${jars[0]}
baseline=$built/checkdigit_java_baseline
here=$(dirname "$0")
c=$("$baseline")
java=$(java -cp "$jar" "$here/bench/Bench.java")
awk -v c="$c" -v java="$java" 'BEGIN {
  split(c, cl, "\n"); split(java, jl, "\n")
  split(cl[1], cm, " "); split(cl[2], co, " "); split(jl[1], jm, " "); split(jl[2], jo, " "); split(jl[3], jr, " ")
  printf "%-46s %9s %8s %7s\n", "a million numbers in a String[]", "Java", "C", "ratio"
  printf "%-46s %6.2f ns %5.2f ns %6.2fx (goal: at most 1.5x)\n", "decideMany / checkdigit_decide_many, a number", jm[2], cm[2], jm[2] / cm[2]
  printf "%-46s %6.2f ns %5.2f ns %6.2fx\n", "decide(String) / checkdigit_decide, a call", jo[2], co[2], jo[2] / co[2]
  printf "%-46s %6.2f ns %5.2f ns %6.2fx\n", "reading every character alone / decide_many", jr[2], cm[2], jr[2] / cm[2]
}'
