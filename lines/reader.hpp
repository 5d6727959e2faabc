// Splits a stream of bytes, fed in chunks cut anywhere, into lines, and
// decides each line as the checkdigit program decides its one argument.
#ifndef CHECKDIGIT_LINES_READER_HPP
#define CHECKDIGIT_LINES_READER_HPP

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/many.hpp"
#include "checkdigit/numtext.hpp"

namespace lines {

// A block of input as it is read: 128 KiB, at the start of a cache line,
// since the kernel copies into a buffer that is not several times slower on
// some processors (four times here, at 16 bytes past one).
struct alignas(64) Block {
  std::array<char, std::size_t{128} << 10> bytes;
};

// One line of the input, as far as the answers need it.
struct Line {
  // The line without its end, whole; empty unless the reader keeps lines.
  std::string_view text;
  // The line without its leading and trailing spaces: all of it up to ten
  // characters, and at least its first ten characters when it is longer.
  std::string_view trimmed;
  // The length of the whole trimmed line.
  std::uint64_t trimmedLength = 0;
  checkdigit::Result result = checkdigit::Result::Malformed;
};

// The lines of each result (by its code: valid, invalid, malformed).
using Counts = std::array<std::uint64_t, 3>;

// Adds the `count` lines whose codes are `codes` to `counts`.
inline void CountCodes(const std::int8_t* codes, std::size_t count,
                       Counts& counts) noexcept {
  // A code is 0, 1 or 2: its low bit counts invalid lines, its high bit
  // malformed ones.
  std::uint64_t invalid = 0;
  std::uint64_t malformed = 0;
  for (std::size_t line = 0; line < count; ++line) {
    const auto code = static_cast<std::uint8_t>(codes[line]);
    invalid += code & 1U;
    malformed += code >> 1U;
  }
  counts[0] += count - invalid - malformed;
  counts[1] += invalid;
  counts[2] += malformed;
}

// The reader. A line ends at the record end (LF, or NUL for NUL-separated
// records); a CR right before the record end, or at the very end of the
// input, belongs to the line end; the last line counts without a record end,
// and an empty input has no line. Every other byte, NUL and a lone CR
// included, is a character of its line.
//
// Lines that lie whole in one chunk are decided where they lie. Only a line
// that crosses a chunk's end is carried, in constant memory: its trimmed text
// up to ten characters and the counts of the rest (and, when lines are kept,
// its whole text, which then grows with the line).
class LineReader {
 public:
  // Plain lines (nine digits and the record end) are decided many at once
  // on `kernel`.
  LineReader(char recordEnd, bool keepLines,
             checkdigit::Kernel kernel = checkdigit::ChosenKernel()) noexcept
      : recordEnd_(recordEnd), keepLines_(keepLines), kernel_(kernel) {}

  // Answers every line that ends in `chunk`, in order, by calling
  // `answer(const Line&)`, which returns false to stop reading. Returns false
  // once an answer has asked to stop; nothing more may then be fed.
  //
  // An answer that needs no more of a line than its code says so: it also
  // has `answer.Codes(codes, count)`, and `answer.TakesCodes()` is true. It
  // is then given the codes of the lines many at once, in order, the ith
  // line's `Result` in codes[i], and returns false to stop too; only a line
  // carried across chunks still comes to `answer(const Line&)`.
  template <typename Answer>
  bool Feed(std::string_view chunk, Answer&& answer);

  // The end of the input: answers a last line that has no record end.
  // Returns what that answer returned (true when there was none). The reader
  // is then ready for another input.
  template <typename Answer>
  bool Finish(Answer&& answer);

  // Drops a line begun but not ended, unanswered (its input failed); the
  // reader is then ready for another input.
  void Abandon() noexcept { Reset(); }

 private:
  // A plain line: nine digits and the record end.
  static constexpr std::size_t kPlainLine = checkdigit::kNumberLength + 1;
  // The most lines answered at once.
  static constexpr std::size_t kRun = 512;

  // Takes the bytes of the carried line that `bytes` holds; a CR at its end
  // waits to see what follows it.
  void Carry(std::string_view bytes);
  void TakeCharacter(char character);
  // The carried line, once it has ended; its views hold until `Reset`.
  [[nodiscard]] Line CarriedLine() const noexcept;
  // Answers the carried line, and makes ready for the next one.
  template <typename Answer>
  bool AnswerCarried(Answer& answer);
  void Reset() noexcept;
  // True when a plain line starts at `line`, whole before `end`.
  [[nodiscard]] bool IsPlainLine(const char* line,
                                 const char* end) const noexcept {
    return end > line &&
           checkdigit::StartsWithPlainLine(
               {line, static_cast<std::size_t>(end - line)}, recordEnd_);
  }
  // The first record end from `from` on, before `end`, or null.
  [[nodiscard]] const char* FindRecordEnd(const char* from,
                                          const char* end) const noexcept {
    return checkdigit::FindRecordEnd(from, end, recordEnd_);
  }
  // Decides the plain lines from `next`, the first of which is whole before
  // `end`, at most `capacity`; returns their count.
  [[nodiscard]] std::size_t DecidePlain(const char* next, const char* end,
                                        std::int8_t* codes,
                                        std::size_t capacity) const noexcept;
  // Answers the `count` plain lines from `lines`, whose codes are `codes`.
  template <typename Answer>
  bool AnswerPlain(const char* lines, const std::int8_t* codes,
                   std::size_t count, Answer& answer);
  // Feed's loop for an answer that takes codes, from `next` to `end`.
  template <typename Answer>
  bool FeedCodes(const char* next, const char* end, Answer& answer);
  // The line from `line` up to its record end `lineEnd`, where it lies.
  [[nodiscard]] Line LineAt(const char* line,
                            const char* lineEnd) const noexcept;

  char recordEnd_;
  bool keepLines_;
  checkdigit::Kernel kernel_;

  // The line carried across chunks.
  bool carrying_ = false;
  bool pendingCarriageReturn_ = false;
  checkdigit::numtext::FixedText<checkdigit::kNumberLength + 1> kept_;
  std::uint64_t keptLength_ = 0;     // the trimmed length so far
  std::uint64_t pendingSpaces_ = 0;  // after the last other character
  std::string text_;                 // only when lines are kept
};

// Implementation details follow.

template <typename Answer>
bool LineReader::Feed(std::string_view chunk, Answer&& answer) {
  const char* next = chunk.data();
  const char* const end = chunk.data() + chunk.size();
  if (carrying_) {
    const auto* lineEnd = static_cast<const char*>(
        std::memchr(next, recordEnd_, static_cast<std::size_t>(end - next)));
    if (lineEnd == nullptr) {
      Carry({next, static_cast<std::size_t>(end - next)});
      return true;
    }
    Carry({next, static_cast<std::size_t>(lineEnd - next)});
    pendingCarriageReturn_ = false;  // it was right before the record end
    next = lineEnd + 1;
    if (!AnswerCarried(answer)) {
      return false;
    }
  }
  if constexpr (requires(const std::int8_t* codes, std::size_t count) {
                  answer.Codes(codes, count);
                  answer.TakesCodes();
                }) {
    if (answer.TakesCodes()) {
      return FeedCodes(next, end, answer);
    }
  }
  std::array<std::int8_t, kRun> codes{};
  while (next != end) {
    // The common line, nine digits and the record end, needs no search for
    // its end: digits are no record end, and nine digits need no trimming.
    // Such lines come in runs, decided many at once; the first line is
    // tested here, so that a line of any other kind costs no more.
    if (IsPlainLine(next, end)) {
      const std::size_t plain = DecidePlain(next, end, codes.data(), kRun);
      const char* const lines = next;
      next += plain * kPlainLine;
      if (!AnswerPlain(lines, codes.data(), plain, answer)) {
        return false;
      }
      continue;
    }
    const char* lineEnd = FindRecordEnd(next, end);
    if (lineEnd == nullptr) {
      carrying_ = true;
      Carry({next, static_cast<std::size_t>(end - next)});
      return true;
    }
    const Line line = LineAt(next, lineEnd);
    next = lineEnd + 1;
    if (!answer(line)) {
      return false;
    }
  }
  return true;
}

template <typename Answer>
bool LineReader::FeedCodes(const char* next, const char* end, Answer& answer) {
  std::array<std::int8_t, kRun> codes{};
  for (;;) {
    const checkdigit::LinesDecided decided = checkdigit::DecideLines(
        {next, static_cast<std::size_t>(end - next)}, recordEnd_, codes.data(),
        codes.size(), kernel_);
    next += decided.bytes;
    if (!answer.Codes(codes.data(), decided.lines)) {
      return false;
    }
    if (decided.lines < codes.size()) {
      break;  // the rest holds no record end
    }
  }
  if (next != end) {
    carrying_ = true;
    Carry({next, static_cast<std::size_t>(end - next)});
  }
  return true;
}

inline std::size_t LineReader::DecidePlain(
    const char* next, const char* end, std::int8_t* codes,
    std::size_t capacity) const noexcept {
  // A plain line alone is decided here; a run of them at once.
  if (!IsPlainLine(next + kPlainLine, end)) {
    codes[0] = static_cast<std::int8_t>(
        checkdigit::Decide({next, checkdigit::kNumberLength}));
    return 1;
  }
  return checkdigit::DecidePlainLines(
      {next, static_cast<std::size_t>(end - next)}, recordEnd_, codes, capacity,
      kernel_);
}

inline Line LineReader::LineAt(const char* line,
                               const char* lineEnd) const noexcept {
  const std::string_view text = checkdigit::LineWithoutEnd(line, lineEnd);
  const std::string_view trimmed = checkdigit::numtext::TrimSpacesView(text);
  return {keepLines_ ? text : std::string_view{}, trimmed, trimmed.size(),
          checkdigit::Decide(trimmed)};
}

template <typename Answer>
bool LineReader::Finish(Answer&& answer) {
  if (!carrying_) {
    return true;
  }
  pendingCarriageReturn_ = false;  // it was at the very end of the input
  return AnswerCarried(answer);
}

template <typename Answer>
bool LineReader::AnswerPlain(const char* lines, const std::int8_t* codes,
                             std::size_t count, Answer& answer) {
  for (std::size_t line = 0; line < count; ++line) {
    const std::string_view nine{lines + line * kPlainLine,
                                checkdigit::kNumberLength};
    if (!answer(Line{keepLines_ ? nine : std::string_view{}, nine,
                     checkdigit::kNumberLength,
                     static_cast<checkdigit::Result>(codes[line])})) {
      return false;
    }
  }
  return true;
}

template <typename Answer>
bool LineReader::AnswerCarried(Answer& answer) {
  const bool goOn = answer(CarriedLine());
  Reset();
  return goOn;
}

}  // namespace lines

#endif  // CHECKDIGIT_LINES_READER_HPP
