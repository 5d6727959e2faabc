# Debian packages through CPack: `checkdigit` with the programs and their
# manual pages, `libcheckdigit1` with the C interface's shared library (named,
# as Debian names such packages, after its SONAME), `checkdigit-dev` with the
# headers, the library's link and static archive, and package files, and,
# where the SQLite extension is built, `libsqlite3-mod-checkdigit` with it,
# and where the PostgreSQL extension is, `postgresql-MAJOR-checkdigit` with
# it, for the server major version that pg_config names.
set(CPACK_PACKAGE_NAME checkdigit)
set(CPACK_PACKAGE_VENDOR "checkdigit developers")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT "checkdigit developers <checkdigit@example.org>")
endif()
# CPack puts a package-wide summary before every component's description
# unless the summary is its own default; each component below brings its own
# synopsis line instead.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_INSTALL_DIRECTORY checkdigit)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime library development)
if(TARGET checkdigit_sqlite)
  list(APPEND CPACK_COMPONENTS_ALL sqlite)
endif()
if(TARGET checkdigit_postgres)
  list(APPEND CPACK_COMPONENTS_ALL postgres)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the shared libraries the programs need, if any.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME checkdigit)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${PROJECT_DESCRIPTION}
checkdigit takes one argument, trims its spaces, decides whether it is a
well-formed nine-character number and checks its check digit. It prints
the result code 0, 1, 2 or 3 and exits with the same code.
checkdigit-batch answers every line of files or of standard input the same
way, in one process.")
get_target_property(capi_soversion checkdigit_capi_shared SOVERSION)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libcheckdigit${capi_soversion})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
# A shlibs file, so that what links the library depends on this package, and
# the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# An empty postinst and postrm of its own keep CPack from writing ones that
# call ldconfig.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA "${PROJECT_SOURCE_DIR}/cmake/debian/triggers"
    "${PROJECT_SOURCE_DIR}/cmake/debian/postinst" "${PROJECT_SOURCE_DIR}/cmake/debian/postrm")
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "Check-digit library (C interface)
libcheckdigit decides whether a nine-digit number carries a valid check
digit, explains why not, completes a head with its check digit and says in
one sentence what is wrong, for programs in C and in any language that calls
C.")
# Named as Debian names SQLite's loadable modules.
set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME libsqlite3-mod-checkdigit)
set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_SQLITE_PACKAGE_ENHANCES sqlite3)
set(CPACK_DEBIAN_SQLITE_DESCRIPTION "Check-digit functions for SQLite
A loadable SQLite extension (.load /usr/lib/<triplet>/sqlite3/checkdigit):
checkdigit_decide, checkdigit_is_valid, checkdigit_explain,
checkdigit_check_digit, checkdigit_complete, checkdigit_compact and
checkdigit_sentence, deterministic, for CHECK constraints, indexes and
generated columns; and the table-valued checkdigit_generate, which makes
numbers to test with.")
# Named as Debian names a server extension: after the server's major version,
# whose package it needs.
if(TARGET checkdigit_postgres)
  execute_process(COMMAND "${PG_CONFIG}" --version OUTPUT_VARIABLE pg_version COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "[0-9]+" PG_MAJOR "${pg_version}")
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_NAME postgresql-${PG_MAJOR}-checkdigit)
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_SECTION database)
  set(CPACK_DEBIAN_POSTGRES_PACKAGE_DEPENDS "postgresql-${PG_MAJOR}")
  set(CPACK_DEBIAN_POSTGRES_DESCRIPTION "Check-digit functions for PostgreSQL ${PG_MAJOR}
The PostgreSQL extension checkdigit (CREATE EXTENSION checkdigit): the
decision of a nine-digit number's check digit, its explanation, completion
and sentence as immutable, parallel-safe functions, for CHECK constraints,
indexes and generated columns; and checkdigit_generate, which makes
numbers to test with.")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME checkdigit-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libcheckdigit${capi_soversion} (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Check-digit library for C and C++ (development files)
The C++20 library of the checkdigit scheme (its headers and its static
many-at-once kernels) and its number text toolkit, with a CMake package
(checkdigit::checkdigit) and a pkg-config file; and the C interface's
header, link and static library (checkdigit::capi_shared,
checkdigit::capi_static, pkg-config libcheckdigit) and its manual page,
checkdigit(3).")

# The changelog, copyright and lintian overrides belong to the packages
# alone, not to a plain install: they are added to the staged packages.
set(CPACK_CHECKDIGIT_DEBIAN_DIR "${PROJECT_SOURCE_DIR}/cmake/debian")
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debian/stage-debian-files.cmake")

include(CPack)
