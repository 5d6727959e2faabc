# What `cmake --install` puts under the prefix, in two components:
#   runtime      the programs and their manual pages
#   development  the headers, a CMake package and a pkg-config file, for
#                programs that use the library (it is header only)
include(CMakePackageConfigHelpers)

install(TARGETS checkdigit_program checkdigit_batch_program RUNTIME COMPONENT runtime)
install(FILES "${PROJECT_BINARY_DIR}/man/checkdigit.1" "${PROJECT_BINARY_DIR}/man/checkdigit-batch.1"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT runtime)

# Consumers include <checkdigit/checkdigit.hpp> (and <checkdigit/numtext.hpp>,
# which it includes); the libraries are header only.
install(DIRECTORY numtext/include/ checkdigit/include/ "${PROJECT_BINARY_DIR}/include/"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT development)
install(TARGETS checkdigit_numtext checkdigit_checkdigit
        EXPORT checkdigitTargets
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

file(RELATIVE_PATH checkdigit_pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
configure_file(cmake/checkdigit.pc.in "${PROJECT_BINARY_DIR}/checkdigit.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/checkdigit.pc"
        DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig" COMPONENT development)
