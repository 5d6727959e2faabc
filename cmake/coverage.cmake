# The coverage build's report: after the tests, `cmake --build --preset
# coverage-report` reads what each language's tool measured and writes a
# report a language into coverage/ (tools/coverage_report.py), failing
# when a branch of a held file is not taken. Each build starts a new
# measurement.
string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
find_program(CHECKDIGIT_LLVM_COV NAMES llvm-cov-${clang_major} llvm-cov REQUIRED)
find_program(CHECKDIGIT_LLVM_PROFDATA NAMES llvm-profdata-${clang_major} llvm-profdata REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(measured cxx)
foreach(language IN ITEMS PYTHON JS GO JAVA RUST)
  if(CHECKDIGIT_${language})
    string(TOLOWER "${language}" name)
    list(APPEND measured ${name})
  endif()
endforeach()

set(data "${CMAKE_BINARY_DIR}/coverage")
add_custom_target(
    coverage_clean ALL
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${data}/profiles" "${data}/python" "${data}/js" "${data}/go.out" "${data}/rust"
            "${data}/c8" "${CMAKE_BINARY_DIR}/java/maven/jacoco.exec" "${CMAKE_BINARY_DIR}/java/validation/jacoco.exec"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${data}/profiles" "${data}/python"
    COMMENT "Starting a new coverage measurement"
    VERBATIM
)
add_custom_target(
    coverage_report
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/tools/coverage_report.py" "${CMAKE_BINARY_DIR}"
            "${PROJECT_SOURCE_DIR}" "${CHECKDIGIT_LLVM_COV}" "${CHECKDIGIT_LLVM_PROFDATA}" ${measured}
    COMMENT "Writing the coverage reports"
    VERBATIM
)
