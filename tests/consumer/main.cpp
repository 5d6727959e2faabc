// A program of a library user's: computes a check digit and validates a
// number with the installed library.
#include <checkdigit/checkdigit.hpp>
#include <cstdio>

int main() {
  const int checkDigit = checkdigit::ComputeCheckDigit("12345678");
  const int result = checkdigit::ValidateNumber("123456788");
  std::printf("check digit %d, result %d\n", checkDigit, result);
  return checkDigit == 8 && result == 0 ? 0 : 1;
}
