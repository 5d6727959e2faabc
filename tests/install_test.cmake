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
                      include/checkdigit/checkdigit.hpp include/checkdigit/numtext.hpp
                      include/checkdigit/version.hpp include/checkdigit/checkdigit.h
                      lib/libcheckdigit.so.1 lib/libcheckdigit.so lib/libcheckdigit.a
                      lib/pkgconfig/checkdigit.pc lib/pkgconfig/libcheckdigit.pc
                      lib/cmake/checkdigit/checkdigitConfigVersion.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

set(arguments 123456788 123456789 "  123456788  " "\t123456788" 12345678 1234567890
              "1234 5678" %12345678 +12345677 -12345677 $FFFFFFFF 900000005 905180000
              905180018 123456788garbage)
foreach(usePkgConfig IN ITEMS OFF ON)
  set(build "${WORK_DIR}/consumer-pkg-config-${usePkgConfig}")
  execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
              "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${build}" -G Ninja
              "-DCMAKE_PREFIX_PATH=${prefix}" "-DCONSUMER_USE_PKG_CONFIG=${usePkgConfig}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
  )
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  foreach(argument IN LISTS arguments)
    execute_process(COMMAND "${prefix}/bin/checkdigit" "${argument}" RESULT_VARIABLE program)
    execute_process(COMMAND "${build}/consumer" "${argument}" OUTPUT_VARIABLE library
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT library STREQUAL "${program}\n")
      message(FATAL_ERROR "'${argument}': program ${program}, consumer (pkg-config ${usePkgConfig}) ${library}")
    endif()
  endforeach()
endforeach()

foreach(using IN ITEMS package package-static pkg-config)
  set(build "${WORK_DIR}/c-consumer-${using}")
  execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
              "${CMAKE_COMMAND}" -S "${C_CONSUMER_DIR}" -B "${build}" -G Ninja
              "-DCMAKE_PREFIX_PATH=${prefix}" "-DCONSUMER_USING=${using}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
  )
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  foreach(argument IN LISTS arguments)
    execute_process(COMMAND "${prefix}/bin/checkdigit" "${argument}" RESULT_VARIABLE program)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${prefix}/lib"
                            "${build}/c_consumer" "${argument}"
                    OUTPUT_VARIABLE library COMMAND_ERROR_IS_FATAL ANY)
    # The code, then the sentence of why.
    if(NOT library MATCHES "^${program} [A-Z].*[.]\n$")
      message(FATAL_ERROR "'${argument}': program ${program}, C consumer (${using}) ${library}")
    endif()
  endforeach()
endforeach()

# The consumer's language standard is its own.
file(READ "${prefix}/lib/pkgconfig/checkdigit.pc" pc)
if(pc MATCHES "-std=")
  message(FATAL_ERROR "checkdigit.pc sets the language standard")
endif()

# Debian's own files go into the packages only.
if(EXISTS "${prefix}/share/lintian" OR EXISTS "${prefix}/share/doc")
  message(FATAL_ERROR "a plain install wrote Debian-only files under share/")
endif()
