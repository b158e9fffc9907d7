/*
 * Looks at the mount flags first, then at the access rights of this process.
 */
#include "native/read_only.h"

#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tolvar {

bool folder_is_read_only(const std::filesystem::path& folder) {
  struct statvfs info {};
  if (::statvfs(folder.c_str(), &info) != 0) return false;
  if ((info.f_flag & ST_RDONLY) != 0) return true;
  // Creating an entry needs both write and search permission on the folder.
  return ::access(folder.c_str(), W_OK | X_OK) != 0 && (errno == EACCES || errno == EROFS);
}

}  // namespace tolvar
