#include "native/write_all.h"

#include <cerrno>
#include <cstddef>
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

}  // namespace tolvar
