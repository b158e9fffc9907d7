# tolvar_embed_files(NAME <c-identifier> DIST <folder> [STAMP <file>] SOURCES_VAR <var> INCLUDE_VAR <var>)
# Generates <NAME>_files.{h,cpp,bin} from a front end's build output. It runs again
# when the stamp changes (./tolvar writes dist/.tolvar-inputs.sha256 after each
# front-end build) or when a file of the output changes, appears or goes.
include_guard(GLOBAL)
find_program(TOLVAR_NODE node REQUIRED)

function(tolvar_embed_files)
  cmake_parse_arguments(ARG "" "NAME;DIST;STAMP;SOURCES_VAR;INCLUDE_VAR" "" ${ARGN})
  set(out ${CMAKE_BINARY_DIR}/embedded/${ARG_NAME})
  set(depends ${CMAKE_SOURCE_DIR}/platform/embed/embed.mjs)
  if(ARG_STAMP)
    list(APPEND depends ${ARG_STAMP})
  endif()
  if(EXISTS ${ARG_DIST})
    file(GLOB_RECURSE dist_files CONFIGURE_DEPENDS ${ARG_DIST}/*)
    list(APPEND depends ${dist_files})
  endif()
  add_custom_command(
    OUTPUT ${out}/${ARG_NAME}.stamp
    BYPRODUCTS ${out}/${ARG_NAME}_files.cpp ${out}/${ARG_NAME}_files.h ${out}/${ARG_NAME}_files.bin
    COMMAND ${TOLVAR_NODE} ${CMAKE_SOURCE_DIR}/platform/embed/embed.mjs --dist ${ARG_DIST} --out ${out} --name ${ARG_NAME}
    COMMAND ${CMAKE_COMMAND} -E touch ${out}/${ARG_NAME}.stamp
    DEPENDS ${depends}
    COMMENT "Embedding the ${ARG_NAME} front end"
    VERBATIM)
  add_custom_target(${ARG_NAME}_embed DEPENDS ${out}/${ARG_NAME}.stamp)
  set_source_files_properties(${out}/${ARG_NAME}_files.cpp PROPERTIES GENERATED TRUE
    OBJECT_DEPENDS ${out}/${ARG_NAME}_files.bin)
  set(${ARG_SOURCES_VAR} ${out}/${ARG_NAME}_files.cpp ${out}/${ARG_NAME}_files.h PARENT_SCOPE)
  set(${ARG_INCLUDE_VAR} ${out} PARENT_SCOPE)
endfunction()
