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
