# checkdigit_target_platform(SYSTEM ARCHITECTURE): the system and processor
# the build targets, in the words bindings name platforms with: SYSTEM is
# linux, macos, windows or CMake's own name lowercased; ARCHITECTURE is
# x86_64, aarch64 or CMake's own name lowercased. Each binding spells them
# as its host does.
function(checkdigit_target_platform system architecture)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(${architecture} x86_64 PARENT_SCOPE)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
    set(${architecture} aarch64 PARENT_SCOPE)
  else()
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" lowered)
    set(${architecture} "${lowered}" PARENT_SCOPE)
  endif()
  if(APPLE)
    set(${system} macos PARENT_SCOPE)
  elseif(WIN32)
    set(${system} windows PARENT_SCOPE)
  else()
    string(TOLOWER "${CMAKE_SYSTEM_NAME}" lowered)
    set(${system} "${lowered}" PARENT_SCOPE)
  endif()
endfunction()
