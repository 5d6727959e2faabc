/** Check digits of nine-digit numbers: see {@link org.example.ninecheck.NineCheck}. */
module org.example.ninecheck {
  exports org.example.ninecheck;
}
