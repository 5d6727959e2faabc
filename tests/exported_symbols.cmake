# The shared library LIBRARY must export exactly the calls that HEADER
# declares, each under the version node of the release that brought it, and
# nothing else.
execute_process(COMMAND "${NM}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(exported "")
foreach(line IN LISTS lines)
  if(line MATCHES " A CHECKDIGIT_[0-9.]+(@@CHECKDIGIT_[0-9.]+)?$")
    continue()  # a version node itself
  endif()
  # Each call under the node of the release that brought it: 1, or 1.2.
  if(NOT line MATCHES " T ([A-Za-z0-9_]+)@@CHECKDIGIT_1(\\.2)?$")
    message(FATAL_ERROR "exported, but not a call of the header's interface: ${line}")
  endif()
  list(APPEND exported "${CMAKE_MATCH_1}")
endforeach()

file(READ "${HEADER}" header)
string(REGEX MATCHALL "CHECKDIGIT_API [^;(]*[ *](checkdigit_[a-z0-9_]+)\\(" declarations "${header}")
set(declared "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE ".*[ *](checkdigit_[a-z0-9_]+)\\($" "\\1" name "${declaration}")
  list(APPEND declared "${name}")
endforeach()

list(SORT exported)
list(SORT declared)
if(NOT exported STREQUAL declared OR declared STREQUAL "")
  message(FATAL_ERROR "exported: ${exported}\ndeclared: ${declared}")
endif()
list(LENGTH declared count)
message(STATUS "${count} calls declared and exported")
