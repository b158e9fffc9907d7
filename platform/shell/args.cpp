/*
 * Words argument failures in one form; `problem` comes without its full stop, added here.
 */
#include "shell/args.h"

namespace tolvar::shell {

std::string argument_error(std::string_view command, std::string_view key, std::string_view problem) {
  return "Invalid argument '" + std::string(key) + "' for command " + std::string(command) + ": " + std::string(problem) + ".";
}

}  // namespace tolvar::shell
