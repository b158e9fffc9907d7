# Fails when a file of the shell's neutral core (platform/shell/*.{h,cpp} and
# platform/shell/testhost/) includes a platform header: those belong in a backend
# folder behind backend.h, window.h or testhost/server.h.
#   cmake -DSHELL_DIR=<platform/shell> -P core_is_neutral.cmake
file(GLOB core_files ${SHELL_DIR}/*.h ${SHELL_DIR}/*.cpp ${SHELL_DIR}/testhost/*.h ${SHELL_DIR}/testhost/*.cpp)
set(platform_headers "glib|gio/|gtk/|webkit|jsc/|unistd\\.h|sys/|pthread\\.h|fcntl\\.h|dirent\\.h|signal\\.h|spawn\\.h|poll\\.h|windows\\.h|shell/posix/|shell/gtk/")
set(found "")
foreach(path ${core_files})
  file(STRINGS ${path} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${platform_headers})")
  foreach(line ${includes})
    file(RELATIVE_PATH name ${SHELL_DIR} ${path})
    string(APPEND found "  ${name}: ${line}\n")
  endforeach()
endforeach()
list(LENGTH core_files count)
if(count LESS 10)
  message(FATAL_ERROR "found only ${count} core files under ${SHELL_DIR}")
endif()
if(found)
  message(FATAL_ERROR "platform headers in the shell's neutral core:\n${found}")
endif()
message(STATUS "${count} core files include no platform header")
