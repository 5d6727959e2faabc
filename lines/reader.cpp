#include "reader.hpp"

#include <cstdint>
#include <string_view>

#include "checkdigit/checkdigit.hpp"
#include "checkdigit/numtext.hpp"

namespace lines {

void LineReader::Carry(std::string_view bytes) {
  for (const char character : bytes) {
    if (pendingCarriageReturn_) {
      pendingCarriageReturn_ = false;
      TakeCharacter('\r');
    }
    if (character == '\r') {
      pendingCarriageReturn_ = true;
    } else {
      TakeCharacter(character);
    }
  }
}

void LineReader::TakeCharacter(char character) {
  if (keepLines_) {
    text_ += character;
  }
  if (character == ' ') {
    // Leading spaces are no part of the trimmed line; the others are once
    // another character follows them.
    if (keptLength_ != 0) {
      ++pendingSpaces_;
    }
    return;
  }
  keptLength_ += pendingSpaces_;
  for (; pendingSpaces_ != 0 && kept_.size() <= checkdigit::kNumberLength;
       --pendingSpaces_) {
    kept_.Append(' ');
  }
  pendingSpaces_ = 0;
  kept_.Append(character);
  ++keptLength_;
}

Line LineReader::CarriedLine() const noexcept {
  // A trimmed line of ten characters or more is malformed, and only its
  // first ten are kept.
  const checkdigit::Result result = keptLength_ > checkdigit::kNumberLength
                                        ? checkdigit::Result::Malformed
                                        : checkdigit::Decide(kept_);
  return {text_, kept_, keptLength_, result};
}

void LineReader::Reset() noexcept {
  carrying_ = false;
  pendingCarriageReturn_ = false;
  kept_ = {};
  keptLength_ = 0;
  pendingSpaces_ = 0;
  text_.clear();
}

}  // namespace lines
