// The batch reader against the rule it implements. The first byte chooses
// the record end (LF, or NUL as with -z) and whether lines are kept; the next
// six give two chunk sizes of 1 to 70,000 bytes, used in turn to cut the rest,
// the input. Every answer, and their count, must be what the input split by
// the documented rule gives: a record end ends a line; a CR right before it,
// or at the very end of the input, belongs to the line end; the last line
// counts without a record end. Each line is decided by checkdigit::Decide.
// With LF ends, the input is also a file, counted in byte ranges of the
// first chunk size, as Dask's tasks count it, and whole as a stream: the
// counts must be those of the lines. The reader runs twice on each kernel of
// the library's that the machine has, once to an answer that takes each
// line and once to one that takes their codes; a kernel it lacks is named as
// skipped, once, on standard error.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"
#include "range.hpp"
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

// The counts of `input` as a file, summed over its ranges of `block` bytes,
// and read whole as a stream: the two must agree, and are returned.
std::array<std::uint64_t, 3> CountedAsAFile(std::string_view input,
                                            std::size_t block) {
  static const int file = ::memfd_create("batch_reader_fuzzer", MFD_CLOEXEC);
  Check(file >= 0 && ::ftruncate(file, 0) == 0);
  Check(::pwrite(file, input.data(), input.size(), 0) ==
        static_cast<ssize_t>(input.size()));
  std::array<std::uint64_t, 3> counts{};
  for (std::size_t offset = 0; offset < input.size(); offset += block) {
    const lines::RangeCount range = lines::CountOpenRange(
        file, offset, std::min(block, input.size() - offset), input.size());
    Check(range.error == 0 && !range.resized);
    for (std::size_t code = 0; code < counts.size(); ++code) {
      counts.at(code) += range.counts.at(code);
    }
  }
  Check(::lseek(file, 0, SEEK_SET) == 0);
  const lines::RangeCount whole =
      lines::CountOpenRange(file, 0, 0, std::nullopt);
  Check(whole.error == 0 && whole.counts == counts);
  return counts;
}

// Checks each answer against the expected line's; with `codes`, takes the
// codes of lines a run at a time too.
struct Answer {
  const std::vector<std::string_view>& expected;
  bool keepLines;
  bool codes;
  std::size_t& answered;

  bool operator()(const lines::Line& line) const {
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
  }
  [[nodiscard]] bool TakesCodes() const { return codes; }
  bool Codes(const std::int8_t* run, std::size_t count) const {
    for (std::size_t line = 0; line < count; ++line) {
      Check(answered < expected.size());
      Check(static_cast<checkdigit::Result>(run[line]) ==
            checkdigit::Decide(expected[answered++]));
    }
    return true;
  }
};

// Reads `input` on `kernel`, cut in chunks of the two sizes in turn: every
// answer must be the expected line's, given a line or a code at a time.
void ReadOnKernel(checkdigit::Kernel kernel, std::string_view input,
                  char recordEnd, bool keepLines, bool codes,
                  const std::array<std::size_t, 2>& chunkSizes,
                  const std::vector<std::string_view>& expected) {
  std::size_t answered = 0;
  const Answer answer{expected, keepLines, codes, answered};
  lines::LineReader reader{recordEnd, keepLines, kernel};
  std::string_view rest = input;
  for (std::size_t turn = 0; !rest.empty(); ++turn) {
    const std::size_t cut = std::min(rest.size(), chunkSizes.at(turn % 2));
    Check(reader.Feed(rest.substr(0, cut), answer));
    rest.remove_prefix(cut);
  }
  Check(reader.Finish(answer));
  Check(answered == expected.size());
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

  static const bool reported = [] {
    for (const checkdigit::Kernel kernel : checkdigit::kKernels) {
      if (!checkdigit::HasKernel(kernel)) {
        static_cast<void>(std::fprintf(
            stderr,
            "batch_reader_fuzzer: kernel %s skipped: not on this machine\n",
            checkdigit::NameOf(kernel).data()));
      }
    }
    return true;
  }();
  static_cast<void>(reported);
  for (const checkdigit::Kernel kernel : checkdigit::kKernels) {
    if (checkdigit::HasKernel(kernel)) {
      ReadOnKernel(kernel, input, recordEnd, keepLines, false, chunkSizes,
                   expected);
      ReadOnKernel(kernel, input, recordEnd, keepLines, true, chunkSizes,
                   expected);
    }
  }

  if (recordEnd == '\n') {
    std::array<std::uint64_t, 3> counts{};
    for (const std::string_view line : expected) {
      ++counts.at(static_cast<std::size_t>(checkdigit::Decide(line)));
    }
    Check(CountedAsAFile(input, chunkSizes[0]) == counts);
  }
  return 0;
}
