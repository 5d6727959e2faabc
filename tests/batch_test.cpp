// checkdigit-batch judged from outside: each line must be answered exactly
// as checkdigit answers it as its argument, in the form the options ask for.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cases.hpp"
#include "checkdigit/generate.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/version.h"
#include "run_program.hpp"

namespace {

using checkdigit::Kernel;
using runner::Output;
using runner::RunOptions;
using runner::RunProgram;
using runner::RunResult;

const std::string kBatch = CHECKDIGIT_BATCH_PROGRAM;

RunResult Batch(const std::vector<std::string>& arguments,
                const RunOptions& options = {}) {
  std::vector<std::string> argv{kBatch};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(kBatch, argv, options);
}

RunResult BatchOf(const std::string& input,
                  const std::vector<std::string>& arguments = {}) {
  RunOptions options;
  options.input = input;
  return Batch(arguments, options);
}

TEST(Batch, AnswersEachLineAsCheckdigitAnswersItsArgument) {
  std::string expected;
  std::string byLineFeed;
  std::string byCarriageReturn;
  for (const auto& [argument, result, sentence] : testkit::kArgumentCases) {
    expected += std::to_string(static_cast<int>(result)) + "\r\n";
    byLineFeed += std::string{argument} + "\n";
    byCarriageReturn += (byCarriageReturn.empty() ? "" : "\r\n");
    byCarriageReturn += argument;
  }
  // The same lines ended by LF, and by CR LF with no line end after the last.
  for (const std::string& input : {byLineFeed, byCarriageReturn}) {
    const RunResult result = BatchOf(input);
    EXPECT_EQ(result.out, expected);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, 2);
  }
}

TEST(Batch, AnswersAlikeOnEveryPathItCanBeSentDown) {
  // CHECKDIGIT_KERNEL names the kernel the answers take; a name the library
  // passes over is told by the program, and leaves the choice to it.
  std::string input;
  for (int copy = 0; copy < 8; ++copy) {
    input += "123456788\n123456789\n12345678x\n";
  }
  const RunResult chosen = BatchOf(input);
  for (const std::string kernel : {"avx2", "portable", "none"}) {
    RunOptions options;
    options.input = input;
    const RunResult result =
        RunProgram("/usr/bin/env",
                   {"env", "CHECKDIGIT_KERNEL=" + kernel, kBatch}, options);
    EXPECT_EQ(result.out, chosen.out) << kernel;
    EXPECT_EQ(result.exitStatus, 2) << kernel;
    const bool known =
        kernel == "portable" ||
        (kernel == "avx2" && checkdigit::HasKernel(Kernel::Avx2));
    EXPECT_EQ(result.err,
              known ? ""
                    : "checkdigit-batch: CHECKDIGIT_KERNEL=" + kernel +
                          ": none of this processor's kernels (" +
                          std::string{checkdigit::HasKernel(Kernel::Avx2)
                                          ? "avx2, portable): taking avx2\n"
                                          : "portable): taking portable\n"})
        << kernel;
  }
}

TEST(Batch, SplitsLinesAtTheRecordEnd) {
  const struct {
    std::string input;
    std::vector<std::string> arguments;
    std::string out;
  } cases[] = {
      {"", {}, ""},
      {"\n", {}, "2\r\n"},
      {"\r\n", {}, "2\r\n"},
      {"123456788", {}, "0\r\n"},
      {"123456788\r", {}, "0\r\n"},  // a CR at the very end ends the line
      {"123456788\r\r\n", {}, "2\r\n"},
      {"12345678\r8\n", {}, "2\r\n"},  // a CR before another byte is a byte
      {"\r123456788\n", {}, "2\r\n"},
      {"123456788\n\n", {}, "0\r\n2\r\n"},
      {"12345678\r\n8\n", {}, "2\r\n2\r\n"},
      {std::string{"12345678\0\n", 10}, {}, "2\r\n"},  // NUL is a byte
      {std::string{"123456788\0"
                   "123456789",
                   19},
       {"-z"},
       std::string{"0\0"
                   "1\0",
                   4}},
      {std::string{"123456788\r\0\n123456788\r", 22},
       {"-z"},
       std::string{"0\0"
                   "2\0",
                   4}},  // with -z, LF is a byte
  };
  for (const auto& [input, arguments, out] : cases) {
    EXPECT_EQ(BatchOf(input, arguments).out, out)
        << "input of " << input.size();
  }
}

TEST(Batch, ExitsWithTheWorstResult) {
  const struct {
    std::string input;
    int status;
  } cases[] = {
      {"", 0},
      {"123456788\n000000000\n", 0},
      {"123456788\n123456789\n", 1},
      {"123456789\nnot a number\n123456788\n", 2},
  };
  for (const auto& [input, status] : cases) {
    EXPECT_EQ(BatchOf(input).exitStatus, status) << input;
  }
}

TEST(Batch, PrintsWhatTheOptionsAskFor) {
  const std::string mixed = "123456788\n123456789\r\n 12 \n";
  const struct {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    int status;
  } cases[] = {
      {{"--lf"}, mixed, "0\n1\n2\n", 2},
      {{"-n"}, mixed, "1:0\r\n2:1\r\n3:2\r\n", 2},
      // Standard input is named as grep names it.
      {{"-H", "--lf"},
       mixed,
       "(standard input):0\n(standard input):1\n(standard input):2\n",
       2},
      {{"-Hn"}, "123456788\n", "(standard input):1:0\r\n", 0},
      {{"-s", "invalid,malformed"}, mixed, "123456789\n 12 \n", 2},
      {{"--select=valid", "-n"}, mixed, "1:123456788\n", 2},
      {{"-s", "malformed,malformed"}, "123456788\n", "", 0},
      {{"-c"}, mixed, "valid 1\ninvalid 1\nmalformed 1\n", 2},
      {{"--count"}, "", "valid 0\ninvalid 0\nmalformed 0\n", 0},
      {{"-q"}, mixed, "", 1},  // stops at the first line not valid
      {{"--quiet"}, "123456788\n000000000", "", 0},
      {{"--complete"},
       "12345678\n 90518000 \n+1234567\n1234567\n1234 567\n%1010101\n",
       "123456788\n905180009\n+12345677\n\n\n\n",
       2},
      {{"--complete", "-n"}, "00000000\n", "1:000000000\n", 0},
      {{"-cz"},
       std::string{"123456788\0", 10},
       std::string{"valid 1\0invalid 0\0malformed 0\0", 30},
       0},
      {{"-zs", "valid"},
       std::string{"123456788\0x", 11},
       std::string{"123456788\0", 10},
       2},
      // Options may follow the files.
      {{"-", "--lf"}, "123456788\n", "0\n", 0},
      // --lf changes the codes' line end only, so it goes with every mode.
      {{"--lf", "-c"}, "123456788\n", "valid 1\ninvalid 0\nmalformed 0\n", 0},
      {{"--lf", "-s", "valid"}, "123456788\r\n", "123456788\n", 0},
      {{"--lf", "--complete"}, "12345678\n", "123456788\n", 0},
      {{"--lf", "-q"}, "123456788\n", "", 0},
      {{"--lf", "-z"},
       std::string{"123456788\0", 10},
       std::string{"0\0", 2},
       0},
      {{"-H", "-c"},
       "123456788\n",
       "(standard input):valid 1\n(standard input):invalid 0\n(standard "
       "input):malformed 0\n",
       0},
      // -l and -L name the input by its first line of a selected result (not
      // valid, without --select), and read no further; as with grep, the
      // status says whether a line was selected: 0 if so, 1 if not, which
      // with -L is 1 when the input was listed.
      {{"-l"}, mixed, "(standard input)\n", 0},
      {{"-l"}, "123456788\n", "", 1},
      {{"--files-without-lines"}, mixed, "", 0},
      {{"-L"}, "123456788\n", "(standard input)\n", 1},
      {{"-L"}, "x\n", "", 0},
      {{"-l", "-s", "valid"}, mixed, "(standard input)\n", 0},
      {{"-l", "-s", "valid"}, "123456789\n", "", 1},
      {{"-s", "malformed", "-L"}, "123456788\n", "(standard input)\n", 1},
      // -m stops after NUM lines, or NUM selected lines with --select; -m 0
      // reads nothing.
      {{"-m", "2"}, mixed, "0\r\n1\r\n", 1},
      {{"-m1", "-s", "malformed"}, mixed, " 12 \n", 2},
      {{"--max-count=0"}, mixed, "", 1},
      // -c with -l or -L, as grep has them: the names, not the counts.
      {{"-l", "-c"}, mixed, "(standard input)\n", 0},
      {{"-c", "-L"}, "123456788\n", "(standard input)\n", 1},
      {{"-c", "-m", "1"}, mixed, "valid 1\ninvalid 0\nmalformed 0\n", 0},
      // --json with --count, in either order: one object of the counts,
      // named when names are put.
      {{"--json", "-c"},
       mixed,
       "{\"valid\":1,\"invalid\":1,\"malformed\":1}\n",
       2},
      {{"-c", "--json", "-H", "--json"},
       "123456788\n",
       "{\"file\":\"-\",\"valid\":1,\"invalid\":0,\"malformed\":0}\n",
       0},
      {{"--json", "--count", "-z"},
       "",
       std::string{"{\"valid\":0,\"invalid\":0,\"malformed\":0}\0", 38},
       0},
  };
  for (const auto& [arguments, input, out, status] : cases) {
    SCOPED_TRACE(arguments.front());
    const RunResult result = BatchOf(input, arguments);
    EXPECT_EQ(result.out, out);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.exitStatus, status);
  }
}

TEST(Batch, RefusesWhatItCannotDoWithAHint) {
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"-x"}, "invalid option -- 'x'"},
      {{"-nx"}, "invalid option -- 'x'"},
      {{"--verbose"}, "unrecognized option '--verbose'"},
      {{"--json=yes"}, "option '--json' doesn't allow an argument"},
      {{"--select"}, "option '--select' requires an argument"},
      {{"-s"}, "option requires an argument -- 's'"},
      {{"-s", "bogus"},
       "invalid list 'bogus' for --select: give valid, invalid or malformed, "
       "separated by commas"},
      {{"-s", "valid,"},
       "invalid list 'valid,' for --select: give valid, invalid or "
       "malformed, separated by commas"},
      {{"-c", "-s", "valid"}, "--count and --select cannot be combined"},
      {{"--json", "--complete"}, "--json and --complete cannot be combined"},
      {{"-n", "--json"}, "--line-number does not go with --json"},
      {{"-H", "-q"}, "--with-filename does not go with --quiet"},
      {{"-H", "--json"}, "--with-filename does not go with --json"},
      {{"-n", "-c"}, "--line-number does not go with --count"},
      {{"-n", "-l"}, "--line-number does not go with --files-with-lines"},
      {{"-l", "--json"}, "--files-with-lines and --json cannot be combined"},
      {{"--json", "-c", "-l"},
       "--count and --files-with-lines cannot be combined"},
      {{"-m", "x"},
       "invalid count 'x' for --max-count: give a whole number, 0 or more"},
      {{"--generate=1", "-m", "1"}, "--max-count does not go with --generate"},
      {{"--generate=ten"},
       "invalid count 'ten' for --generate: give a whole number, 0 or more"},
      {{"--generate=-1"},
       "invalid count '-1' for --generate: give a whole number, 0 or more"},
      {{"--generate=18446744073709551616"},
       "invalid count '18446744073709551616' for --generate: give a whole "
       "number, 0 or more"},
      {{"--generate=1", "--kind=empty"},
       "invalid kind 'empty' for --kind: give valid, invalid or malformed"},
      {{"--generate=1", "--seed=+1"},
       "invalid seed '+1' for --seed: give a whole number from 0 to "
       "18446744073709551615"},
      {{"--seed=1"}, "--seed goes with --generate only"},
      {{"--kind=valid", "-c"}, "--kind goes with --generate only"},
      {{"--generate=1", "numbers.txt"},
       "--generate reads no file, but 'numbers.txt' was given"},
      {{"--generate=1", "--json"}, "--generate and --json cannot be combined"},
      {{"--generate=1", "-n"}, "--line-number does not go with --generate"},
  };
  for (const auto& [arguments, message] : cases) {
    SCOPED_TRACE(message);
    const RunResult result = Batch(arguments);
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "checkdigit-batch: " + message +
                              "\nTry 'checkdigit-batch --help'.\n");
  }
}

TEST(Batch, PrintsHelpAndVersionOnStandardOutput) {
  const RunResult help = Batch({"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: checkdigit-batch [OPTION]..."));
  for (const std::string named :
       {"--select=LIST", "--count", "--quiet", "--files-with-lines",
        "--files-without-lines", "--max-count=NUM", "--json", "--complete",
        "--line-number", "--with-filename", "--no-filename", "--lf", "--null",
        "--version"}) {
    EXPECT_NE(help.out.find(named), std::string::npos) << named;
  }
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.exitStatus, 0);
  for (const std::string option : {"-V", "--version"}) {
    const RunResult version = Batch({option});
    EXPECT_EQ(version.out,
              "checkdigit-batch " CHECKDIGIT_VERSION_STRING "\nkernel: " +
                  std::string{checkdigit::NameOf(checkdigit::ChosenKernel())} +
                  "\n");
    EXPECT_EQ(version.exitStatus, 0);
  }
}

// A flat JSON object read back: each member's value as a string, decoded for
// strings (an escaped lone surrogate U+DC80 to U+DCFF gives back its byte),
// as written for numbers and arrays. Nothing for anything else.
std::optional<std::map<std::string, std::string>> ReadJsonObject(
    std::string_view json) {
  std::map<std::string, std::string> members;
  std::size_t at = 0;
  const auto eat = [&](char expected) {
    if (at < json.size() && json[at] == expected) {
      ++at;
      return true;
    }
    return false;
  };
  const auto readString = [&]() -> std::optional<std::string> {
    if (!eat('"')) {
      return std::nullopt;
    }
    std::string bytes;
    while (at < json.size() && json[at] != '"') {
      const char character = json[at++];
      if (static_cast<unsigned char>(character) < 0x20) {
        return std::nullopt;
      }
      if (character != '\\') {
        bytes += character;
        continue;
      }
      if (at == json.size()) {
        return std::nullopt;
      }
      const char escape = json[at++];
      if (escape == '"' || escape == '\\' || escape == '/') {
        bytes += escape;
      } else if (escape == 'u' && at + 4 <= json.size()) {
        const auto code = static_cast<unsigned>(
            std::stoul(std::string{json.substr(at, 4)}, nullptr, 16));
        at += 4;
        if (code >= 0xDC80 && code <= 0xDCFF) {
          bytes += static_cast<char>(code - 0xDC00);
        } else if (code < 0x80) {
          bytes += static_cast<char>(code);
        } else {
          return std::nullopt;  // the writer escapes nothing else
        }
      } else {
        return std::nullopt;
      }
    }
    if (!eat('"')) {
      return std::nullopt;
    }
    return bytes;
  };
  if (!eat('{')) {
    return std::nullopt;
  }
  do {
    const std::optional<std::string> name = readString();
    if (!name || !eat(':')) {
      return std::nullopt;
    }
    if (at == json.size()) {
      return std::nullopt;
    }
    if (json[at] == '"') {
      const std::optional<std::string> value = readString();
      if (!value) {
        return std::nullopt;
      }
      members[*name] = *value;
    } else {
      const std::size_t end =
          json.find_first_of(",}", json[at] == '[' ? json.find(']', at) : at);
      if (end == std::string_view::npos) {
        return std::nullopt;
      }
      members[*name] = std::string{json.substr(at, end - at)};
      at = end;
    }
  } while (eat(','));
  if (!eat('}') || at != json.size()) {
    return std::nullopt;
  }
  return members;
}

TEST(Batch, WritesOneJsonObjectPerLine) {
  using Members = std::map<std::string, std::string>;
  // Every byte but LF, with valid UTF-8 among invalid sequences, and a CR
  // that is no line end.
  std::string arbitrary =
      "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e"
      "\xc0\x80\xed\xa0\x80\xf5\xe2\x82";
  for (int code = 0; code < 256; ++code) {
    if (code != '\n') {
      arbitrary += static_cast<char>(code);
    }
  }
  arbitrary += 'x';
  const std::vector<std::pair<std::string, Members>> cases{
      {"123456788",
       {{"file", "-"},
        {"line", "1"},
        {"input", "123456788"},
        {"result", "valid"},
        {"code", "0"},
        {"expected", "[8]"},
        {"sentence", "It is a valid number."}}},
      {"123456789",
       {{"file", "-"},
        {"line", "2"},
        {"input", "123456789"},
        {"result", "invalid"},
        {"code", "1"},
        {"expected", "[8]"},
        {"sentence", "The check digit is 9 and 8 was expected."}}},
      {"905180008",
       {{"file", "-"},
        {"line", "3"},
        {"input", "905180008"},
        {"result", "invalid"},
        {"code", "1"},
        {"expected", "[0,9]"},
        {"sentence", "The check digit is 8 and 0 or 9 was expected."}}},
      {"%10101010",  // the head's check digit 7 is no binary digit
       {{"file", "-"},
        {"line", "4"},
        {"input", "%10101010"},
        {"result", "invalid"},
        {"code", "1"},
        {"expected", "[]"},
        {"sentence",
         "The check digit is 0, and no check digit is accepted after the "
         "first eight characters."}}},
      {"900000003",
       {{"file", "-"},
        {"line", "5"},
        {"input", "900000003"},
        {"result", "invalid"},
        {"code", "1"},
        {"expected", "[4,5]"},
        {"sentence", "The check digit is 3 and 4 or 5 was expected."}}},
      {"   ",
       {{"file", "-"},
        {"line", "6"},
        {"input", "   "},
        {"result", "malformed"},
        {"code", "2"},
        {"reason", "empty"},
        {"sentence", "It is empty, or spaces only."}}},
      {" 1234 ",
       {{"file", "-"},
        {"line", "7"},
        {"input", " 1234 "},
        {"result", "malformed"},
        {"code", "2"},
        {"reason", "length"},
        {"length", "4"},
        {"sentence", "It has 4 characters, and a number has 9."}}},
      {"123\"56789",
       {{"file", "-"},
        {"line", "8"},
        {"input", "123\"56789"},
        {"result", "malformed"},
        {"code", "2"},
        {"reason", "not-integer-text"},
        {"position", "4"},
        {"sentence",
         "It is not integer text: reading stopped at character 4."}}},
      {arbitrary,
       {{"file", "-"},
        {"line", "9"},
        {"input", arbitrary},
        {"result", "malformed"},
        {"code", "2"},
        {"reason", "length"},
        {"length", std::to_string(arbitrary.size())},
        {"sentence", "It has " + std::to_string(arbitrary.size()) +
                         " bytes, and a number has 9 characters of one byte "
                         "each."}}},
  };
  std::string input;
  for (const auto& [line, members] : cases) {
    input += line + "\r\n";
  }
  const RunResult result = BatchOf(input, {"--json"});
  EXPECT_EQ(result.exitStatus, 2);
  std::size_t start = 0;
  for (const auto& [line, members] : cases) {
    const std::size_t end = result.out.find('\n', start);
    ASSERT_NE(end, std::string::npos);
    const std::string json = result.out.substr(start, end - start);
    start = end + 1;
    EXPECT_EQ(ReadJsonObject(json), members) << json;
  }
  EXPECT_EQ(start, result.out.size());
}

class BatchFiles : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = ::testing::TempDir() + "checkdigit-batch-" + name;
    std::ofstream{path, std::ios::binary} << content;
    written_.push_back(path);
    return path;
  }
  void TearDown() override {
    for (const std::string& path : written_) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  }

 private:
  std::vector<std::string> written_;
};

TEST_F(BatchFiles, ReadsFilesInOrderAndDashAsStandardInput) {
  const std::string first = Write("first", "123456788\n123456789");
  const std::string second = Write("second", "12345678\n");
  RunOptions options;
  options.input = "000000000\n";
  const RunResult result = Batch({first, "-", second}, options);
  EXPECT_EQ(result.out, "0\r\n1\r\n0\r\n2\r\n");
  EXPECT_EQ(result.exitStatus, 2);

  // Each file's last line ends with the file; line numbers count per file.
  EXPECT_EQ(Batch({"-s", "invalid,malformed", "-Hn", first, second}).out,
            first + ":2:123456789\n" + second + ":1:12345678\n");

  const std::string dashed = Write("-x", "123456788\n");
  EXPECT_EQ(Batch({"--", dashed}).out, "0\r\n");
}

TEST_F(BatchFiles, NamesTheFilesOfSeveralAsGrepDoes) {
  const std::string first = Write("named-first", "123456788\n123456789\n");
  const std::string second = Write("named-second", "12345678\n");
  // --select and --count name the files when there are several; -h not.
  EXPECT_EQ(Batch({"-s", "invalid,malformed", first, second}).out,
            first + ":123456789\n" + second + ":12345678\n");
  EXPECT_EQ(Batch({"-h", "-s", "invalid,malformed", first, second}).out,
            "123456789\n12345678\n");
  EXPECT_EQ(Batch({"-c", first, second}).out,
            first + ":valid 1\n" + first + ":invalid 1\n" + first +
                ":malformed 0\n" + second + ":valid 0\n" + second +
                ":invalid 0\n" + second + ":malformed 1\n");
  // Without names, the counts of all files together.
  EXPECT_EQ(Batch({"-c", "-h", first, second}).out,
            "valid 1\ninvalid 1\nmalformed 1\n");
  // The codes keep the program's bytes unless asked for names; the last of
  // -H and -h holds.
  EXPECT_EQ(Batch({first, second}).out, "0\r\n1\r\n2\r\n");
  EXPECT_EQ(Batch({"-h", "-H", second}).out, second + ":2\r\n");
}

TEST_F(BatchFiles,
       NamesTheFilesWithAndWithoutSelectedLinesAndStopsEachAtMaxCount) {
  const std::string bad = Write("listed-bad", "123456788\n1\n123456789\n");
  const std::string good = Write("listed-good", "123456788\n905180009\n");
  EXPECT_EQ(Batch({"-l", bad, good, bad}).out, bad + "\n" + bad + "\n");
  // -L's status is grep's: 0 when some file had a selected line (and was
  // left out), 1 when none had.
  const RunResult without = Batch({"-L", bad, good});
  EXPECT_EQ(without.out, good + "\n");
  EXPECT_EQ(without.exitStatus, 0);
  EXPECT_EQ(Batch({"-L", good, good}).exitStatus, 1);
  // -m holds for each file: the next one is read from its start.
  EXPECT_EQ(Batch({"-m", "1", "-s", "invalid,malformed", bad, good, bad}).out,
            bad + ":1\n" + bad + ":1\n");
  EXPECT_EQ(Batch({"-zl", bad}).out, bad + std::string(1, '\0'));
  // A file that cannot be read is trouble, whatever was listed.
  const std::string missing = ::testing::TempDir() + "checkdigit-batch-none";
  EXPECT_EQ(Batch({"-l", bad, missing}).exitStatus, 100);
  EXPECT_EQ(Batch({"-L", missing, good}).exitStatus, 100);
}

TEST_F(BatchFiles, ReportsAFileItCannotReadAndGoesOn) {
  const std::string good = Write("good", "123456788\n");
  const std::string missing = ::testing::TempDir() + "checkdigit-batch-none";
  const RunResult result = Batch({good, missing, "-ch", good});
  EXPECT_EQ(result.out, "valid 2\ninvalid 0\nmalformed 0\n");
  EXPECT_EQ(result.err,
            "checkdigit-batch: " + missing + ": No such file or directory\n");
  EXPECT_EQ(result.exitStatus, 100);

  // A file that cannot be read has no counts, alone or among others, as
  // with grep -c: its error is all there is of it.
  const std::string goodCounts =
      good + ":valid 1\n" + good + ":invalid 0\n" + good + ":malformed 0\n";
  for (const auto& [arguments, out] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"-c", missing}, ""},
           {{"-c", "-h", missing, missing}, ""},
           {{"-c", missing, good}, goodCounts},
       }) {
    const RunResult counted = Batch(arguments);
    EXPECT_EQ(counted.out, out) << arguments.size();
    EXPECT_EQ(counted.exitStatus, 100);
    EXPECT_NE(counted.err.find("No such file or directory"), std::string::npos);
  }
}

TEST_F(BatchFiles, RefusesToReadItsOwnOutput) {
  const std::string file = Write("self", "123456788\n");
  const std::string other = Write("other", "123456789\n");
  RunOptions options;
  options.output = Output::kAppendToFile;
  options.outputFile = file;
  EXPECT_EQ(Batch({file, other}, options).exitStatus, 100);
  std::ifstream in{file, std::ios::binary};
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>{in}, {}),
            "123456788\n1\r\n");  // only the other file was answered
}

// The report of a failed write: a message naming the cause, then the
// runtime's report.
bool IsWriteFailureReport(const std::string& text) {
  constexpr std::string_view kMessage = "checkdigit-batch: write error: ";
  const std::size_t messageEnd = text.find('\n');
  return text.starts_with(kMessage) && messageEnd != std::string::npos &&
         messageEnd > kMessage.size() &&
         runner::IsRuntimeErrorReport(text.substr(messageEnd + 1), 101);
}

void ExpectEndsWith101AndAReport(const Output output) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--generate=100000"}}) {
    SCOPED_TRACE(arguments.size());
    RunOptions options;
    options.output = output;
    options.input = "123456788\n";
    const RunResult result = Batch(arguments, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 101);
    EXPECT_TRUE(IsWriteFailureReport(result.err)) << result.err;
    // Every address is one of the program file, the same in every run.
    EXPECT_EQ(Batch(arguments, options).err, result.err);
  }
}

TEST(Batch, EndsWith101AndAReportWhenAnAnswerCannotBeWritten) {
  for (const Output output : {Output::kFullDevice, Output::kClosed}) {
    SCOPED_TRACE(static_cast<int>(output));
    ExpectEndsWith101AndAReport(output);
  }
}

// Apart from the others: the coverage build leaves it out, since the
// profile runtime writes its counts at exit under the same limit.
TEST(Batch, EndsWith101OverTheFileSizeLimit) {
  ExpectEndsWith101AndAReport(Output::kOverFileSizeLimit);
}

TEST(Batch, WaitsForANonBlockingOutputThatIsFull) {
  RunOptions options;
  options.output = Output::kSlowNonBlockingPipe;
  std::string lines;
  for (int line = 0; line < 100000; ++line) {
    lines += "123456788\n";
  }
  options.input = lines;
  const RunResult result = Batch({}, options);
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out.size(), std::size_t{300000});
}

TEST(Batch, StopsQuietlyWhenTheReaderHasGone) {
  RunOptions options;
  options.output = Output::kReaderGone;
  std::string lines;
  for (int line = 0; line < 100000; ++line) {
    lines += "123456788\n";
  }
  options.input = lines;
  // Numbers without end stop with their reader too.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--generate=18446744073709551615"}}) {
    const RunResult result = Batch(arguments, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.err, "");
  }
}

// The library's test numbers, from index 0, one a line; -z ends them in NUL.
TEST(Batch, GeneratesTheLibrarysTestNumbers) {
  using checkdigit::Result;
  for (const Result kind :
       {Result::Valid, Result::Invalid, Result::Malformed}) {
    for (const std::uint64_t seed : {std::uint64_t{1}, ~std::uint64_t{0}}) {
      std::string expected;
      std::string nulls;
      for (std::uint64_t index = 0; index < 1000; ++index) {
        const checkdigit::TestNumber number =
            checkdigit::Generate(kind, seed, index);
        expected += std::string{number.view()} + '\n';
        nulls += std::string{number.view()} + '\0';
      }
      const std::vector<std::string> arguments{
          "--generate=1000", "--kind=" + std::string{checkdigit::NameOf(kind)},
          "--seed=" + std::to_string(seed)};
      const RunResult result = Batch(arguments);
      EXPECT_EQ(result.out, expected);
      EXPECT_EQ(result.exitStatus, 0);
      std::vector<std::string> nullArguments = arguments;
      nullArguments.emplace_back("-z");
      EXPECT_EQ(Batch(nullArguments).out, nulls);
    }
  }
  // Valid and seed 0 by default, and none when none are asked for.
  EXPECT_EQ(
      Batch({"--generate=1"}).out,
      std::string{checkdigit::Generate(Result::Valid, 0, 0).view()} + '\n');
  EXPECT_EQ(Batch({"--generate=0"}).out, "");
}

TEST(Batch, RunsInA64KiBStack) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    {"--json"},
                                                    {"-s", "valid", "-Hn"},
                                                    {"--complete"}}) {
    RunOptions options;
    options.stackLimit = 64 * 1024;
    options.input = "123456788\n" + std::string(200000, ' ') + "12345678\n";
    const RunResult result = Batch(arguments, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.out, "");
  }
}

// A gibibyte of one character in pieces, then `tail`.
RunOptions GibibyteOf(char fill, const std::string& head,
                      const std::string& tail) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  RunOptions options;
  options.addressSpaceLimit = rlim_t{64} << 20;
  options.input = head;
  options.inputPieces = [piece = std::string(kPiece, fill), tail,
                         left = std::size_t{1025}]() mutable {
    if (left == 0) {
      return std::string_view{};
    }
    --left;
    return left > 0 ? std::string_view{piece} : std::string_view{tail};
  };
  return options;
}

TEST(Batch, AnswersLinesOfAnyLengthInConstantMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer cannot start under an address-space limit";
#endif
  const RunResult digits = Batch({}, GibibyteOf('7', "", "\n123456788\n"));
  EXPECT_EQ(digits.out, "2\r\n0\r\n");
  const RunResult spaces =
      Batch({}, GibibyteOf(' ', std::string(1000, ' ') + "123456788", "\r"));
  EXPECT_EQ(spaces.out, "0\r\n");
  EXPECT_EQ(spaces.exitStatus, 0);
}

// Standard input is non-blocking here, as a caller may leave it: a read
// that finds no data yet must wait, not fail.
TEST(Batch, AnswersEachLineBeforeWaitingForTheNext) {
  RunOptions options;
  options.nonBlockingInput = true;
  options.turns = {"123456788\n", "123456789\r\n"};
  const RunResult result = Batch({}, options);
  EXPECT_EQ(result.turnsAnswered, std::size_t{2});
  EXPECT_EQ(result.out, "0\r\n1\r\n");
  EXPECT_EQ(result.exitStatus, 1);
}

}  // namespace
