# What `cmake --install` puts under the prefix, in three components:
#   runtime      the programs and their manual pages
#   library      the C interface's shared library, libcheckdigit.so.1
#   development  the headers, the C interface's link and static library and
#                its manual page, a CMake package and pkg-config files, for
#                programs that use the library, and the C++ library's
#                compiled part, libcheckdigit++.a
include(CMakePackageConfigHelpers)

install(TARGETS checkdigit_program checkdigit_batch_program RUNTIME COMPONENT runtime)
install(FILES "${PROJECT_BINARY_DIR}/man/checkdigit.1" "${PROJECT_BINARY_DIR}/man/checkdigit-batch.1"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)

# C++ consumers include <checkdigit/checkdigit.hpp> (and
# <checkdigit/numtext.hpp>, which it includes) and link libcheckdigit++ for
# the many-at-once calls of <checkdigit/many.hpp>; C consumers include
# <checkdigit/checkdigit.h> and link libcheckdigit.
install(DIRECTORY numtext/include/ checkdigit/include/ capi/include/
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
install(FILES "${PROJECT_BINARY_DIR}/man/checkdigit.3" ${checkdigit_call_pages}
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man3" COMPONENT development)
install(TARGETS checkdigit_numtext checkdigit_checkdigit checkdigit_capi_shared checkdigit_capi_static
        EXPORT checkdigitTargets
        LIBRARY COMPONENT library NAMELINK_COMPONENT development
        ARCHIVE COMPONENT development
        INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")

set(checkdigit_package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/checkdigit")
install(EXPORT checkdigitTargets NAMESPACE checkdigit::
        DESTINATION "${checkdigit_package_dir}" COMPONENT development)
configure_package_config_file(
    cmake/checkdigitConfig.cmake.in "${PROJECT_BINARY_DIR}/checkdigitConfig.cmake"
    INSTALL_DESTINATION "${checkdigit_package_dir}"
)
write_basic_package_version_file(
    "${PROJECT_BINARY_DIR}/checkdigitConfigVersion.cmake" COMPATIBILITY SameMajorVersion
)
install(FILES "${PROJECT_BINARY_DIR}/checkdigitConfig.cmake"
              "${PROJECT_BINARY_DIR}/checkdigitConfigVersion.cmake"
        DESTINATION "${checkdigit_package_dir}" COMPONENT development)

# The pkg-config files name the prefix they are installed under, which is
# known only then (`cmake --install --prefix`): each is configured now with
# the prefix left as @CMAKE_INSTALL_PREFIX@, and again as it is installed.
set(checkdigit_pc_prefix "@CMAKE_INSTALL_PREFIX@")
foreach(pc IN ITEMS checkdigit libcheckdigit)
  configure_file(cmake/${pc}.pc.in "${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc.in" @ONLY)
  install(CODE "configure_file(\"${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc.in\"
                               \"${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc\" @ONLY)"
          COMPONENT development)
  install(FILES "${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT development)
endforeach()
