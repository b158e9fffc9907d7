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

namespace {

// Length of the well-formed UTF-8 sequence at `i`, or 0 when it is ill-formed.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) return 1;
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
  else if (b0 == 0xE0) len = 3, lo = 0xA0;
  else if (b0 >= 0xE1 && b0 <= 0xEC) len = 3;
  else if (b0 == 0xED) len = 3, hi = 0x9F;
  else if (b0 >= 0xEE && b0 <= 0xEF) len = 3;
  else if (b0 == 0xF0) len = 4, lo = 0x90;
  else if (b0 >= 0xF1 && b0 <= 0xF3) len = 4;
  else if (b0 == 0xF4) len = 4, hi = 0x8F;
  else return 0;
  if (i + len > s.size()) return 0;
  if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
  for (std::size_t k = 2; k < len; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return len;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    // Plain ASCII, eight bytes at a time: nearly all of a stored file.
    std::uint64_t word = 0;
    if (i + 8 <= bytes.size() && (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ULL) == 0)) {
      i += 8;
      continue;
    }
    const std::size_t len = utf8_sequence_length(bytes, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t len = utf8_sequence_length(bytes, i);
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
