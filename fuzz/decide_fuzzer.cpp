// The driver's decision over arbitrary arguments. The first byte gives the
// argument count (0 to 3); the rest, split at NUL bytes, gives the arguments,
// which can hold no NUL. For one argument the result is what
// `checkdigit::Decide` says, and 3 otherwise; nine decimal digits are judged as
// the closed form says; spaces around an argument never change its result.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "cli.hpp"
#include "closed_form.hpp"

namespace {

std::int32_t Decide(const std::vector<std::string>& arguments) {
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  return cli::DecideResult(pointers);
}

bool IsNineDecimalDigits(std::string_view text) {
  return text.size() == 9 &&
         text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::size_t count = data[0] % 4;
  const std::string_view rest{reinterpret_cast<const char*>(data + 1),
                              size - 1};
  std::vector<std::string> arguments;
  std::size_t start = 0;
  for (std::size_t index = 0; index < count; ++index) {
    const std::string_view left =
        start < rest.size() ? rest.substr(start) : std::string_view{};
    const std::string_view argument = left.substr(0, left.find('\0'));
    arguments.emplace_back(argument);
    start += argument.size() + 1;
  }

  const std::int32_t result = Decide(arguments);
  if (count != 1) {
    if (result != cli::ResultBadArgumentCount) {
      std::abort();
    }
    return 0;
  }
  const std::string& argument = arguments.front();
  // The program answers one argument as the library decides it.
  if (result != static_cast<std::int32_t>(checkdigit::Decide(argument))) {
    std::abort();
  }
  if (IsNineDecimalDigits(argument) &&
      result != static_cast<std::int32_t>(testkit::ClosedFormAccepts(argument)
                                              ? checkdigit::Result::Valid
                                              : checkdigit::Result::Invalid)) {
    std::abort();
  }
  if (Decide({"  " + argument + " "}) != result) {
    std::abort();
  }
  return 0;
}
