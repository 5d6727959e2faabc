#include "range.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "reader.hpp"

namespace lines {
namespace {

// Reads a file, from an offset or (with none, for a stream) from where it
// stands, into one buffer of the calling thread's, kept between calls. An
// error ends the reading, as the file's end does, and `error()` says it.
class Reading {
 public:
  Reading(int file, std::optional<std::uint64_t> position) noexcept
      : file_(file), position_(position) {}

  // The next bytes, or none at the end or on an error.
  std::string_view Next() noexcept {
    thread_local const std::unique_ptr<Block> block = std::make_unique<Block>();
    auto& buffer = block->bytes;
    for (;;) {
      const ssize_t got = position_
                              ? ::pread(file_, buffer.data(), buffer.size(),
                                        static_cast<off_t>(*position_))
                              : ::read(file_, buffer.data(), buffer.size());
      if (got >= 0) {
        if (position_) {
          *position_ += static_cast<std::uint64_t>(got);
        }
        return {buffer.data(), static_cast<std::size_t>(got)};
      }
      if (errno != EINTR) {
        error_ = errno;
        return {};
      }
    }
  }

  // Where the last bytes read end in the file.
  [[nodiscard]] std::uint64_t position() const noexcept {
    return position_.value_or(0);
  }
  // The errno of a failed read, or 0.
  [[nodiscard]] int error() const noexcept { return error_; }

 private:
  int file_;
  std::optional<std::uint64_t> position_;
  int error_ = 0;
};

// The first byte at or after `at` in `bytes`, which end at `end` in the file.
std::string_view From(std::string_view bytes, std::uint64_t end,
                      std::uint64_t at) noexcept {
  const std::uint64_t start = end - bytes.size();
  return at <= start ? bytes
                     : bytes.substr(static_cast<std::size_t>(at - start));
}

// Counts the lines of each result, taking their codes a run at a time.
struct Tally {
  Counts& counts;

  bool operator()(const Line& line) const noexcept {
    ++counts.at(static_cast<std::size_t>(line.result));
    return true;
  }
  [[nodiscard]] static bool TakesCodes() noexcept { return true; }
  bool Codes(const std::int8_t* codes, std::size_t count) const noexcept {
    CountCodes(codes, count, counts);
    return true;
  }
};

}  // namespace

RangeCount CountOpenRange(int file, std::uint64_t offset, std::uint64_t length,
                          std::optional<std::uint64_t> size) noexcept {
  RangeCount found;
  if (size) {
    struct stat status {};
    if (::fstat(file, &status) != 0) {
      found.error = errno;
      return found;
    }
    if (static_cast<std::uint64_t>(status.st_size) != *size) {
      found.resized = static_cast<std::uint64_t>(status.st_size);
      return found;
    }
    if (length == 0) {
      return found;  // no line starts in an empty range
    }
  }
  const std::uint64_t last = offset + length - 1;  // the range's last byte
  Reading reading{
      file, size ? std::optional{offset == 0 ? 0 : offset - 1} : std::nullopt};
  std::string_view bytes = reading.Next();
  if (size && offset > 0) {
    // The first line starts after the offset: just after the first line end
    // from the byte before the offset on.
    const char* lineEnd = nullptr;
    while (!bytes.empty() &&
           (lineEnd = static_cast<const char*>(
                std::memchr(bytes.data(), '\n', bytes.size()))) == nullptr) {
      bytes = reading.Next();
    }
    if (lineEnd != nullptr) {
      bytes.remove_prefix(static_cast<std::size_t>(lineEnd - bytes.data()) + 1);
      if (reading.position() - bytes.size() > last) {
        return found;  // that line starts in the next range
      }
      if (bytes.empty()) {
        bytes = reading.Next();
      }
    }
  }

  LineReader reader{'\n', false};
  Tally count{found.counts};
  while (!bytes.empty()) {
    // The range's last line ends at the first line end from its last byte on.
    if (size && reading.position() > last) {
      const std::string_view rest = From(bytes, reading.position(), last);
      if (const void* lineEnd = std::memchr(rest.data(), '\n', rest.size())) {
        const auto taken = static_cast<std::size_t>(
            static_cast<const char*>(lineEnd) + 1 - bytes.data());
        static_cast<void>(reader.Feed(bytes.substr(0, taken), count));
        return found;
      }
    }
    static_cast<void>(reader.Feed(bytes, count));
    bytes = reading.Next();
  }
  if (reading.error() != 0) {
    found.error = reading.error();
  } else if (size && reading.position() != *size) {
    found.resized = reading.position();
  } else {
    static_cast<void>(reader.Finish(count));
  }
  return found;
}

RangeCount CountRange(const char* path, std::uint64_t offset,
                      std::uint64_t length,
                      std::optional<std::uint64_t> size) noexcept {
  // NOLINTNEXTLINE(*-pro-type-vararg): open(2) is variadic
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) {
    RangeCount found;
    found.error = errno;
    return found;
  }
  RangeCount found = CountOpenRange(file, offset, length, size);
  ::close(file);
  return found;
}

}  // namespace lines
