# Debian packages through CPack: `checkdigit` with the program and its manual
# page, `checkdigit-dev` with the headers, libraries and package files.
set(CPACK_PACKAGE_NAME checkdigit)
set(CPACK_PACKAGE_VENDOR "The checkdigit developers")
if(NOT CPACK_PACKAGE_CONTACT)
  set(CPACK_PACKAGE_CONTACT
      "The checkdigit developers <maintainers@checkdigit.example.org>")
endif()
# CPack puts a package-wide summary before every component's description
# unless the summary is its own default; each component below brings its own
# synopsis line instead.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_INSTALL_DIRECTORY checkdigit)
set(CPACK_PACKAGE_DIRECTORY "${PROJECT_BINARY_DIR}/packages")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/debian/compress-docs.cmake")

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# checkdigit-batch links libstdc++ dynamically; dpkg-shlibdeps names it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME checkdigit)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "${PROJECT_DESCRIPTION}
checkdigit takes one argument, trims its spaces, decides whether it is a
well-formed nine-character number and checks its check digit. It prints
the result code 0, 1, 2 or 3 and exits with the same code.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME checkdigit-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "Check-digit library for C++ (development files)
The static libraries and headers of the checkdigit scheme and its number
text toolkit, with a CMake package (checkdigit::checkdigit) and a
pkg-config file.")

# The changelog and copyright Debian asks of every package.
foreach(component IN ITEMS runtime development)
  set(package checkdigit)
  if(component STREQUAL "development")
    set(package checkdigit-dev)
  endif()
  install(FILES cmake/debian/changelog cmake/debian/copyright
          DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}" COMPONENT ${component})
endforeach()
install(FILES cmake/debian/lintian-overrides
        DESTINATION "${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides" RENAME checkdigit
        COMPONENT runtime)

include(CPack)
