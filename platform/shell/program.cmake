# tolvar_add_program(NAME <program> WEB_DIST <vite dist folder> [WEB_STAMP <file>]
#                    SOURCES <entry and command sources…> [LIBS <libraries…>])
# Builds bin/<program> (the window) and bin/<program>-testhost (loopback HTTP)
# from the same sources and the same embedded front end. One source names the
# program's description with TOLVAR_PROGRAM(…); the generated header
# "<program>_files.h" declares tolvar::embedded::<program>_files().
include_guard(GLOBAL)
include(${CMAKE_SOURCE_DIR}/platform/embed/embed.cmake)

function(tolvar_add_program)
  cmake_parse_arguments(ARG "" "NAME;WEB_DIST;WEB_STAMP" "SOURCES;LIBS" ${ARGN})
  string(MAKE_C_IDENTIFIER ${ARG_NAME} id)
  if(NOT ARG_WEB_STAMP)
    set(ARG_WEB_STAMP ${ARG_WEB_DIST}/.tolvar-inputs.sha256)
  endif()
  tolvar_embed_files(NAME ${id} DIST ${ARG_WEB_DIST} STAMP ${ARG_WEB_STAMP}
    SOURCES_VAR embedded INCLUDE_VAR embedded_dir)
  add_library(${id}_program OBJECT ${ARG_SOURCES} ${embedded})
  add_dependencies(${id}_program ${id}_embed)
  target_include_directories(${id}_program PUBLIC ${embedded_dir})
  target_link_libraries(${id}_program PUBLIC tolvar_shell ${ARG_LIBS})

  add_executable(${ARG_NAME} ${CMAKE_SOURCE_DIR}/platform/shell/window_main.cpp)
  target_link_libraries(${ARG_NAME} PRIVATE ${id}_program tolvar_shell_window)
  add_executable(${ARG_NAME}-testhost ${CMAKE_SOURCE_DIR}/platform/shell/testhost/testhost_main.cpp)
  target_link_libraries(${ARG_NAME}-testhost PRIVATE ${id}_program tolvar_testhost)
endfunction()
