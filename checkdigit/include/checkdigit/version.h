/* The version of checkdigit: the one place it is written. The build, the
 * packages, the programs' --version and the C interface all read it here.
 * Compiles as C and as C++. */
#ifndef CHECKDIGIT_VERSION_H
#define CHECKDIGIT_VERSION_H

/* A C header's constants are macros, and the string is made by the
 * preprocessor, which quotes the version's text as it stands.
 * NOLINTBEGIN(cppcoreguidelines-macro-usage,bugprone-macro-parentheses) */

#define CHECKDIGIT_VERSION_MAJOR 1
#define CHECKDIGIT_VERSION_MINOR 1
#define CHECKDIGIT_VERSION_PATCH 0

/* MAJOR * 10000 + MINOR * 100 + PATCH: 10203 for 1.2.3, for comparing. */
#define CHECKDIGIT_VERSION_NUMBER                                      \
  (CHECKDIGIT_VERSION_MAJOR * 10000 + CHECKDIGIT_VERSION_MINOR * 100 + \
   CHECKDIGIT_VERSION_PATCH)

/* "MAJOR.MINOR.PATCH", such as "1.2.3". */
#define CHECKDIGIT_VERSION_QUOTE(text) #text
#define CHECKDIGIT_VERSION_TEXT(major, minor, patch) \
  CHECKDIGIT_VERSION_QUOTE(major.minor.patch)
#define CHECKDIGIT_VERSION_STRING                                             \
  CHECKDIGIT_VERSION_TEXT(CHECKDIGIT_VERSION_MAJOR, CHECKDIGIT_VERSION_MINOR, \
                          CHECKDIGIT_VERSION_PATCH)

/* NOLINTEND(cppcoreguidelines-macro-usage,bugprone-macro-parentheses) */

#endif /* CHECKDIGIT_VERSION_H */
