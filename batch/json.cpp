/*
 * Builds the --json object for a line by appending straight into the caller's string: file, line
 * number and input text first, then the members of the library's explanation, whose closing brace
 * ends the whole object.
 */
#include "json.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checkdigit/checkdigit.hpp"

namespace batch {

void AppendJsonLine(std::string& json, std::string_view file,
                    std::uint64_t lineNumber, std::string_view line) {
  json += "{\"file\":";
  checkdigit::numtext::AppendJsonString(json, file);
  json += ",\"line\":";
  json += std::to_string(lineNumber);
  json += ",\"input\":";
  checkdigit::numtext::AppendJsonString(json, line);
  // The library's object, its opening brace taken by this one.
  json += ',';
  json += checkdigit::JsonOf(checkdigit::Explain(line)).view().substr(1);
}

}  // namespace batch
