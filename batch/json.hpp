// The JSON object that --json prints for a line. Its strings are written by
// the library's `checkdigit::numtext::AppendJsonString`.
#ifndef CHECKDIGIT_BATCH_JSON_HPP
#define CHECKDIGIT_BATCH_JSON_HPP

#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

// Appends the object for `line`, the `lineNumber`th line of the input `file`
// ("-" for standard input) without its line end; the object has none either:
//   {"file":..,"line":..,"input":..,"result":"valid"|"invalid"|"malformed",
//    "code":0|1|2, ...,"sentence":..}
// that is, the file, the line and the input, followed by the members of
// `checkdigit::JsonOf` the line: "expected" for a well-formed number; for a
// malformed line "reason", with "length" or "position"; and the sentence.
void AppendJsonLine(std::string& json, std::string_view file,
                    std::uint64_t lineNumber, std::string_view line);

}  // namespace batch

#endif  // CHECKDIGIT_BATCH_JSON_HPP
