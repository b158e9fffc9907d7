#pragma once
// A whole file's bytes seen through a read-only mapping of the file, for a reader that
// takes tens of megabytes once and lets go: the bytes are the system's cached pages of
// the file, not a copy in fresh memory. On this kind of machine each fresh page of
// memory costs a fault that the hypervisor also handles, and reading an 85 MB file
// into new memory took 0.4–1.1 s where mapping it took 6–55 ms.
//
// The mapping shows the file as it was opened only while nothing shrinks it in place:
// the programs replace their stored files by renaming a new file over them, which
// leaves a mapped file whole, and a mapping is held only while one command reads.
// What is not a regular file (a pipe) cannot be mapped and is read to its end instead.

#include "native/result.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::string_view view() const { return data_ == nullptr ? std::string_view(read_) : std::string_view(data_, size_); }
  std::size_t size() const { return view().size(); }

 private:
  friend Result<std::optional<MappedFile>> map_file_if_present(const std::filesystem::path& path);
  void release();
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::string read_;  // the bytes of what could not be mapped
};

// The file's bytes as they were when it was opened; none when it does not exist. Any
// other failure to reach it (a folder in its place, no permission) is the system's
// message, as read_file_bytes_if_present gives it. An empty file is an empty view.
Result<std::optional<MappedFile>> map_file_if_present(const std::filesystem::path& path);

}  // namespace tolvar
