/*
 * Wraps the system's file calls so that the last name of a path is examined or opened as it
 * stands, without following a link there. Both ways of opening for reading hand their fresh
 * descriptor to one check, which sorts the refusals and asks fstat about the opened file, so the
 * answer holds for that file and not just for its name. The folder variants resolve relative names
 * against a descriptor already held, so they stay with the same folder even if its path is renamed
 * meanwhile.
 */
#include "native/no_follow_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {
namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::strerror(err); }

EntryKind kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return EntryKind::kLink;
  if (S_ISREG(mode)) return EntryKind::kFile;
  if (S_ISDIR(mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

// Reads errno, so it must run straight after the stat call, with nothing between that could change
// it. ENOENT is a successful answer: the default EntryFacts, kMissing with size 0.
Result<EntryFacts> facts_of(int stat_result, const struct stat& info) {
  if (stat_result != 0) {
    if (errno == ENOENT) return EntryFacts{};
    return fail(errno_text(errno));
  }
  return EntryFacts{kind_of(info.st_mode), static_cast<std::uint64_t>(info.st_size)};
}

// Checks what `fd` opened (a fresh descriptor, closed on failure) and makes its reads
// block again.
Result<OpenRegular, OpenRegularFailure> regular_from(int fd) {
  // errno still belongs to the caller's open here. With O_NOFOLLOW, a link at the last name makes
  // that open fail with ELOOP.
  if (fd < 0) {
    if (errno == ELOOP) return fail_with(OpenRegularFailure{OpenRegularFailure::Kind::kLink, errno_text(errno)});
    if (errno == EISDIR) return fail_with(OpenRegularFailure{OpenRegularFailure::Kind::kNotRegular, errno_text(errno)});
    return fail_with(OpenRegularFailure{OpenRegularFailure::Kind::kSystem, errno_text(errno)});
  }
  // Owns the descriptor from here on, so each failure return below closes it.
  OpenFile file(fd);
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) return fail_with(OpenRegularFailure{OpenRegularFailure::Kind::kSystem, errno_text(errno)});
  if (!S_ISREG(opened.st_mode)) return fail_with(OpenRegularFailure{OpenRegularFailure::Kind::kNotRegular, {}});
  const int flags = ::fcntl(fd, F_GETFL);
  // Only the open had to be non-blocking; the other status flags are kept as they were read.
  if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return OpenRegular{std::move(file), static_cast<std::uint64_t>(opened.st_size)};
}

// O_NONBLOCK lets the open of a pipe without a writer return at once, so that fstat can then
// refuse it.
constexpr int kReadNoFollow = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

}  // namespace

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its descriptor and leave it
  // empty.
  if (this != &other) {
    (void)close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

int OpenFile::close() {
  if (fd_ < 0) return 0;
  const int result = ::close(fd_) == 0 ? 0 : errno;
  // Forgotten even when close reports an error: Linux has released the number by then, and a
  // second close could hit a file another thread has just opened.
  fd_ = -1;
  return result;
}

Result<EntryFacts> path_facts(const fs::path& path) {
  struct stat info {};
  const int result = ::lstat(path.c_str(), &info);
  return facts_of(result, info);
}

Result<EntryFacts> entry_facts(const OpenFolder& folder, const std::string& name) {
  struct stat info {};
  const int result = ::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW);
  return facts_of(result, info);
}

Result<OpenRegular, OpenRegularFailure> open_regular_for_reading(const fs::path& path) {
  return regular_from(::open(path.c_str(), kReadNoFollow));
}

Result<OpenRegular, OpenRegularFailure> open_regular_in_folder(const OpenFolder& folder, const std::string& name) {
  return regular_from(::openat(folder.fd(), name.c_str(), kReadNoFollow));
}

Result<OpenFile, int> create_in_folder(const OpenFolder& folder, const std::string& name, unsigned mode) {
  const int fd = ::openat(folder.fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(mode));
  if (fd < 0) return fail_with(errno);
  return OpenFile(fd);
}

int link_in_folder(const OpenFolder& folder, const std::string& from, const std::string& to) {
  return ::linkat(folder.fd(), from.c_str(), folder.fd(), to.c_str(), 0) == 0 ? 0 : errno;
}

int remove_in_folder(const OpenFolder& folder, const std::string& name) {
  return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 ? 0 : errno;
}

int flush_to_disk(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

long read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    // Only an interruption by a signal repeats the read; end of file and other errors go back to
    // the caller with errno untouched.
    if (n >= 0 || errno != EINTR) return static_cast<long>(n);
  }
}

Result<std::vector<std::string>, FolderListFailure> folder_entry_names(const OpenFolder& folder) {
  // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
  // the caller's folder stays open.
  const int fd = ::dup(folder.fd());
  if (fd < 0) return fail_with(FolderListFailure{false, errno_text(errno)});
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    // Saved first, because the close that follows may overwrite errno.
    const int err = errno;
    ::close(fd);
    return fail_with(FolderListFailure{false, errno_text(err)});
  }
  ::rewinddir(dir);  // the duplicate shares its position with the folder as held
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared before each call
    // tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(dir);
    if (entry == nullptr) {
      const int err = errno;
      ::closedir(dir);
      if (err != 0) return fail_with(FolderListFailure{true, errno_text(err)});
      break;
    }
    const std::string_view name(entry->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

long process_id() { return static_cast<long>(::getpid()); }

}  // namespace tolvar
