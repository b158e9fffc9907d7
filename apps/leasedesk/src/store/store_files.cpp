#include "store/store_files.h"

#include "native/file_write.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace leasedesk {
namespace fs = std::filesystem;

fs::path register_path(const fs::path& data_dir) { return data_dir / kRegisterFileName; }
fs::path workspace_path(const fs::path& data_dir) { return data_dir / kWorkspaceFileName; }
fs::path legacy_companies_path(const fs::path& data_dir) { return data_dir / kLegacyCompaniesFileName; }
fs::path app_config_path(const fs::path& data_dir) { return data_dir / kAppConfigFileName; }
fs::path backups_path(const fs::path& data_dir) { return data_dir / kBackupsFolderName; }

tolvar::Result<std::optional<std::string>> read_file_if_present(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::optional<std::string>{};
    return tolvar::fail(std::strerror(errno));
  }
  // Read straight into a string of the file's size (the register runs to tens of
  // megabytes); a file that grows meanwhile is read on to its end.
  struct stat info {};
  std::string bytes;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t filled = 0;
  char more[65536];
  for (;;) {
    const bool room = filled < bytes.size();
    const ssize_t n = room ? ::read(fd, bytes.data() + filled, bytes.size() - filled) : ::read(fd, more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      ::close(fd);
      return tolvar::fail(std::strerror(err));
    }
    if (n == 0) break;
    if (!room) bytes.append(more, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  ::close(fd);
  return std::optional<std::string>(std::move(bytes));
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = tolvar::utf8_sequence_length(bytes, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

tolvar::Status write_store_file(const fs::path& target, const tolvar::Json& value) {
  static std::mutex writes;
  std::lock_guard<std::mutex> hold(writes);
  return tolvar::write_json_atomically(target, value);
}

}  // namespace leasedesk
