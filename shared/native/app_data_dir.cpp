/*
 * Finds the user's data folder from the environment and makes the program's own folder below it.
 * An error in finding the root is passed on before anything is created.
 */
#include "app_data_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace tolvar {
namespace fs = std::filesystem;

Result<fs::path> roaming_data_root() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg);
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return fail("Cannot resolve app data directory: HOME is not set");
  if (!fs::path(home).is_absolute()) return fail("Cannot resolve app data directory: HOME is not an absolute path");
  return fs::path(home) / ".local" / "share";
}

Result<fs::path> app_data_dir(std::string_view identifier) {
  auto root = roaming_data_root();
  if (!root) return fail(root.error());
  const fs::path dir = *root / fs::path(identifier);

  // mkdir makes one level at a time, so the path is built up part by part and each missing parent
  // is made before its child.
  fs::path built;
  for (const auto& part : dir) {
    built /= part;
    struct stat st{};
    if (::stat(built.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    // Another process may create the folder between stat and mkdir, so EEXIST is no failure here.
    // It also comes back when a plain file has the name, which the check after the loop catches.
    if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
      return fail(std::string("Cannot create app data directory: ") + std::strerror(errno));
    }
  }
  struct stat st{};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return fail(std::string("Cannot create app data directory: ") + std::strerror(ENOTDIR));
  }
  return dir;
}

}  // namespace tolvar
