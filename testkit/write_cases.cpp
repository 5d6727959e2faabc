// Writes the shared case table for the bindings' suites, so that they run
// the very cases the program's tests run. One case a line:
//   number HEX CODE EXPLANATION SENTENCE
//   head HEX DIGIT
// HEX is the argument's bytes in hexadecimal, CODE the program's answer,
// EXPLANATION the library's explanation as the JSON object that
// `checkdigit-batch --json` gives (without the file, line and input),
// SENTENCE the library's sentence of it in hexadecimal, and DIGIT the digit
// that completes the head, or "-" for none.
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "cases.hpp"
#include "checkdigit/checkdigit.hpp"

namespace {

void PrintHex(std::string_view bytes) {
  for (const char character : bytes) {
    std::printf("%02x", static_cast<unsigned char>(character));
  }
}

void PrintExplanation(const checkdigit::Explanation& explanation) {
  const auto name = [](auto value) {
    return static_cast<int>(checkdigit::NameOf(value).size());
  };
  std::printf(R"({"result":"%.*s","code":%d)", name(explanation.result),
              checkdigit::NameOf(explanation.result).data(),
              static_cast<int>(explanation.result));
  if (explanation.result != checkdigit::Result::Malformed) {
    const char* separator = "";
    std::printf(R"(,"expected":[)");
    for (const std::int32_t digit : explanation.expected) {
      std::printf("%s%d", separator, static_cast<int>(digit));
      separator = ",";
    }
    std::printf("]");
  } else {
    std::printf(R"(,"reason":"%.*s")", name(explanation.reason),
                checkdigit::NameOf(explanation.reason).data());
    if (explanation.reason == checkdigit::Reason::Length) {
      std::printf(R"(,"length":%zu)", explanation.length);
    } else if (explanation.reason == checkdigit::Reason::NotIntegerText) {
      std::printf(R"(,"position":%d)", explanation.position);
    }
  }
  std::printf("}");
}

}  // namespace

int main() {
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    std::printf("number ");
    PrintHex(argument);
    std::printf(" %d ", static_cast<int>(result));
    const checkdigit::Explanation explanation = checkdigit::Explain(argument);
    PrintExplanation(explanation);
    std::printf(" ");
    PrintHex(checkdigit::SentenceOf(explanation, argument));
    std::printf("\n");
  }
  for (const auto& [head, digit] : testkit::kHeadCases) {
    std::printf("head ");
    PrintHex(head);
    if (digit) {
      std::printf(" %d\n", static_cast<int>(*digit));
    } else {
      std::printf(" -\n");
    }
  }
}
