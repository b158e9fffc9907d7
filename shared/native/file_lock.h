#pragma once
// An exclusive lock over a whole lock file, shared between running programs: while
// one process holds it, every other process that asks for it waits. The lock belongs
// to the open file description, not to the process, so closing some other
// descriptor of the same file keeps it (a POSIX record lock would be dropped), and it
// ends when the holder is dropped or the process ends.

#include "native/result.h"

#include <filesystem>
#include <string>

namespace tolvar {

class FileLock {
 public:
  FileLock() = default;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Unlocks, then closes the file.
  ~FileLock();
  bool held() const { return fd_ >= 0; }

 private:
  friend struct FileLockAccess;
  explicit FileLock(int fd) : fd_(fd) {}
  void release();
  int fd_ = -1;
};

struct FileLockFailure {
  enum class Step { kOpen, kLock };
  Step step = Step::kOpen;
  std::string text;  // the system's description
};

// Opens `path` for reading and writing (created empty when missing, never
// truncated) and locks the whole file exclusively, waiting without limit while
// another holder has it. Its content is never written.
Result<FileLock, FileLockFailure> lock_file_exclusive(const std::filesystem::path& path);

}  // namespace tolvar
