// The many-at-once routines against the one-at-a-time ones, on every kernel
// the machine has; a kernel it lacks is skipped by name. Over the whole domain
// in the exhaustive suite; here, at the edges where a kernel changes what it
// does: where a run of plain lines ends, where a vector block ends, at
// every capacity, and across the reader's chunks.
#include "checkdigit/many.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cases.hpp"
#include "checkdigit/checkdigit.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/numtext.hpp"
#include "kernels.hpp"
#include "reader.hpp"

namespace {

using checkdigit::Result;

using testkit::OnEachKernel;

// Lines of every kind that meets the plain-line test: plain valid and
// invalid numbers, numbers of the shifted block, and lines that are almost
// plain (a CR, a space, a sign, one digit more or less, another byte in
// place of a digit or of the record end).
std::vector<std::string> MixedLines(std::size_t count, char recordEnd,
                                    unsigned seed) {
  std::mt19937 random{seed};
  const auto digits = [&random](std::size_t length) {
    std::string text;
    for (std::size_t index = 0; index < length; ++index) {
      text += static_cast<char>('0' + random() % 10);
    }
    return text;
  };
  std::vector<std::string> lines;
  for (std::size_t index = 0; index < count; ++index) {
    std::string line;
    switch (random() % 12) {
      case 0:
        line = " ";
        line += digits(9);
        break;
      case 1:
        line = digits(9) + "\r";
        break;
      case 2:
        line = digits(random() % 2 == 0 ? 8 : 10);
        break;
      case 3: {
        line = digits(9);
        line[random() % 9] = "+-x/:a\n\0"[random() % 8];
        break;
      }
      case 4:
        line = "90";  // the shifted block and around it
        line += digits(7);
        break;
      default:
        line = digits(9);
        // A valid one, half the time.
        if (random() % 2 == 0) {
          line.back() = static_cast<char>(
              '0' + checkdigit::ComputeCheckDigit(line.substr(0, 8)));
        }
        break;
    }
    lines.push_back(line + recordEnd);
  }
  return lines;
}

TEST_P(OnEachKernel, DecidesEachRunOfPlainLinesUpToTheFirstOtherLine) {
  for (const char recordEnd : {'\n', '\0'}) {
    const std::vector<std::string> lines = MixedLines(400, recordEnd, 7);
    std::string stream;
    std::vector<std::size_t> starts;
    for (const std::string& line : lines) {
      starts.push_back(stream.size());
      stream += line;
    }
    for (std::size_t first = 0; first < lines.size(); ++first) {
      // The run from this line, by the one-at-a-time rule.
      std::vector<std::int8_t> expected;
      for (std::size_t line = first; line < lines.size(); ++line) {
        const std::string_view text{lines[line]};
        if (text.size() != 10 || text.back() != recordEnd ||
            !checkdigit::IsNineDigits(text.substr(0, 9))) {
          break;
        }
        expected.push_back(
            static_cast<std::int8_t>(checkdigit::Decide(text.substr(0, 9))));
      }
      for (const std::size_t capacity :
           std::array<std::size_t, 9>{1, 3, 4, 5, 7, 8, 9, 17, 1000}) {
        std::vector<std::int8_t> codes(capacity, -1);
        const std::size_t count = checkdigit::DecidePlainLines(
            std::string_view{stream}.substr(starts[first]), recordEnd,
            codes.data(), capacity, GetParam());
        const std::size_t want = std::min(capacity, expected.size());
        ASSERT_EQ(count, want) << "line " << first << ", capacity " << capacity;
        codes.resize(count);
        EXPECT_EQ(codes,
                  std::vector<std::int8_t>(
                      expected.begin(),
                      expected.begin() + static_cast<std::ptrdiff_t>(want)))
            << "line " << first << ", capacity " << capacity;
      }
    }
  }
}

// A line that is not whole in the bytes is not decided: the bytes end at
// every place in a run of plain lines.
TEST_P(OnEachKernel, DecidesOnlyTheLinesWholeInTheBytes) {
  std::string stream;
  for (int line = 0; line < 20; ++line) {
    stream += "123456788\n90518000" + std::to_string(line % 10) + "\n";
  }
  std::array<std::int8_t, 64> codes{};
  for (std::size_t size = 0; size <= stream.size(); ++size) {
    const std::size_t count = checkdigit::DecidePlainLines(
        std::string_view{stream}.substr(0, size), '\n', codes.data(),
        codes.size(), GetParam());
    ASSERT_EQ(count, size / 10) << size << " bytes";
    for (std::size_t line = 0; line < count; ++line) {
      EXPECT_EQ(codes.at(line),
                static_cast<std::int8_t>(checkdigit::Decide(
                    std::string_view{stream}.substr(line * 10, 9))))
          << "line " << line;
    }
  }
}

// Lines of every kind a reader meets, with their record ends: those of
// `MixedLines`, numbers padded with spaces on either side and ended by CR LF,
// nine characters that are no nine digits, lines of nothing, of spaces, of
// a CR, and lines of every length up to 150 bytes, longer than a vector
// block, of digits, spaces, signs and other bytes.
std::vector<std::string> LinesOfEveryKind(std::size_t count, char recordEnd,
                                          unsigned seed) {
  std::mt19937 random{seed};
  const std::vector<std::string> mixed = MixedLines(count, recordEnd, seed);
  const auto spaces = [&random](std::size_t most) {
    return std::string(random() % (most + 1), ' ');
  };
  std::vector<std::string> lines;
  for (std::size_t index = 0; index < count; ++index) {
    std::string line;
    const std::string& number = mixed[index];
    switch (random() % 8) {
      case 0:
      case 1:
        lines.push_back(number);
        continue;
      case 2:
        line = spaces(70) + number.substr(0, 9) + spaces(70);
        break;
      case 3: {
        static constexpr std::array<std::string_view, 10> kOdd{
            "+12345678",  "-12345678", "$7FFFFFF",  "0x7fffffa",  "%10101010",
            "\t12345678", "12345 678", "9051800 0", "1234\r5678", "&1777777"};
        line = spaces(3) + std::string{kOdd.at(random() % kOdd.size())} +
               spaces(3);
        break;
      }
      case 4: {
        static constexpr std::array<std::string_view, 5> kEmpty{"", " ", "\r",
                                                                "   ", " \r"};
        line = kEmpty.at(random() % kEmpty.size());
        break;
      }
      default: {
        static constexpr std::string_view kBytes = "0123456789  +-$x\r\t";
        const std::size_t length = random() % 151;
        for (std::size_t byte = 0; byte < length; ++byte) {
          line += kBytes[random() % kBytes.size()];
        }
        break;
      }
    }
    if (random() % 3 == 0) {
      line += '\r';
    }
    lines.push_back(line + recordEnd);
  }
  return lines;
}

// The code of each line of `stream` by the one-at-a-time rule: up to the
// record end, without one CR right before it, decided as the checkdigit
// program decides its argument; and where each line starts. The last line
// need not have its record end.
struct Expected {
  std::vector<std::int8_t> codes;
  std::vector<std::size_t> starts;
};
Expected LinesByTheRule(std::string_view stream, char recordEnd) {
  Expected expected;
  std::size_t start = 0;
  while (start < stream.size()) {
    const std::size_t end =
        std::min(stream.find(recordEnd, start), stream.size());
    std::string_view text = stream.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    expected.codes.push_back(
        static_cast<std::int8_t>(checkdigit::Decide(text)));
    expected.starts.push_back(start);
    start = end + 1;
  }
  // Where a line after the last would start: past the end when the last
  // line has no record end.
  expected.starts.push_back(start);
  return expected;
}

// Lines of every kind from each line's start on, with every capacity: the
// lines decided are the first that many, with the bytes they take; and
// with the bytes cut at every place, those whole before the cut.
TEST_P(OnEachKernel, DecidesLinesOfEveryKindAsTheRuleDoes) {
  std::array<std::int8_t, 4> none{};
  const checkdigit::LinesDecided empty = checkdigit::DecideLines(
      std::string_view{}, '\n', none.data(), none.size(), GetParam());
  EXPECT_EQ(empty.lines, 0U);
  EXPECT_EQ(empty.bytes, 0U);
  for (const char recordEnd : {'\n', '\0'}) {
    std::string stream;
    for (const std::string& line : LinesOfEveryKind(600, recordEnd, 5)) {
      stream += line;
    }
    const Expected expected = LinesByTheRule(stream, recordEnd);
    const std::size_t lines = expected.codes.size();
    for (std::size_t first = 0; first < lines; ++first) {
      const std::string_view bytes =
          std::string_view{stream}.substr(expected.starts[first]);
      for (const std::size_t capacity :
           std::array<std::size_t, 6>{1, 2, 5, 17, 64, 4096}) {
        std::vector<std::int8_t> codes(capacity, -1);
        const checkdigit::LinesDecided decided = checkdigit::DecideLines(
            bytes, recordEnd, codes.data(), capacity, GetParam());
        const std::size_t want = std::min(capacity, lines - first);
        ASSERT_EQ(decided.lines, want)
            << "line " << first << ", capacity " << capacity;
        EXPECT_EQ(decided.bytes,
                  std::min(expected.starts[first + want], stream.size()) -
                      expected.starts[first]);
        codes.resize(want);
        EXPECT_EQ(codes, std::vector<std::int8_t>(
                             expected.codes.begin() +
                                 static_cast<std::ptrdiff_t>(first),
                             expected.codes.begin() +
                                 static_cast<std::ptrdiff_t>(first + want)))
            << "line " << first << ", capacity " << capacity;
      }
    }
    std::vector<std::int8_t> codes(lines);
    for (std::size_t size = 0; size <= stream.size(); ++size) {
      const checkdigit::LinesDecided decided =
          checkdigit::DecideLines(std::string_view{stream}.substr(0, size),
                                  recordEnd, codes.data(), lines, GetParam());
      // The lines whose record end lies before the cut.
      std::size_t whole = 0;
      while (whole < lines && expected.starts[whole + 1] <= size) {
        ++whole;
      }
      ASSERT_EQ(decided.lines, whole) << size << " bytes";
      ASSERT_EQ(decided.bytes, whole == 0 ? 0 : expected.starts[whole])
          << size << " bytes";
    }
  }
}

// Long runs of lines that a kernel decides after finding them, more than it
// holds at once: padded nine digits, nine characters for the grammar, the
// two in turn, and lines of ten bytes that are not all plain.
TEST_P(OnEachKernel, DecidesLongRunsOfLinesItDecidesLater) {
  for (const std::vector<std::string_view>& kinds :
       std::vector<std::vector<std::string_view>>{
           {" 123456788 "},
           {"+12345678"},
           {" 905180009\r", "$7FFFFFF"},
           {"12345678x", "123456788", "123456788", "123456788"}}) {
    std::string stream;
    for (std::size_t line = 0; line < 1500; ++line) {
      stream += kinds[line % kinds.size()];
      stream += '\n';
    }
    const Expected expected = LinesByTheRule(stream, '\n');
    std::vector<std::int8_t> codes(expected.codes.size(), -1);
    const checkdigit::LinesDecided decided = checkdigit::DecideLines(
        stream, '\n', codes.data(), codes.size(), GetParam());
    EXPECT_EQ(decided.lines, codes.size());
    EXPECT_EQ(decided.bytes, stream.size());
    EXPECT_EQ(codes, expected.codes) << kinds.front();
  }
}

// The reader on each kernel: lines of every kind fed in chunks of every size
// from 1 to 97 bytes, each line answered as the one-at-a-time rule answers
// it, to an answer that takes each line and to one that takes their codes.
TEST_P(OnEachKernel, ReadsLinesAcrossEveryChunkSize) {
  std::string stream;
  for (const std::string& line : LinesOfEveryKind(300, '\n', 11)) {
    stream += line;
  }
  // Some of the lines hold an LF of their own, which ends them early.
  std::vector<Result> expected;
  for (std::string_view rest{stream}; !rest.empty();) {
    std::string_view text = rest.substr(0, rest.find('\n'));
    rest.remove_prefix(text.size() + 1);
    if (!text.empty() && text.back() == '\r') {
      text.remove_suffix(1);
    }
    expected.push_back(checkdigit::Decide(text));
  }
  // Takes each line, or (when `codes` is true) the codes of lines a run at
  // a time.
  struct Answer {
    std::vector<Result>& answered;
    bool codes;
    bool operator()(const lines::Line& line) const {
      answered.push_back(line.result);
      return true;
    }
    [[nodiscard]] bool TakesCodes() const { return codes; }
    bool Codes(const std::int8_t* run, std::size_t count) const {
      for (std::size_t line = 0; line < count; ++line) {
        answered.push_back(static_cast<Result>(run[line]));
      }
      return true;
    }
  };
  for (const bool codes : {false, true}) {
    for (std::size_t chunk = 1; chunk <= 97; ++chunk) {
      std::vector<Result> answered;
      lines::LineReader reader{'\n', false, GetParam()};
      const Answer answer{answered, codes};
      for (std::size_t at = 0; at < stream.size(); at += chunk) {
        ASSERT_TRUE(
            reader.Feed(std::string_view{stream}.substr(at, chunk), answer));
      }
      ASSERT_TRUE(reader.Finish(answer));
      EXPECT_EQ(answered, expected)
          << "chunks of " << chunk << (codes ? ", codes" : ", lines");
    }
  }
}

// The shared cases, a null text of no bytes, and runs of nine-digit texts
// broken at every place by other texts, in each layout of many texts at
// once.
TEST_P(OnEachKernel, DecidesManyTextsInEveryLayout) {
  std::vector<std::string> owned;
  for (const std::string& line : MixedLines(300, '\n', 13)) {
    owned.push_back(line.substr(0, line.size() - 1));
  }
  std::vector<std::string_view> texts{std::string_view{}};
  for (const testkit::ArgumentCase& row : testkit::kArgumentCases) {
    texts.push_back(row.argument);
  }
  texts.insert(texts.end(), owned.begin(), owned.end());
  std::string joined;
  std::vector<const char*> pointers;
  std::vector<std::size_t> lengths;
  std::vector<std::int64_t> offsets{3};
  std::vector<std::int8_t> expected;
  joined = "pad";  // the first offset need not be 0
  for (const std::string_view text : texts) {
    joined += text;
    pointers.push_back(text.data());
    lengths.push_back(text.size());
    offsets.push_back(static_cast<std::int64_t>(joined.size()));
    expected.push_back(static_cast<std::int8_t>(checkdigit::Decide(text)));
  }
  ASSERT_EQ(pointers.front(), nullptr);
  const std::vector<std::int32_t> offsets32(offsets.begin(), offsets.end());
  // From every start, so that every run is cut at every place.
  for (std::size_t first = 0; first < texts.size(); ++first) {
    const std::size_t count = texts.size() - first;
    const std::vector<std::int8_t> want(
        expected.begin() + static_cast<std::ptrdiff_t>(first), expected.end());
    std::vector<std::int8_t> codes(count, -1);
    checkdigit::DecideEndToEnd(joined.data() + offsets[first],
                               lengths.data() + first, count, codes.data(),
                               GetParam());
    EXPECT_EQ(codes, want) << "end to end from " << first;
    codes.assign(count, -1);
    checkdigit::DecideOffsets(joined.data(), offsets.data() + first, count,
                              codes.data(), GetParam());
    EXPECT_EQ(codes, want) << "offsets from " << first;
    codes.assign(count, -1);
    checkdigit::DecideOffsets(joined.data(), offsets32.data() + first, count,
                              codes.data(), GetParam());
    EXPECT_EQ(codes, want) << "32-bit offsets from " << first;
  }
  std::vector<std::int8_t> codes(texts.size(), -1);
  checkdigit::DecidePointers(pointers.data(), lengths.data(), texts.size(),
                             codes.data());
  EXPECT_EQ(codes, expected);
  // Fixed width, padded with NULs: nine bytes wide (the texts that fit) and
  // twelve (all but the longer ones).
  for (const std::size_t width : {std::size_t{9}, std::size_t{12}}) {
    std::string fixed;
    std::vector<std::int8_t> fitting;
    for (const std::string_view text : texts) {
      if (text.size() <= width && (text.empty() || text.back() != '\0')) {
        fixed += text;
        fixed.append(width - text.size(), '\0');
        fitting.push_back(static_cast<std::int8_t>(checkdigit::Decide(text)));
      }
    }
    codes.assign(fitting.size(), -1);
    checkdigit::DecideFixedWidth(fixed.data(), width, fitting.size(),
                                 codes.data(), GetParam());
    EXPECT_EQ(codes, fitting) << width << " bytes wide";
  }
}

INSTANTIATE_TEST_SUITE_P(Kernels, OnEachKernel,
                         testing::ValuesIn(checkdigit::kKernels),
                         testkit::KernelName);

// Lines of test numbers are the numbers one at a time, with the record end
// asked for, across the end of the 64-bit index range.
TEST(GenerateLines, WritesTheNumbersOfGenerateOneALine) {
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  for (const Result kind :
       {Result::Valid, Result::Invalid, Result::Malformed}) {
    for (const char end : {'\n', '\0'}) {
      std::string expected;
      for (std::uint64_t index = kLast - 99; index != 100; ++index) {
        expected += checkdigit::Generate(kind, 5, index).view();
        expected += end;
      }
      std::string lines(200 * (checkdigit::kLongestTestNumber + 1), '?');
      lines.resize(checkdigit::GenerateLines(kind, 5, kLast - 99, 200, end,
                                             lines.data()));
      EXPECT_EQ(lines, expected) << checkdigit::NameOf(kind);
    }
  }
  // A kind that is no result writes nothing.
  std::string lines(checkdigit::kLongestTestNumber + 1, '?');
  EXPECT_EQ(checkdigit::GenerateLines(static_cast<Result>(3), 5, 0, 1, '\n',
                                      lines.data()),
            0U);
}

TEST(Kernel, NamesNoneAndHasNoneForAValueThatIsNoPath) {
  constexpr auto kNoPath = static_cast<checkdigit::Kernel>(2);
  EXPECT_EQ(checkdigit::NameOf(kNoPath), "");
  EXPECT_FALSE(checkdigit::HasKernel(kNoPath));
  EXPECT_TRUE(checkdigit::HasKernel(checkdigit::Kernel::Portable));
}

// A value that is no kernel answers as the portable kernel, in every layout.
TEST(Kernel, DecidesAsThePortablePathForAValueThatIsNoPath) {
  constexpr auto kNoPath = static_cast<checkdigit::Kernel>(2);
  std::string joined;
  for (const std::string& line : MixedLines(40, '\n', 17)) {
    joined += line;
  }
  std::vector<std::int8_t> codes(joined.size(), -1);
  std::vector<std::int8_t> portable(joined.size(), -1);
  EXPECT_EQ(checkdigit::DecidePlainLines(joined, '\n', codes.data(),
                                         codes.size(), kNoPath),
            checkdigit::DecidePlainLines(joined, '\n', portable.data(),
                                         portable.size(),
                                         checkdigit::Kernel::Portable));
  EXPECT_EQ(codes, portable);
  const std::string nines = "123456788123456789";
  const std::array<std::size_t, 2> lengths{9, 9};
  const std::array<std::int32_t, 3> offsets32{0, 9, 18};
  const std::array<std::int64_t, 3> offsets64{0, 9, 18};
  const std::vector<std::int8_t> want{0, 1};
  codes.assign(2, -1);
  checkdigit::DecideEndToEnd(nines.data(), lengths.data(), 2, codes.data(),
                             kNoPath);
  EXPECT_EQ(codes, want);
  codes.assign(2, -1);
  checkdigit::DecideOffsets(nines.data(), offsets32.data(), 2, codes.data(),
                            kNoPath);
  EXPECT_EQ(codes, want);
  codes.assign(2, -1);
  checkdigit::DecideOffsets(nines.data(), offsets64.data(), 2, codes.data(),
                            kNoPath);
  EXPECT_EQ(codes, want);
  codes.assign(2, -1);
  checkdigit::DecideFixedWidth(nines.data(), 9, 2, codes.data(), kNoPath);
  EXPECT_EQ(codes, want);
}

}  // namespace
