// Answers texts as the library does, for a model of the rule written apart
// from it to be held against: a text a line on standard input, in
// hexadecimal, and for each a line of
//   CODE EXPLANATION SENTENCE DIGIT COMPLETION
// CODE is `Decide`'s answer for the text as the program's argument,
// EXPLANATION the JSON object of its explanation and SENTENCE its sentence,
// DIGIT the digit that completes the text as a head, or "-" for none, and
// COMPLETION the sentence of that; the texts in hexadecimal.
#include <cstdio>
#include <iostream>
#include <string>

#include "checkdigit/checkdigit.hpp"
#include "hex.hpp"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string text = testkit::BytesOfHex(line);
    const checkdigit::Explanation explanation = checkdigit::Explain(text);
    std::printf("%d ", static_cast<int>(checkdigit::Decide(text)));
    testkit::PrintHex(checkdigit::JsonOf(explanation));
    std::printf(" ");
    testkit::PrintHex(checkdigit::SentenceOf(explanation));
    const checkdigit::Completion completion = checkdigit::Complete(text);
    if (completion.digit) {
      std::printf(" %d ", static_cast<int>(*completion.digit));
    } else {
      std::printf(" - ");
    }
    testkit::PrintHex(checkdigit::SentenceOf(completion));
    std::printf("\n");
  }
}
