#pragma once
// Files looked at and opened without following a link at their last name, for programs
// whose checks must still hold at the open: a link put in a file's place is refused, a
// pipe is not waited on, and what was opened is checked again. The platform's file
// calls stay in this layer; programs use these.

#include "native/folder_write.h"
#include "native/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tolvar {

// A file descriptor; closed when dropped.
class OpenFile {
 public:
  OpenFile() = default;
  explicit OpenFile(int fd) : fd_(fd) {}
  OpenFile(OpenFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OpenFile& operator=(OpenFile&& other) noexcept;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() { (void)close(); }
  int fd() const { return fd_; }
  // Closes now: 0, or the system's error number (a write-back failure shows here).
  int close();

 private:
  int fd_ = -1;
};

// What an entry is, itself (a link is kLink), and its size in bytes.
struct EntryFacts {
  EntryKind kind = EntryKind::kMissing;
  std::uint64_t size = 0;
};

// The entry at `path` (a missing one is kMissing); the error is the system's
// description when it cannot be looked at for another reason.
Result<EntryFacts> path_facts(const std::filesystem::path& path);
// The same for the entry `name` of an open folder.
Result<EntryFacts> entry_facts(const OpenFolder& folder, const std::string& name);

struct OpenRegularFailure {
  enum class Kind { kLink, kNotRegular, kSystem };
  Kind kind = Kind::kSystem;
  std::string text;  // the system's description (kSystem)
};

// A regular file opened for reading, with its size at the open.
struct OpenRegular {
  OpenFile file;
  std::uint64_t size = 0;
};

// Opens `path` for reading: a link at its name is refused (kLink), a pipe or device is
// not waited on and refused (kNotRegular), as is a folder. Reads then block as usual.
Result<OpenRegular, OpenRegularFailure> open_regular_for_reading(const std::filesystem::path& path);
// The same for the entry `name` of an open folder.
Result<OpenRegular, OpenRegularFailure> open_regular_in_folder(const OpenFolder& folder, const std::string& name);

// Creates `name` in `folder` for writing, only if nothing stands there (a link
// included): the error is the system's error number (EEXIST when something does).
// `mode` is less the umask.
Result<OpenFile, int> create_in_folder(const OpenFolder& folder, const std::string& name, unsigned mode);
// Gives the file `from` of `folder` the second name `to` there; an existing `to` is
// never replaced (EEXIST). 0 or the system's error number.
int link_in_folder(const OpenFolder& folder, const std::string& from, const std::string& to);
// Removes the entry `name` (not a folder) of `folder`. 0 or the system's error number.
int remove_in_folder(const OpenFolder& folder, const std::string& name);
// Flushes an open file's or folder's data to the disk. 0 or the system's error number.
int flush_to_disk(int fd);

// Reads up to `size` bytes, retrying interrupted reads: the count read, 0 at the end,
// -1 with the error in errno.
long read_some(int fd, char* buffer, std::size_t size);

struct FolderListFailure {
  bool at_entry = false;  // the folder opened, but reading an entry failed
  std::string text;       // the system's description
};

// The entry names of an open folder in ascending byte order, without "." and "..".
Result<std::vector<std::string>, FolderListFailure> folder_entry_names(const OpenFolder& folder);

// This process's id (for temporary names that tell processes apart).
long process_id();

}  // namespace tolvar
