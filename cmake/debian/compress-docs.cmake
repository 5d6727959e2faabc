# Run by CPack on the staged packages before they are built: Debian wants
# manual pages and changelogs compressed with gzip -9n.
file(GLOB_RECURSE checkdigit_staged LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER checkdigit_staged INCLUDE REGEX "/share/(man/man1/[^/]+\\.1|doc/[^/]+/changelog)$")
foreach(file IN LISTS checkdigit_staged)
  execute_process(COMMAND gzip -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
