# Fails when a binding's copy of the C interface's struct layouts is not
# what the layout writer gives for the header as it is, naming each file
# and the command that writes it again.
#   cmake -DWRITER=PROGRAM -DSOURCE=PROJECT_SOURCE_DIR -P layouts.cmake
set(copies
    "js:js/src/layout.js"
    "java:java/src/main/java/org/example/ninecheck/Layout.java"
    "rust:rust/src/layout.rs")
set(stale "")
foreach(copy IN LISTS copies)
  string(REPLACE ":" ";" copy "${copy}")
  list(GET copy 0 language)
  list(GET copy 1 path)
  execute_process(COMMAND "${WRITER}" ${language} OUTPUT_VARIABLE written RESULT_VARIABLE status)
  file(READ "${SOURCE}/${path}" kept)
  if(NOT status EQUAL 0 OR NOT written STREQUAL kept)
    string(APPEND stale "\n  ${WRITER} ${language} > ${path}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "The struct layouts a binding keeps are not the header's; write them again, from the top of the tree:${stale}")
endif()

# No binding holds a number of the header's by hand: a constant of the
# header's name given a number anywhere in a binding's sources but the files
# above is a copy that would not follow the header.
file(READ "${SOURCE}/capi/include/checkdigit/checkdigit.h" header)
string(REGEX MATCHALL "#define CHECKDIGIT_[A-Z0-9_]+ -?[0-9]+" defines "${header}")
set(names "")
foreach(define IN LISTS defines)
  string(REGEX REPLACE "#define CHECKDIGIT_([A-Z0-9_]+) .*" "\\1" name "${define}")
  list(APPEND names "${name}")
endforeach()
list(JOIN names "|" names)
file(GLOB_RECURSE sources RELATIVE "${SOURCE}"
     "${SOURCE}/js/src/*.js" "${SOURCE}/java/src/main/*.java" "${SOURCE}/java/validation/src/main/*.java"
     "${SOURCE}/rust/src/*.rs" "${SOURCE}/python/ninecheck/*.py" "${SOURCE}/spark/src/main/*.scala" "${SOURCE}/go/*.go")
set(copied "")
foreach(path IN LISTS sources)
  if(path MATCHES "^(js/src/layout.js|java/src/main/java/org/example/ninecheck/Layout.java|rust/src/layout.rs)$")
    continue()
  endif()
  file(STRINGS "${SOURCE}/${path}" lines REGEX "(^|[^A-Za-z0-9_])(${names})([^A-Za-z0-9_=][^=]*)?= *-?[0-9]")
  foreach(line IN LISTS lines)
    string(APPEND copied "\n  ${path}: ${line}")
  endforeach()
endforeach()
if(copied)
  message(FATAL_ERROR "These give a number of the header's by hand; take it from the file the layout writer writes:${copied}")
endif()
