# checkdigit_mutable_source(VARIABLE SOURCE): sets VARIABLE to the file a
# target compiles for SOURCE, a path in this source folder: SOURCE itself,
# or in the mutation build a copy of it in this build folder, which
# tools/mutate_glue.py makes its mutants of, so that a run never changes
# the checkout, even one that is killed. The copy is written again whenever
# SOURCE changes, and the driver writes it again before a run.
function(checkdigit_mutable_source variable source)
  if(NOT CHECKDIGIT_MUTATION)
    set(${variable} "${source}" PARENT_SCOPE)
    return()
  endif()
  set(copy "${CMAKE_CURRENT_BINARY_DIR}/mutable/${source}")
  configure_file("${source}" "${copy}" COPYONLY)
  set(${variable} "${copy}" PARENT_SCOPE)
endfunction()
