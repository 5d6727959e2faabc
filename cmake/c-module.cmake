# checkdigit_add_c_module(TARGET EXPORTS MAP SOURCES SOURCE...): a loadable
# module in C99 over the library's C interface, which it carries inside it
# (linked statically), exporting only what the version script MAP lists, not
# the C interface; in developer builds its warnings are errors. The SQLite
# and DuckDB extensions and the JNI glue are such modules.
function(checkdigit_add_c_module target)
  cmake_parse_arguments(PARSE_ARGV 1 module "" "EXPORTS" "SOURCES")
  add_library(${target} MODULE ${module_SOURCES})
  set_target_properties(${target} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF
                        C_VISIBILITY_PRESET hidden LINK_DEPENDS "${module_EXPORTS}")
  target_link_libraries(${target} PRIVATE checkdigit::capi_static)
  target_link_options(${target} PRIVATE "LINKER:--version-script=${module_EXPORTS}")
  if(CHECKDIGIT_DEVELOPER_MODE)
    target_compile_options(${target} PRIVATE -Wall -Wextra -pedantic -Werror)
  endif()
endfunction()
