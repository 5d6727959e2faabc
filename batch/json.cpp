#include "json.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checkdigit/checkdigit.hpp"

namespace batch {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

void AppendUnicodeEscape(std::string& json, unsigned codePoint) {
  json += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    json += kHexDigits[(codePoint >> static_cast<unsigned>(shift)) & 0xFU];
  }
}

// The length of the valid UTF-8 sequence at the start of `bytes`, or 0 when
// it does not start with one (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto byte = [&bytes](std::size_t index) {
    return static_cast<unsigned char>(bytes[index]);
  };
  const unsigned first = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80;  // the bounds of the second byte
  unsigned high = 0xBF;
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    low = first == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
    high = first == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    low = first == 0xF0 ? 0x90 : 0x80;   // no overlong forms
    high = first == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) {
    return 0;
  }
  for (std::size_t index = 2; index < length; ++index) {
    if (byte(index) < 0x80 || byte(index) > 0xBF) {
      return 0;
    }
  }
  return length;
}

}  // namespace

void AppendJsonString(std::string& json, std::string_view bytes) {
  constexpr unsigned kEscapedByteBase = 0xDC00;
  json += '"';
  while (!bytes.empty()) {
    const char character = bytes.front();
    const auto code = static_cast<unsigned char>(character);
    std::size_t taken = 1;
    if (character == '"' || character == '\\') {
      json += '\\';
      json += character;
    } else if (code < 0x20) {
      AppendUnicodeEscape(json, code);
    } else if (code < 0x80) {
      json += character;
    } else if (const std::size_t length = Utf8SequenceLength(bytes);
               length != 0) {
      json.append(bytes.substr(0, length));
      taken = length;
    } else {
      AppendUnicodeEscape(json, kEscapedByteBase + code);
    }
    bytes.remove_prefix(taken);
  }
  json += '"';
}

void AppendJsonLine(std::string& json, std::string_view file,
                    std::uint64_t lineNumber, std::string_view line) {
  json += "{\"file\":";
  AppendJsonString(json, file);
  json += ",\"line\":";
  json += std::to_string(lineNumber);
  json += ",\"input\":";
  AppendJsonString(json, line);
  // The library's object, its opening brace taken by this one.
  json += ',';
  json += checkdigit::JsonOf(checkdigit::Explain(line), line).view().substr(1);
}

}  // namespace batch
