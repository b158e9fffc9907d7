#include "native/fd_io.h"

#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {

int write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;  // a write that accepts nothing would loop forever
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

int read_all(int fd, std::string& bytes) {
  struct stat info {};
  std::size_t expected = 0;
  if (::fstat(fd, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (S_ISREG(info.st_mode) && info.st_size > 0) expected = static_cast<std::size_t>(info.st_size);
  }
  // Read straight into the string at the file's size; a file that grows meanwhile is
  // read on to its end.
  std::size_t filled = bytes.size();
  bytes.resize(filled + expected);
  char more[65536];
  for (;;) {
    const bool room = filled < bytes.size();
    const ssize_t n = room ? ::read(fd, bytes.data() + filled, bytes.size() - filled) : ::read(fd, more, sizeof more);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      bytes.resize(filled);
      return err;
    }
    if (n == 0) break;
    if (!room) bytes.append(more, static_cast<std::size_t>(n));
    filled += static_cast<std::size_t>(n);
  }
  bytes.resize(filled);
  return 0;
}

}  // namespace tolvar
