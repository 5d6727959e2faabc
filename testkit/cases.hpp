// The answers to one command-line argument, written once and run three ways:
// through `checkdigit::Decide`, through the checkdigit program, and as lines
// of checkdigit-batch. No argument holds a NUL, a CR or an LF, so each is
// also a line. With them, the heads and the digit that completes each.
#ifndef CHECKDIGIT_TESTKIT_CASES_HPP
#define CHECKDIGIT_TESTKIT_CASES_HPP

#include <cstdint>
#include <optional>
#include <string_view>

#include "checkdigit/checkdigit.hpp"

namespace testkit {

struct ArgumentCase {
  std::string_view argument;
  checkdigit::Result result;
};

using enum checkdigit::Result;

inline constexpr ArgumentCase kArgumentCases[] = {
    {"123456788", Valid},
    {"123456789", Invalid},
    {"  123456788  ", Valid},      // spaces are trimmed
    {"\t123456788\t", Malformed},  // tabs are not: eleven characters
    {"\t12345677", Valid},         // a leading tab is integer text
    {"", Malformed},
    {"     ", Malformed},
    {"12345678", Malformed},
    {"1234567890", Malformed},
    {"1234 5678", Malformed},
    {" 1234567 8 ", Malformed},
    {"00000000x", Malformed},
    {"%12345678", Malformed},  // a digit too large for the base
    {"&12345678", Malformed},
    {"-        ", Malformed},  // a sign with no digit after it
    {"000000000", Valid},
    {"+12345677", Valid},
    {"-12345677", Valid},
    {"+12345678", Invalid},
    {"$FFFFFFFF", Invalid},  // hexadecimal -1
    {"$12345678", Invalid},
    {"0x1234561", Valid},
    {"900000004", Valid},   // the block's excluded bounds are
    {"905180009", Valid},   // valid by the plain rule
    {"900000005", Valid},   // first of the block, one higher
    {" 905180000", Valid},  // 9 expected; 0 counts as one higher
    {"905180008", Invalid},
    {"900000014", Invalid},  // two higher is not accepted
    {"905180018", Invalid},  // one higher, above the block
    {"\xff\xfe", Malformed},
    {"123456788garbage", Malformed},
    // Well formed, but the head's check digit is no digit of its base, so
    // no check digit is accepted.
    {"%10101010", Invalid},
    {"&47373020", Invalid},
    {"900000003", Invalid},  // 4 and 5 are accepted
};

struct HeadCase {
  std::string_view head;
  std::optional<std::int32_t> digit;  // none: no digit completes it
};

inline constexpr HeadCase kHeadCases[] = {
    {"12345678", 8},
    {" 90518000  ", 9},  // trimmed; the plain digit inside the block
    {"+1234567", 7},
    {"\t1234567", 7},
    {"0x123456", 1},
    {"", std::nullopt},
    {"1234", std::nullopt},
    {"123456789", std::nullopt},  // a whole number is no head
    {"%1010101", std::nullopt},   // 7 is no binary digit
    {"1234 567", std::nullopt},
};

}  // namespace testkit

#endif  // CHECKDIGIT_TESTKIT_CASES_HPP
