/*
 * Trims through TrimSpacesView and returns an owning string.
 */
#include "checkdigit/numtext.hpp"

#include <string>
#include <string_view>

namespace checkdigit::numtext {

std::string TrimSpaces(std::string_view text) {
  // The copy stays valid after the bytes of `text` are gone.
  return std::string{TrimSpacesView(text)};
}

}  // namespace checkdigit::numtext
