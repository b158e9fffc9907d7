#include "native/file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace tolvar {

struct FileLockAccess {
  static FileLock make(int fd) { return FileLock(fd); }
};

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileLock::~FileLock() { release(); }

void FileLock::release() {
  if (fd_ < 0) return;
  // A failed unlock is of no consequence: closing the last descriptor of the open
  // file description ends the lock as well.
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

Result<FileLock, FileLockFailure> lock_file_exclusive(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return fail_with(FileLockFailure{FileLockFailure::Step::kOpen, std::strerror(errno)});
  // flock belongs to the open file description: other descriptors of the file that
  // this process opens and closes leave it in place, which fcntl's F_SETLK does not.
  int rc = 0;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    return fail_with(FileLockFailure{FileLockFailure::Step::kLock, std::strerror(err)});
  }
  return FileLockAccess::make(fd);
}

}  // namespace tolvar
