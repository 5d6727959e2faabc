# checkdigit_static_program(TARGET): links the program TARGET statically
# unless CHECKDIGIT_STATIC_PROGRAM is off (the sanitizer builds turn it off).
# A run of checkdigit is one decision, so start-up is most of its cost, and a
# static program needs no dynamic loader; and every address of a runtime
# error report then lies in the program file.
function(checkdigit_static_program target)
  if(CHECKDIGIT_STATIC_PROGRAM)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
