# Fails unless the first line of the Debian changelog CHANGELOG is the entry
# of VERSION.
file(STRINGS "${CHANGELOG}" top LIMIT_COUNT 1)
string(REPLACE "." "\\." escaped "${VERSION}")
if(NOT top MATCHES "^checkdigit \\(${escaped}\\) ")
  message(FATAL_ERROR "the changelog's newest entry is '${top}', not version ${VERSION}")
endif()
