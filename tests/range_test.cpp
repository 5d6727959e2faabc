// The count of the lines that start in each byte range of a file: the
// ranges of a file, of any size, count each of its lines once, as the whole
// file read as a stream counts them.
#include "range.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "checkdigit/checkdigit.hpp"

namespace {

using Counts = std::array<std::uint64_t, 3>;

class Ranges : public ::testing::Test {
 protected:
  std::string Write(const std::string& content) {
    path_ = ::testing::TempDir() + "checkdigit-range-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::ofstream{path_, std::ios::binary} << content;
    return path_;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

 private:
  std::string path_;
};

// The counts of the ranges of `block` bytes of the file at `path`, summed.
Counts SumOfRanges(const std::string& path, std::uint64_t size,
                   std::uint64_t block) {
  Counts counts{};
  for (std::uint64_t offset = 0; offset < size; offset += block) {
    const lines::RangeCount range = lines::CountRange(
        path.c_str(), offset, std::min(block, size - offset), size);
    EXPECT_EQ(range.error, 0);
    EXPECT_FALSE(range.resized);
    for (std::size_t code = 0; code < counts.size(); ++code) {
      counts.at(code) += range.counts.at(code);
    }
  }
  return counts;
}

TEST_F(Ranges, CountEachLineOnceForEveryBlockSize) {
  const std::string longLine(300 << 10, '7');  // past the reading buffer
  const struct {
    std::string content;
    Counts counts;  // valid, invalid, malformed
  } cases[] = {
      {"123456788\n123456789\n  12\r\n", {1, 1, 1}},
      {"123456788\r\n123456789", {1, 1, 0}},  // no line end at the last
      {"123456788\n123456789\r", {1, 1, 0}},  // a CR ends the file
      {"\n\n\n", {0, 0, 3}},
      {"", {0, 0, 0}},
      {"123456788\n" + longLine + "\n123456789\n", {1, 1, 1}},
  };
  for (const auto& [content, counts] : cases) {
    SCOPED_TRACE(content.substr(0, 40));
    const std::string path = Write(content);
    const std::uint64_t size = content.size();
    // Every block size for a short file; for the long one, blocks that cut
    // its long line, the reading buffer's size, and all but a byte.
    std::vector<std::uint64_t> blocks{1000, 128 << 10, size - 1};
    if (size < 100) {
      blocks.clear();
      for (std::uint64_t block = 1; block <= size + 1; ++block) {
        blocks.push_back(block);
      }
    }
    for (const std::uint64_t block : blocks) {
      EXPECT_EQ(SumOfRanges(path, size, block), counts) << "block " << block;
    }
    const lines::RangeCount whole =
        lines::CountRange(path.c_str(), 0, 0, std::nullopt);
    EXPECT_EQ(whole.counts, counts);
  }
}

TEST_F(Ranges, SayWhenTheFileCannotBeReadOrChanged) {
  const lines::RangeCount missing =
      lines::CountRange("/nonexistent/numbers.txt", 0, 10, 10);
  EXPECT_EQ(missing.error, ENOENT);
  const std::string path = Write("123456788\n");
  const lines::RangeCount grown = lines::CountRange(path.c_str(), 0, 5, 5);
  EXPECT_EQ(grown.resized, std::optional<std::uint64_t>{10});
  const lines::RangeCount directory =
      lines::CountRange("/", 0, 0, std::nullopt);
  EXPECT_EQ(directory.error, EISDIR);
}

}  // namespace
