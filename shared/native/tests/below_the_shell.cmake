# Fails when a file of shared/native (its own sources, not its test support) includes a
# header of the shell: shared/native is the layer the shell is built on, and what needs
# the shell's context belongs in platform/shell.
#   cmake -DNATIVE_DIR=<shared/native> -P below_the_shell.cmake
file(GLOB native_files ${NATIVE_DIR}/*.h ${NATIVE_DIR}/*.cpp)
set(found "")
foreach(path ${native_files})
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]shell/")
  foreach(line ${includes})
    file(RELATIVE_PATH name ${NATIVE_DIR} ${path})
    string(APPEND found "  ${name}: ${line}\n")
  endforeach()
endforeach()
list(LENGTH native_files count)
if(count LESS 20)
  message(FATAL_ERROR "found only ${count} files under ${NATIVE_DIR}")
endif()
if(found)
  message(FATAL_ERROR "shell headers in shared/native:\n${found}")
endif()
message(STATUS "${count} files of shared/native include no shell header")
