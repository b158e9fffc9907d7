// A second process for the lock tests: it takes the exclusive lock of the file named
// by its argument, with "--close-other" then opens and closes another descriptor of
// that file (which must not drop the lock), writes "held" on its standard output and keeps the lock until its
// standard input ends or gives a line.
#include "native/file_lock.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const bool close_other = argc == 3 && std::strcmp(argv[2], "--close-other") == 0;
  if (argc != 2 && !close_other) {
    std::fprintf(stderr, "usage: file_lock_holder FILE [--close-other]\n");
    return 2;
  }
  auto lock = tolvar::lock_file_exclusive(argv[1]);
  if (!lock) {
    std::fprintf(stderr, "cannot lock: %s\n", lock.error().text.c_str());
    return 1;
  }
  if (close_other) {
    const int other = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (other < 0 || ::close(other) != 0) return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  char line[16];
  (void)!std::fgets(line, sizeof line, stdin);
  return 0;
}
