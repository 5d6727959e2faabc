// Counts the lines that start in a byte range of a file, split and decided
// as checkdigit-batch splits and decides the whole file: the task of one
// worker when many count the ranges of the same files.
#ifndef CHECKDIGIT_LINES_RANGE_HPP
#define CHECKDIGIT_LINES_RANGE_HPP

#include <array>
#include <cstdint>
#include <optional>

namespace lines {

// What counting a range found.
struct RangeCount {
  // The lines of each result, by its code: valid, invalid, malformed.
  std::array<std::uint64_t, 3> counts{};
  // The errno of a failed open, stat or read, or 0; the counts are then
  // not to be used.
  int error = 0;
  // The size the file was found to have when it was not `size` bytes: it
  // changed while it was counted, and the counts are not to be used.
  std::optional<std::uint64_t> resized;
};

// The lines that start in the byte range [offset, offset + length) of the
// open file `file`, of `size` bytes. A line belongs to the range in which it
// starts: a range that does not start the file skips to the first line
// start after its offset, and its last line is read past its end. So the
// ranges of a file, laid end to end, count each of its lines once, and only
// the last reads to the file's end. The file must be `size` bytes long
// whenever it is looked at, or `resized` says what it had.
//
// With no size the file is read whole as a stream, from where it stands to
// its end: a pipe, or a file whose size says nothing of its bytes (as
// /proc's). The bytes are read with pread, or read for a stream, into a
// buffer of the calling thread's that is kept between calls.
[[nodiscard]] RangeCount CountOpenRange(
    int file, std::uint64_t offset, std::uint64_t length,
    std::optional<std::uint64_t> size) noexcept;

// CountOpenRange of the file at `path`, opened for this count alone.
[[nodiscard]] RangeCount CountRange(const char* path, std::uint64_t offset,
                                    std::uint64_t length,
                                    std::optional<std::uint64_t> size) noexcept;

}  // namespace lines

#endif  // CHECKDIGIT_LINES_RANGE_HPP
