#pragma once
// Writing inside a folder held open, for programs that must never be carried out of
// a folder by a symbolic link: the folder chain is opened name by name without
// following links, and every file operation is made relative to the folder as
// opened, so a folder swapped for a link after a check cannot redirect a write. The
// atomic replacement takes the program's temporary names and sentences.

#include "native/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar {

// An open folder; closed when dropped.
class OpenFolder {
 public:
  OpenFolder() = default;
  explicit OpenFolder(int fd) : fd_(fd) {}
  OpenFolder(OpenFolder&& other) noexcept : fd_(other.release()) {}
  OpenFolder& operator=(OpenFolder&& other) noexcept;
  OpenFolder(const OpenFolder&) = delete;
  OpenFolder& operator=(const OpenFolder&) = delete;
  ~OpenFolder();
  int fd() const { return fd_; }

 private:
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  int fd_ = -1;
};

struct FolderOpenFailure {
  enum class Kind { kLink, kNotFolder, kMissing, kSystem };
  Kind kind = Kind::kSystem;
  std::string text;  // the system's description
};

// Opens `base` as any path is opened (links followed), then each of `below` in turn
// inside the one before without following a link: a link there is refused (kLink),
// as is a file (kNotFolder). With `create`, a missing folder is made (mode 0777 less
// the umask); without it, a missing one is kMissing. A name must not be "", "." or "..".
Result<OpenFolder, FolderOpenFailure> open_folder_chain(const std::filesystem::path& base,
                                                        const std::vector<std::string>& below, bool create);

enum class EntryKind { kMissing, kFile, kFolder, kLink, kOther };

// What `name` in `folder` is, the entry itself (a link is kLink). The error is the
// system's description when the entry cannot be queried for another reason.
Result<EntryKind> entry_kind(const OpenFolder& folder, const std::string& name);

// The bytes of the file `name` in `folder`; a link there is refused by the system
// (its description is the error), so nothing outside the folder is read.
Result<std::string> read_in_folder(const OpenFolder& folder, const std::string& name);

// Temporary files of an atomic replacement: `prefix` then `random_length` characters
// drawn from `alphabet`. A name that exists is drawn again; the generator is reseeded
// from the system's secure source before attempt `reseed_before_attempt`, and after
// `max_attempts` the replacement gives up.
struct TempNames {
  std::string prefix;
  std::size_t random_length = 6;
  std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned max_attempts = 65536;
  unsigned reseed_before_attempt = 4;
};

// The program's sentences for each step; {error} is the system's description,
// {folder} the folder as the caller names it.
struct ReplaceTexts {
  std::string cannot_create_temp = "Cannot create temporary file: {error}";
  std::string too_many_temp = "Cannot create temporary file: too many temporary files exist in {folder}";
  std::string cannot_write_temp = "Cannot write temporary file: {error}";
  std::string cannot_flush_temp = "Cannot flush temporary file: {error}";
  std::string cannot_replace = "Cannot replace file: {error}";
};

struct FolderReplace {
  TempNames names;
  ReplaceTexts texts;
  unsigned mode = 0666;  // of a new file, less the umask
  // The replacement keeps the permissions of the regular file it replaces (an
  // export over a file the user made shareable stays shareable).
  bool keeps_existing_mode = false;
};

// Replaces the entry `name` of `folder` with `bytes`: a temporary sibling created
// exclusively, written, flushed, renamed over `name` in one step (a link at `name` is
// replaced, never followed), then the folder flushed (best effort). On failure the
// temporary file is removed and `name` keeps its old content. `shown` names the
// folder in the sentences.
Status replace_in_folder(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         const FolderReplace& how, const std::filesystem::path& shown);

// The copy of the last good content a replacement keeps beside the file: `name` gets
// the old bytes when `worth_keeping` says they are (a damaged old file never displaces
// the last good copy). `cannot_keep` words a failed copy ({error}); the new content is
// then not written.
struct KeptCopy {
  std::string name;
  std::function<bool(std::string_view old_bytes)> worth_keeping;
  std::string cannot_keep = "Cannot keep the previous file: {error}";
};

// replace_in_folder, first copying the old regular file `name` (read without following
// a link; one that cannot be read is not copied) to `kept.name` the same atomic way.
Status replace_keeping_copy(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                            const FolderReplace& how, const std::filesystem::path& shown, const KeptCopy& kept);

// Removes from `folder` every entry whose name begins with `prefix` and whose last
// modification lies `max_age` or more before `now` (an entry dated in the future
// stays). Nothing here fails: an entry that cannot be read or removed is left.
void sweep_stale_files(const OpenFolder& folder, std::string_view prefix, std::chrono::seconds max_age,
                       std::chrono::system_clock::time_point now);

}  // namespace tolvar
