// The batch reader against the rule it implements. The first byte chooses
// the record end (LF, or NUL as with -z) and whether lines are kept; the next
// six give two chunk sizes of 1 to 70,000 bytes, used in turn to cut the rest,
// the input. Every answer, and their count, must be what the input split by
// the documented rule gives: a record end ends a line; a CR right before it,
// or at the very end of the input, belongs to the line end; the last line
// counts without a record end. Each line is decided by checkdigit::Decide.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"
#include "reader.hpp"

namespace {

// The lines of `input`, split by the rule, without their ends.
std::vector<std::string_view> SplitByTheRule(std::string_view input,
                                             char recordEnd) {
  std::vector<std::string_view> lines;
  while (!input.empty()) {
    const std::size_t end = input.find(recordEnd);
    std::string_view line = input.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);  // before the record end, or at the very end
    }
    lines.push_back(line);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  return lines;
}

void Check(bool holds) {
  if (!holds) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  constexpr std::size_t kHeader = 7;
  constexpr std::uint32_t kLargestChunk = 70000;
  if (size < kHeader) {
    return 0;
  }
  const char recordEnd = (data[0] & 1U) != 0 ? '\0' : '\n';
  const bool keepLines = (data[0] & 2U) != 0;
  std::array<std::size_t, 2> chunkSizes{};
  for (std::size_t index = 0; index < chunkSizes.size(); ++index) {
    const std::uint8_t* bytes = data + 1 + 3 * index;
    const std::uint32_t seed = bytes[0] | (std::uint32_t{bytes[1]} << 8U) |
                               (std::uint32_t{bytes[2]} << 16U);
    chunkSizes.at(index) = 1 + seed % kLargestChunk;
  }
  const std::string_view input{reinterpret_cast<const char*>(data + kHeader),
                               size - kHeader};
  const std::vector<std::string_view> expected =
      SplitByTheRule(input, recordEnd);

  std::size_t answered = 0;
  const auto answer = [&](const lines::Line& line) {
    Check(answered < expected.size());
    const std::string_view want = expected[answered++];
    const std::string_view trimmed = checkdigit::numtext::TrimSpacesView(want);
    Check(line.result == checkdigit::Decide(want));
    Check(line.trimmedLength == trimmed.size());
    // All of the trimmed line up to ten characters, at least its first ten.
    Check(line.trimmed.substr(0, 10) == trimmed.substr(0, 10));
    Check(trimmed.size() > 10 || line.trimmed == trimmed);
    Check(!keepLines || line.text == want);
    return true;
  };
  lines::LineReader reader{recordEnd, keepLines};
  std::string_view rest = input;
  for (std::size_t turn = 0; !rest.empty(); ++turn) {
    const std::size_t cut = std::min(rest.size(), chunkSizes.at(turn % 2));
    Check(reader.Feed(rest.substr(0, cut), answer));
    rest.remove_prefix(cut);
  }
  Check(reader.Finish(answer));
  Check(answered == expected.size());
  return 0;
}
