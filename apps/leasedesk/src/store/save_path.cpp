#include "store/save_path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <utility>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace leasedesk {
namespace fs = std::filesystem;

namespace {

constexpr const char* kNotAbsolute = "Refused to write: the path must be an absolute path inside your user folder.";
constexpr const char* kParentSegments = "Refused to write: the path may not contain \"..\" segments.";
constexpr const char* kNoParent = "Refused to write: the path has no parent directory.";
constexpr const char* kFolderMissing = "Refused to write: the destination folder does not exist or is not accessible.";
constexpr const char* kOutside = "Refused to write: the destination is outside your user and temporary folders.";
constexpr const char* kNotRegular = "Refused to write: the destination is a link or not a regular file.";

std::optional<fs::path> canonical_or_none(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved;
}

std::vector<fs::path> allowed_roots() {
  std::vector<fs::path> roots;
  for (const char* name : {"USERPROFILE", "HOME"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') continue;
    if (auto root = canonical_or_none(value)) roots.push_back(*root);
    break;  // only the first variable that is set counts
  }
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  if (!ec) {
    if (auto root = canonical_or_none(temp)) roots.push_back(*root);
  }
  return roots;
}

bool lies_within(const fs::path& folder, const fs::path& root) {
  auto f = folder.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (f == folder.end() || *f != *r) return false;
  }
  return true;
}

bool within_allowed(const fs::path& folder) {
  for (const fs::path& root : allowed_roots()) {
    if (lies_within(folder, root)) return true;
  }
  return false;
}

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

tolvar::Result<fs::path> check_save_path(const fs::path& path) {
  if (!path.is_absolute()) return tolvar::fail(kNotAbsolute);
  for (const fs::path& part : path) {
    if (part == "..") return tolvar::fail(kParentSegments);
  }
  if (!path.has_relative_path()) return tolvar::fail(kNoParent);
  const fs::path parent = path.parent_path();
  if (parent.empty()) return tolvar::fail(kNoParent);
  auto folder = canonical_or_none(parent);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return tolvar::fail(kFolderMissing);
  if (!within_allowed(*folder)) return tolvar::fail(kOutside);
  return *folder;
}

tolvar::Status write_file_in_allowed_folder(const fs::path& path, std::string_view bytes) {
  auto folder = check_save_path(path);
  if (!folder) return tolvar::fail(folder.error());
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") return tolvar::fail(kNotRegular);

  Descriptor dir(::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) return tolvar::fail(kFolderMissing);
  // The folder as opened: a component swapped for a link since the check shows here.
  std::error_code ec;
  const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(dir.get()), ec);
  if (ec || !within_allowed(opened)) return tolvar::fail(kOutside);

  struct stat existing {};
  if (::fstatat(dir.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(existing.st_mode)) {
    return tolvar::fail(kNotRegular);
  }
  // O_NOFOLLOW refuses a link put in place since; O_NONBLOCK keeps a pipe from
  // holding the write open until someone reads it.
  Descriptor file(::openat(dir.get(), name.c_str(),
                           O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  if (file.get() < 0) {
    if (errno == ELOOP || errno == ENXIO || errno == EISDIR) return tolvar::fail(kNotRegular);
    return tolvar::fail(std::string("Cannot write file: ") + std::strerror(errno));
  }
  struct stat opened_file {};
  if (::fstat(file.get(), &opened_file) != 0) return tolvar::fail(std::string("Cannot write file: ") + std::strerror(errno));
  if (!S_ISREG(opened_file.st_mode)) return tolvar::fail(kNotRegular);
  if (::ftruncate(file.get(), 0) != 0) return tolvar::fail(std::string("Cannot write file: ") + std::strerror(errno));
  if (const int err = write_all(file.get(), bytes); err != 0) {
    return tolvar::fail(std::string("Cannot write file: ") + std::strerror(err));
  }
  if (::close(file.release()) != 0) return tolvar::fail(std::string("Cannot write file: ") + std::strerror(errno));
  return {};
}

}  // namespace leasedesk
