// What a program that answers the lines of files exits with, as
// checkdigit-batch does and as every surface that counts lines reports it.
#ifndef CHECKDIGIT_LINES_STATUSES_HPP
#define CHECKDIGIT_LINES_STATUSES_HPP

namespace lines {

// Besides the worst result of the lines answered (0 when every line was
// valid, 1 when some was invalid, 2 when some was malformed):
inline constexpr int ExitUsage = 3;             // a usage error
inline constexpr int ExitUnreadableFile = 100;  // an input failed

}  // namespace lines

#endif  // CHECKDIGIT_LINES_STATUSES_HPP
