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
#include <string_view>

#include "checkdigit/checkdigit.hpp"

namespace {

void PrintHex(std::string_view bytes) {
  for (const char character : bytes) {
    std::printf("%02x", static_cast<unsigned char>(character));
  }
}

std::string FromHex(std::string_view hex) {
  std::string bytes;
  for (std::size_t index = 0; index + 1 < hex.size(); index += 2) {
    bytes += static_cast<char>(
        std::stoi(std::string{hex.substr(index, 2)}, nullptr, 16));
  }
  return bytes;
}

}  // namespace

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::string text = FromHex(line);
    const checkdigit::Explanation explanation = checkdigit::Explain(text);
    std::printf("%d ", static_cast<int>(checkdigit::Decide(text)));
    PrintHex(checkdigit::JsonOf(explanation));
    std::printf(" ");
    PrintHex(checkdigit::SentenceOf(explanation));
    const checkdigit::Completion completion = checkdigit::Complete(text);
    if (completion.digit) {
      std::printf(" %d ", static_cast<int>(*completion.digit));
    } else {
      std::printf(" - ");
    }
    PrintHex(checkdigit::SentenceOf(completion));
    std::printf("\n");
  }
}
