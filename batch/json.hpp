// The JSON object that --json prints for a line.
#ifndef CHECKDIGIT_BATCH_JSON_HPP
#define CHECKDIGIT_BATCH_JSON_HPP

#include <cstdint>
#include <string>
#include <string_view>

namespace batch {

// Appends `bytes` as a JSON string, quotes included, that gives the bytes
// back: '"', '\' and the control characters are escaped, valid UTF-8 is
// copied as it is, and each byte that is not part of valid UTF-8 is written
// as the escape of the lone surrogate U+DC00 plus the byte (0x80 to 0xFF
// become \udc80 to \udcff), which no valid UTF-8 text holds. Decoding the
// string and encoding it as UTF-8 with such surrogates turned back into
// their bytes (Python's "surrogateescape") restores the input exactly.
void AppendJsonString(std::string& json, std::string_view bytes);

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
