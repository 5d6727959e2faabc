# Every call that HEADER declares is named where people look for the C
# interface's calls: the NAME line of its manual page MANPAGE (what whatis
# and apropos read, each name after the \% that keeps it whole) and the
# README's list of them, between the heading of
# its C section and the next heading.
file(READ "${HEADER}" header)
string(REGEX MATCHALL "CHECKDIGIT_API [^;(]*[ *](checkdigit_[a-z0-9_]+)\\(" declarations "${header}")
file(READ "${MANPAGE}" page)
string(REGEX MATCH "\\.SH NAME\n([^.]*)\\\\-" name_line "${page}")
set(name_line "${CMAKE_MATCH_1}")
file(READ "${README}" readme)
string(REGEX MATCH "\n### From C[^\n]*\n(.*)" c_section "${readme}")
string(REGEX REPLACE "\n#+ .*" "" c_section "${CMAKE_MATCH_1}")
set(missing "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE ".*[ *](checkdigit_[a-z0-9_]+)\\($" "\\1" call "${declaration}")
  if(NOT name_line MATCHES "(^|[ \n])(\\\\%)?${call}(,|[ \n])")
    list(APPEND missing "${call} (the manual page's NAME)")
  endif()
  if(NOT c_section MATCHES "`${call}`")
    list(APPEND missing "${call} (the README's C calls)")
  endif()
endforeach()
if(missing OR declarations STREQUAL "" OR name_line STREQUAL "" OR c_section STREQUAL "")
  string(JOIN "\n  " missing ${missing})
  message(FATAL_ERROR "not named:\n  ${missing}")
endif()
