// The JSON strings of the library and of checkdigit-batch: valid UTF-8 is
// copied, and each byte of every kind of ill-formed UTF-8 becomes the escape
// of its lone surrogate.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "checkdigit/explain.hpp"
#include "checkdigit/numtext.hpp"

namespace {

TEST(AppendJsonString, EscapesEachByteOfIllFormedUtf8AsALoneSurrogate) {
  const struct {
    std::string_view name;
    // A view made from a literal ends at its first NUL, so a row with a zero byte would need an
    // explicit length. A hex escape takes in every hex digit after it, which is why "\xe2\x82"
    // stands apart from the "A" that follows.
    std::string_view bytes;
    // The whole output, with its enclosing quotes. After a cut-short sequence, reading resumes at
    // the byte that broke it: E2 82 C3 A9 gives two escapes, then C3 A9 copied.
    std::string_view json;
  } cases[] = {
      {"quote, backslash, controls", "\"\\\x01\x1f\x7f",
       R"("\"\\\u0001\u001f)"
       "\x7f\""},
      {"two bytes", "\xc3\xa9", "\"\xc3\xa9\""},
      {"smallest of three bytes", "\xe0\xa0\x80", "\"\xe0\xa0\x80\""},
      {"last before the surrogates", "\xed\x9f\xbf", "\"\xed\x9f\xbf\""},
      {"first after the surrogates", "\xee\x80\x80", "\"\xee\x80\x80\""},
      {"smallest of four bytes", "\xf0\x90\x80\x80", "\"\xf0\x90\x80\x80\""},
      {"U+10FFFF", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
      {"stray continuation bytes", "\x80\xbf", R"("\udc80\udcbf")"},
      {"overlong C0", "\xc0\xaf", R"("\udcc0\udcaf")"},
      {"overlong C1", "\xc1\xbf", R"("\udcc1\udcbf")"},
      {"overlong E0 80..9F", "\xe0\x80\xaf\xe0\x9f\xbf",
       R"("\udce0\udc80\udcaf\udce0\udc9f\udcbf")"},
      {"overlong F0 80..8F", "\xf0\x80\x80\xaf\xf0\x8f\xbf\xbf",
       R"("\udcf0\udc80\udc80\udcaf\udcf0\udc8f\udcbf\udcbf")"},
      {"encoded surrogates ED A0..BF", "\xed\xa0\x80\xed\xbf\xbf",
       R"("\udced\udca0\udc80\udced\udcbf\udcbf")"},
      {"above U+10FFFF: F4 90", "\xf4\x90\x80\x80",
       R"("\udcf4\udc90\udc80\udc80")"},
      {"above U+10FFFF: F5..FF", "\xf5\x80\x80\x80\xf8\xfe\xff",
       R"("\udcf5\udc80\udc80\udc80\udcf8\udcfe\udcff")"},
      {"cut short by the end", "\xf0\x9d\x84", R"("\udcf0\udc9d\udc84")"},
      {"cut short by the end, two bytes", "A\xc3", R"("A\udcc3")"},
      {"cut short by the first byte of another character", "\xe2\x82\xc3\xa9",
       "\"\\udce2\\udc82\xc3\xa9\""},
      {"cut short by another character",
       "\xe2\x82"
       "A\xc3\xa9",
       "\"\\udce2\\udc82A\xc3\xa9\""},
  };
  for (const auto& [name, bytes, json] : cases) {
    // New for each row, since the routine appends.
    std::string written;
    checkdigit::numtext::AppendJsonString(written, bytes);
    EXPECT_EQ(written, json) << name;
    checkdigit::Json fixed;
    checkdigit::numtext::AppendJsonString(fixed, bytes);
    EXPECT_EQ(fixed.view(), json) << name;
  }
}

}  // namespace
