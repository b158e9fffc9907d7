#include "native/file_map.h"

#include "native/fd_io.h"
#include "native/file_read.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), read_(std::move(other.read_)) {
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = other.data_;
    size_ = other.size_;
    read_ = std::move(other.read_);
    other.data_ = nullptr;
    other.size_ = 0;
  }
  return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
  if (data_ != nullptr) ::munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
}

Result<std::optional<MappedFile>> map_file_if_present(const std::filesystem::path& path) {
  auto opened = open_if_present(path);
  if (!opened) return fail(opened.error());
  if (!*opened) return std::optional<MappedFile>{};
  const int fd = **opened;
  const auto give_up = [fd](int err) {
    ::close(fd);
    return fail(read_failure_text(err));
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return give_up(errno);
  MappedFile mapped;
  if (!S_ISREG(info.st_mode)) {
    // A folder gives the message a read gives ("Is a directory"); a pipe is read.
    if (const int err = read_all(fd, mapped.read_); err != 0) return give_up(err);
  } else if (info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    // MAP_POPULATE sets up every page of the mapping in one call instead of one fault
    // per page as the readers reach them.
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) return give_up(errno);
    mapped.data_ = static_cast<const char*>(p);
    mapped.size_ = size;
  }
  ::close(fd);
  return std::optional<MappedFile>(std::move(mapped));
}

}  // namespace tolvar
