#include "native/file_read.h"

#include "native/path_check.h"

#include "native/fd_io.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {
namespace {

// One read() that retries on a signal; the byte count, or -1 with errno set.
ssize_t read_some(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

std::size_t size_of(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

constexpr std::size_t kHugePage = 2u * 1024u * 1024u;

// An uncleared buffer of `size` bytes (at least one). A large one is aligned to and
// marked for 2 MiB pages, so that filling it faults a page per 2 MiB, not per 4 KiB.
char* allocate(std::size_t size) {
  if (size < 2 * kHugePage) return static_cast<char*>(std::malloc(size == 0 ? 1 : size));
  const std::size_t rounded = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* p = nullptr;
  if (::posix_memalign(&p, kHugePage, rounded) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  ::madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return static_cast<char*>(p);
}

}  // namespace

void FileBytes::Free::operator()(char* p) const { std::free(p); }

Result<std::optional<int>> open_if_present(const std::filesystem::path& path) {
  if (auto checked = check_path_text(path); !checked) return fail(checked.error());
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) return std::optional<int>(fd);
  if (errno == ENOENT) return std::optional<int>{};
  return fail(std::strerror(errno));
}

std::string read_failure_text(int err) {
  return err == ENOMEM ? std::string("not enough memory to read the file") : std::strerror(err);
}

Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path) {
  auto opened = open_if_present(path);
  if (!opened) return fail(opened.error());
  if (!*opened) return std::optional<std::string>{};
  const int fd = **opened;
  std::string bytes;
  const int err = read_all(fd, bytes);
  ::close(fd);
  if (err != 0) return fail(std::strerror(err));
  return std::optional<std::string>(std::move(bytes));
}

Result<std::optional<FileBytes>> read_file_bytes_if_present(const std::filesystem::path& path) {
  auto opened = open_if_present(path);
  if (!opened) return fail(opened.error());
  if (!*opened) return std::optional<FileBytes>{};
  const int fd = **opened;
  const auto give_up = [fd](int err) {
    ::close(fd);
    return fail(read_failure_text(err));
  };
  // Room for the file's size and a little more, so that reaching its end takes one
  // more read; a file that grows meanwhile is read on to its end.
  std::size_t capacity = size_of(fd) + 4096;
  FileBytes bytes;
  bytes.data_.reset(allocate(capacity));
  if (!bytes.data_) return give_up(ENOMEM);
  for (;;) {
    if (bytes.size_ == capacity) {
      const std::size_t larger = capacity * 2;
      std::unique_ptr<char, FileBytes::Free> moved(allocate(larger));
      if (!moved) return give_up(ENOMEM);
      std::memcpy(moved.get(), bytes.data_.get(), bytes.size_);
      bytes.data_ = std::move(moved);
      capacity = larger;
    }
    const ssize_t n = read_some(fd, bytes.data_.get() + bytes.size_, capacity - bytes.size_);
    if (n < 0) return give_up(errno);
    if (n == 0) break;
    bytes.size_ += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return std::optional<FileBytes>(std::move(bytes));
}

}  // namespace tolvar
