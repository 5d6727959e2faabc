# Run by CPack on the staged packages before they are built. Each package
# gets the changelog and copyright Debian asks of it, and the lintian
# overrides of its component (COMPONENT.lintian-overrides) where it has
# some; manual pages and changelogs are compressed with gzip -9n, as Debian
# wants them.
set(source "${CPACK_CHECKDIGIT_DEBIAN_DIR}")
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER "${component}" upper)
  set(package "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}")
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component}${CPACK_PACKAGING_INSTALL_PREFIX}")
  file(COPY "${source}/changelog" "${source}/copyright" DESTINATION "${root}/share/doc/${package}")
  if(EXISTS "${source}/${component}.lintian-overrides")
    file(MAKE_DIRECTORY "${root}/share/lintian/overrides")
    file(COPY_FILE "${source}/${component}.lintian-overrides" "${root}/share/lintian/overrides/${package}")
  endif()
endforeach()

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER staged INCLUDE REGEX "/share/(man/man[13]/[^/]+\\.[13]|doc/[^/]+/changelog)$")
foreach(file IN LISTS staged)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
