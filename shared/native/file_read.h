#pragma once
// Reading a whole file into memory, for the stored files the native side reads back.

#include "native/result.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

// The whole file as bytes; none when it does not exist. Any other failure to reach
// it (a folder in its place, no permission) is the system's message.
Result<std::optional<std::string>> read_file_if_present(const std::filesystem::path& path);

// A whole file's bytes in a buffer sized from the file and filled only by reading:
// nothing clears it first (a register runs to tens of megabytes, and clearing it
// costs about as much as reading it).
class FileBytes {
 public:
  FileBytes() = default;
  std::string_view view() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }

 private:
  friend Result<std::optional<FileBytes>> read_file_bytes_if_present(const std::filesystem::path& path);
  struct Free {
    void operator()(char* p) const;
  };
  std::unique_ptr<char, Free> data_;
  std::size_t size_ = 0;
};

// As read_file_if_present, into a FileBytes.
Result<std::optional<FileBytes>> read_file_bytes_if_present(const std::filesystem::path& path);

// The file opened for reading (the caller closes it); none when it does not exist, or
// the system's message.
Result<std::optional<int>> open_if_present(const std::filesystem::path& path);

// What a failed read of a whole file says for `err` (an errno).
std::string read_failure_text(int err);

}  // namespace tolvar
