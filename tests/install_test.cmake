# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# configures, builds and runs the consumer projects against it: the C++ one
# once through the CMake package and once through pkg-config, the C one
# (C_CONSUMER_DIR) through the package's shared and static libraries and
# through pkg-config. For every argument below each consumer must give the
# installed program's code.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
)
foreach(file IN ITEMS bin/checkdigit share/man/man1/checkdigit.1
                      bin/checkdigit-batch share/man/man1/checkdigit-batch.1
                      share/man/man3/checkdigit.3
                      include/checkdigit/checkdigit.hpp include/checkdigit/numtext.hpp
                      include/checkdigit/version.h include/checkdigit/checkdigit.h
                      lib/libcheckdigit.so.1 lib/libcheckdigit.so lib/libcheckdigit.a
                      lib/libcheckdigit++.a
                      lib/pkgconfig/checkdigit.pc lib/pkgconfig/libcheckdigit.pc
                      lib/cmake/checkdigit/checkdigitConfigVersion.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# man 3 finds the C interface's page by each call's name.
file(STRINGS "${prefix}/include/checkdigit/checkdigit.h" declarations REGEX "^CHECKDIGIT_API ")
foreach(declaration IN LISTS declarations)
  string(REGEX MATCH "(checkdigit_[a-z0-9_]+)\\(" call "${declaration}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANWIDTH=80 "${MAN}" -M "${prefix}/share/man" -P cat 3 "${CMAKE_MATCH_1}"
                  OUTPUT_VARIABLE page COMMAND_ERROR_IS_FATAL ANY)
  if(NOT page MATCHES "^CHECKDIGIT\\(3\\) ")
    message(FATAL_ERROR "man 3 ${CMAKE_MATCH_1} finds no page of the C interface:\n${page}")
  endif()
endforeach()

set(arguments 123456788 123456789 "  123456788  " "\t123456788" 12345678 1234567890
              "1234 5678" %12345678 +12345677 -12345677 $FFFFFFFF 900000005 905180000
              905180018 123456788garbage)
# Builds the consumer project SOURCE in WORK_DIR/NAME against the prefix,
# configured with DEFINE, and runs its program PROGRAM on every argument: its
# line must be the installed program's code, then what matches AFTER.
function(consume name source define program after)
  set(build "${WORK_DIR}/${name}")
  execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
              "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -G Ninja
              "-DCMAKE_PREFIX_PATH=${prefix}" "${define}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
  )
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  foreach(argument IN LISTS arguments)
    execute_process(COMMAND "${prefix}/bin/checkdigit" "${argument}" RESULT_VARIABLE code)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${prefix}/lib"
                            "${build}/${program}" "${argument}"
                    OUTPUT_VARIABLE line COMMAND_ERROR_IS_FATAL ANY)
    if(NOT line MATCHES "^${code}${after}\n$")
      message(FATAL_ERROR "'${argument}': program ${code}, ${name} ${line}")
    endif()
  endforeach()
endfunction()

foreach(usePkgConfig IN ITEMS OFF ON)
  consume(consumer-pkg-config-${usePkgConfig} "${CONSUMER_DIR}" "-DCONSUMER_USE_PKG_CONFIG=${usePkgConfig}"
          consumer "")
endforeach()
# The C consumer prints the code, then the sentence of why.
foreach(using IN ITEMS package package-static pkg-config)
  consume(c-consumer-${using} "${C_CONSUMER_DIR}" "-DCONSUMER_USING=${using}" c_consumer " [A-Z].*[.]")
endforeach()

# A prefix outside the system's, as the README says to build against one:
# pkg-config's flags and an rpath to its libdir, and no LD_LIBRARY_PATH.
find_program(PKG_CONFIG pkg-config REQUIRED)
find_program(C_COMPILER cc REQUIRED)
set(found "")
foreach(query IN ITEMS --cflags --libs --variable=libdir)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
                          "${PKG_CONFIG}" ${query} libcheckdigit
                  OUTPUT_VARIABLE answer OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  list(APPEND found "${answer}")
endforeach()
list(GET found 2 libdir)
list(GET found 0 cflags)
list(GET found 1 libs)
# The paths are the prefix's own, which a user's rpath keeps as it is.
if(NOT libdir STREQUAL "${prefix}/lib" OR NOT cflags STREQUAL "-I${prefix}/include"
   OR NOT libs STREQUAL "-L${prefix}/lib -lcheckdigit")
  message(FATAL_ERROR "pkg-config named other paths than the prefix's: ${found}")
endif()
separate_arguments(flags UNIX_COMMAND "${cflags} ${libs}")
execute_process(COMMAND "${C_COMPILER}" "${C_CONSUMER_DIR}/main.c" ${flags} "-Wl,-rpath,${libdir}"
                        -o "${WORK_DIR}/rpath-consumer" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env --unset=LD_LIBRARY_PATH "${WORK_DIR}/rpath-consumer" 123456789
                OUTPUT_VARIABLE line COMMAND_ERROR_IS_FATAL ANY)
if(NOT line MATCHES "^1 The check digit is 9 and 8 was expected[.]\n$")
  message(FATAL_ERROR "the program built with an rpath printed '${line}'")
endif()

# The consumer's language standard is its own.
file(READ "${prefix}/lib/pkgconfig/checkdigit.pc" pc)
if(pc MATCHES "-std=")
  message(FATAL_ERROR "checkdigit.pc sets the language standard")
endif()

# Debian's own files go into the packages only.
if(EXISTS "${prefix}/share/lintian" OR EXISTS "${prefix}/share/doc")
  message(FATAL_ERROR "a plain install wrote Debian-only files under share/")
endif()
