# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# configures, builds and runs the consumer project against it, once through
# the CMake package and once through pkg-config.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(
    COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
)
foreach(file IN ITEMS bin/checkdigit share/man/man1/checkdigit.1
                      bin/checkdigit-batch share/man/man1/checkdigit-batch.1
                      include/checkdigit/checkdigit.hpp include/checkdigit/numtext.hpp
                      lib/pkgconfig/checkdigit.pc lib/cmake/checkdigit/checkdigitConfigVersion.cmake)
  if(NOT EXISTS "${prefix}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

foreach(usePkgConfig IN ITEMS OFF ON)
  set(build "${WORK_DIR}/consumer-pkg-config-${usePkgConfig}")
  execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/lib/pkgconfig"
              "${CMAKE_COMMAND}" -S "${CONSUMER_DIR}" -B "${build}" -G Ninja
              "-DCMAKE_PREFIX_PATH=${prefix}" "-DCONSUMER_USE_PKG_CONFIG=${usePkgConfig}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY
  )
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${build}" OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${build}/consumer" OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
  if(NOT output STREQUAL "check digit 8, result 0\n")
    message(FATAL_ERROR "consumer (pkg-config ${usePkgConfig}) printed: ${output}")
  endif()
endforeach()
