# Target helpers: sources are globbed per folder, so adding a file needs no CMake edit.

# Off by default: a newer compiler's new warnings must not break a user's or a distribution's
# build. scripts/test turns it on.
option(BREVAK_WERROR "Treat compiler warnings as errors" OFF)

function(brevak_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports a false overlap in `"text" + std::string&&` at -O2 (GCC bug 105329): every
  # string concatenation would be a warning in the Release build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  # The fuzz build uses clang, whose extra warnings must not stop a smoke run.
  if(BREVAK_WERROR AND NOT BREVAK_FUZZ)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

function(_brevak_sources out)
  cmake_parse_arguments(A "" "" "GLOBS;EXCLUDE" ${ARGN})
  set(files)
  foreach(g IN LISTS A_GLOBS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${g})
    list(APPEND files ${found})
  endforeach()
  foreach(e IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM files ${CMAKE_SOURCE_DIR}/${e})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# An empty folder gives an INTERFACE target, so dependants link before the folder has code.
function(brevak_library name kind)
  cmake_parse_arguments(A "" "" "GLOBS;EXCLUDE;LIBS" ${ARGN})
  _brevak_sources(srcs GLOBS ${A_GLOBS} EXCLUDE ${A_EXCLUDE})
  if(srcs)
    add_library(${name} ${kind} ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LIBS})
    brevak_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LIBS})
  endif()
endfunction()

function(brevak_program name)
  cmake_parse_arguments(A "" "" "GLOBS;LIBS" ${ARGN})
  _brevak_sources(srcs GLOBS ${A_GLOBS})
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BREVAK_BIN_DIR})
  brevak_warnings(${name})
endfunction()

# Generates the client header and interface tables of a Wayland protocol file with
# wayland-scanner and builds them into `target`; the header is included as
# "platform/focus/protocol/<name>-client.h".
function(brevak_wayland_protocol target xml)
  if(NOT WAYLAND_SCANNER)
    message(FATAL_ERROR "wayland-scanner was not found (scripts/deps installs libwayland-dev)")
  endif()
  get_filename_component(base ${xml} NAME_WE)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${xml})
  get_filename_component(reldir ${rel} DIRECTORY)
  set(outdir ${CMAKE_BINARY_DIR}/generated/${reldir})
  set(header ${outdir}/${base}-client.h)
  set(code ${outdir}/${base}-protocol.c)
  add_custom_command(OUTPUT ${header} ${code}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
    DEPENDS ${xml}
    VERBATIM)
  target_sources(${target} PRIVATE ${header} ${code})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
