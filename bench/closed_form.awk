# The rule as a user would write it in awk: the closed form for nine
# decimal digits, with each position's terms worked out once, printing the
# same codes as checkdigit-batch for every line.
BEGIN {
  ORS = "\r\n"
  for (i = 1; i <= 8; i++)
    for (d = 0; d <= 9; d++) {
      v = ((d + 9 - i) % 10) * 2 ^ (9 - i)
      term[i, d] = v == 0 ? 0 : 1 + (v - 1) % 9
    }
}
{
  n = $0
  sub(/\r$/, "", n)
  if (n ~ /^ | $/) gsub(/^ +| +$/, "", n)
  if (length(n) != 9 || n !~ /^[0-9]+$/) { print 2; next }
  total = 0
  for (i = 1; i <= 8; i++) total += term[i, substr(n, i, 1)]
  c = (10 - total % 10) % 10
  d = substr(n, 9, 1) + 0
  block = n >= "900000005" && n <= "905180008"
  print (d == c || (block && d == (c + 1) % 10)) ? 0 : 1
}
