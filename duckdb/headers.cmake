# Fetches the tarball at URL, unless TARBALL already holds it, checks it
# against SHA512, and takes from it DuckDB's C extension headers, duckdb.h
# and duckdb_extension.h, into DESTINATION.
#
#   cmake -D URL=... -D SHA512=... -D TARBALL=... -D DESTINATION=... -P headers.cmake
file(DOWNLOAD "${URL}" "${TARBALL}" EXPECTED_HASH "SHA512=${SHA512}" STATUS download)
list(GET download 0 status)
if(NOT status EQUAL 0)
  list(GET download 1 error)
  message(FATAL_ERROR "DuckDB's headers could not be fetched from ${URL} (${error}): "
                      "set CHECKDIGIT_DUCKDB_INCLUDE_DIR to a folder that holds them")
endif()
file(ARCHIVE_EXTRACT INPUT "${TARBALL}" DESTINATION "${DESTINATION}"
     PATTERNS package/src/duckdb/src/include/duckdb.h package/src/duckdb/src/include/duckdb_extension.h)
