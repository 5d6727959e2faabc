// Writes the shared case table for the bindings' suites, so that they run
// the very cases the program's tests run. One case a line:
//   number HEX CODE EXPLANATION SENTENCE
//   head HEX DIGIT SENTENCE
//   generated KIND SEED INDEX HEX
// HEX is the argument's bytes in hexadecimal, CODE the program's answer,
// EXPLANATION the library's explanation as its JSON object (what every
// surface gives, the sentence its last member) in hexadecimal, SENTENCE the
// library's sentence of it in hexadecimal, and DIGIT the digit
// that completes the head, or "-" for none, with the sentence of that. The
// generated lines are the first thousand test numbers of seed 1 of each kind,
// KIND its name and HEX the number's bytes: every surface must make exactly
// these.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "cases.hpp"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "hex.hpp"

int main() {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    std::printf("number ");
    testkit::PrintHex(argument);
    std::printf(" %d ", static_cast<int>(result));
    const checkdigit::Explanation explanation = checkdigit::Explain(argument);
    testkit::PrintHex(checkdigit::JsonOf(explanation));
    std::printf(" ");
    testkit::PrintHex(checkdigit::SentenceOf(explanation));
    std::printf("\n");
  }
  for (const auto& [head, digit, sentence] : testkit::kHeadCases) {
    std::printf("head ");
    testkit::PrintHex(head);
    if (digit) {
      std::printf(" %d ", static_cast<int>(*digit));
    } else {
      std::printf(" - ");
    }
    testkit::PrintHex(checkdigit::SentenceOf(checkdigit::Complete(head)));
    std::printf("\n");
  }
  constexpr std::uint64_t kSeed = 1;
  constexpr std::uint64_t kCount = 1000;
  for (const checkdigit::Result kind :
       {checkdigit::Result::Valid, checkdigit::Result::Invalid,
        checkdigit::Result::Malformed}) {
    const std::string_view name = checkdigit::NameOf(kind);
    for (std::uint64_t index = 0; index < kCount; ++index) {
      std::printf("generated %.*s %llu %llu ", static_cast<int>(name.size()),
                  name.data(), static_cast<unsigned long long>(kSeed),
                  static_cast<unsigned long long>(index));
      testkit::PrintHex(checkdigit::Generate(kind, kSeed, index));
      std::printf("\n");
    }
  }
}
