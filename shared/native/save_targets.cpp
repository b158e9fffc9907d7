/*
 * Decides whether a path named by a caller may be written, then replaces the file there. Allowed
 * folders are resolved to real paths first; the path's parent is resolved the same way and must
 * lie in one of them. The write then works from an open descriptor of that folder and compares its
 * place with the allowed ones again before touching the file. A path remembered from the save
 * dialog skips the allowed folders and is held to its own parent instead.
 */
#include "native/save_targets.h"

#include "native/fd_io.h"
#include "native/file_write.h"
#include "native/folder_write.h"
#include "native/path_check.h"
#include "native/message_text.h"

#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tolvar {
namespace fs = std::filesystem;

namespace {

// Turns an empty path and any resolution error into none, so callers treat a missing folder and an
// unreachable one alike.
std::optional<fs::path> canonical_or_none(const fs::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  if (ec) return std::nullopt;
  return resolved;
}

std::vector<fs::path> canonical_folders(const std::vector<fs::path>& folders) {
  std::vector<fs::path> resolved;
  for (const fs::path& folder : folders) {
    if (auto root = canonical_or_none(folder)) resolved.push_back(*root);
  }
  return resolved;
}

// Compares whole components, not characters: with root /data/a, the folder /data/a/b passes and
// /data/ab fails, because "ab" differs from "a". Both paths must already be canonical, or a link
// could make the answer wrong.
bool lies_within(const fs::path& folder, const fs::path& root) {
  auto f = folder.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++f) {
    if (r->empty()) continue;  // a trailing separator of the root
    if (f == folder.end() || *f != *r) return false;
  }
  return true;
}

bool within_any(const fs::path& folder, const std::vector<fs::path>& roots) {
  for (const fs::path& root : roots) {
    if (lies_within(folder, root)) return true;
  }
  return false;
}

// Owns one descriptor, so the early returns of write_into_folder do not leak it. Copying is off
// because two owners would close the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

Result<fs::path> check_against(const fs::path& path, const std::vector<fs::path>& roots,
                               const SaveRefusals& refusals) {
  if (auto checked = check_path_text(path); !checked) return fail(checked.error());
  if (!path.is_absolute()) return fail(refusals.not_absolute);
  // Must look at the path as given: once canonical has resolved it, no ".." is left to find.
  for (const fs::path& part : path) {
    if (part == "..") return fail(refusals.parent_segments);
  }
  if (!path.has_relative_path()) return fail(refusals.no_parent);
  const fs::path parent = path.parent_path();
  if (parent.empty()) return fail(refusals.no_parent);
  // Resolving links here is what makes the comparison below meaningful: if /data is allowed and
  // /data/out links to /etc, then /data/out/x yields /etc and is refused as outside.
  auto folder = canonical_or_none(parent);
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return fail(refusals.folder_missing);
  if (!within_any(*folder, roots)) return fail(refusals.outside);
  return *folder;
}

// Writes `name` inside `folder` (canonical), which must still lie within `roots` once
// opened; neither the folder nor the file is reached through a link.
Status write_into_folder(const fs::path& folder, const std::string& name, std::string_view bytes,
                         const std::vector<fs::path>& roots, const SaveRefusals& refusals) {
  // A path ending in a separator, such as /data/x/, has an empty file name and is stopped here.
  if (name.empty() || name == "." || name == "..") return fail(refusals.not_regular);
  Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (dir.get() < 0) return fail(refusals.folder_missing);
  // The folder as opened: a component swapped for a link since the check shows here.
  std::error_code ec;
  // The kernel's link for an open descriptor gives the folder's present path. O_NOFOLLOW guards
  // just the last component, so a swap higher up is caught by this comparison.
  const fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(dir.get()), ec);
  if (ec || !within_any(opened, roots)) return fail(refusals.outside);

  struct stat existing {};
  // A failed lookup passes, since a new file has nothing to look up yet.
  if (::fstatat(dir.get(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(existing.st_mode)) {
    return fail(refusals.not_regular);
  }
  // Replaced in one step through a fresh temporary name: a failure (a full disk)
  // leaves the old file whole, and a link put in place since is replaced, never
  // followed.
  FolderReplace how;
  how.names.prefix = std::string(kExportTempPrefix);
  const std::string& cannot = refusals.cannot_write;
  // The second sentence has its {error} filled in here, as there is no system text for running out
  // of names; the others keep the placeholder.
  how.texts = {cannot, fill_text(cannot, {{"error", "too many temporary files"}}), cannot, cannot, cannot};
  how.mode = 0644;
  how.keeps_existing_mode = true;
  // Hands the descriptor over: release leaves -1 behind, so dir's destructor closes nothing.
  OpenFolder held(dir.release());
  return replace_in_folder(held, name, bytes, how, folder);
}

}  // namespace

Result<fs::path> check_path_within(const fs::path& path, const std::vector<fs::path>& allowed,
                                   const SaveRefusals& refusals) {
  return check_against(path, canonical_folders(allowed), refusals);
}

Status write_file_within(const fs::path& path, std::string_view bytes, const std::vector<fs::path>& allowed,
                         const SaveRefusals& refusals) {
  // Resolved once, so the check of the path and the check of the opened folder use the same roots.
  const std::vector<fs::path> roots = canonical_folders(allowed);
  auto folder = check_against(path, roots, refusals);
  if (!folder) return fail(folder.error());
  return write_into_folder(*folder, path.filename().string(), bytes, roots, refusals);
}

void DialogChoices::remember(const fs::path& path) {
  std::lock_guard<std::mutex> g(mutex_);
  paths_.insert(path);
}

// Paths are compared without resolving anything: /a/./b does not match a remembered /a/b.
bool DialogChoices::contains(const fs::path& path) const {
  std::lock_guard<std::mutex> g(mutex_);
  return paths_.contains(path);
}

// Looks up and erases under one lock, so when two threads take the same path just one gets true.
bool DialogChoices::take(const fs::path& path) {
  std::lock_guard<std::mutex> g(mutex_);
  return paths_.erase(path) > 0;
}

Status write_file_to_save_target(const fs::path& path, std::string_view bytes, const fs::path& data_dir,
                                 const DialogChoices& choices, const SaveRefusals& refusals) {
  // Asks with contains, not take, so a dialog path stays usable for later saves.
  if (!choices.contains(path)) return write_file_within(path, bytes, {data_dir}, refusals);
  if (auto checked = check_path_text(path); !checked) return checked;
  if (!path.is_absolute()) return fail(refusals.not_absolute);
  if (!path.has_relative_path() || path.parent_path().empty()) return fail(refusals.no_parent);
  auto folder = canonical_or_none(path.parent_path());
  std::error_code ec;
  if (!folder || !fs::is_directory(*folder, ec)) return fail(refusals.folder_missing);
  // The parent itself is the sole root, so the folder as opened must still be that folder or lie
  // beneath it.
  return write_into_folder(*folder, path.filename().string(), bytes, {*folder}, refusals);
}

}  // namespace tolvar
