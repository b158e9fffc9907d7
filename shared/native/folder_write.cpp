/*
 * Opens a folder chain one name at a time and then reads, replaces and sweeps entries relative to
 * the descriptor it ends with, so a path is resolved only once. The OpenFolder from
 * open_folder_chain is what the other calls work in. replace_keeping_copy looks at the old file
 * through entry_kind and read_in_folder, then runs replace_in_folder up to twice: for the copy,
 * then for the new content. Temporary names come from a generator each thread has for itself, so
 * drawing one needs no lock.
 */
#include "native/folder_write.h"

#include "native/message_text.h"
#include "native/path_check.h"
#include "native/utf8.h"
#include "native/fd_io.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvar {
namespace fs = std::filesystem;

namespace {

std::string errno_text(int err) { return std::strerror(err); }

// The temporary-name generator of this thread, seeded from the system's secure source.
std::mt19937_64& name_generator() {
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

// The alphabet must hold at least one character, since the last index is its size less one. The
// defaults give six picks from 62 characters.
std::string draw_name(const TempNames& names) {
  std::uniform_int_distribution<std::size_t> pick(0, names.alphabet.size() - 1);
  std::string name = names.prefix;
  for (std::size_t i = 0; i < names.random_length; ++i) name += names.alphabet[pick(name_generator())];
  return name;
}

}  // namespace

// Closes the folder held so far before taking the other's descriptor, which leaves the other at -1
// so that its destructor closes nothing. Without the self check, a move onto itself would keep the
// number of a descriptor just closed.
OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

OpenFolder::~OpenFolder() {
  if (fd_ >= 0) ::close(fd_);
}

Result<OpenFolder, FolderOpenFailure> open_folder_chain(const fs::path& base, const std::vector<std::string>& below,
                                                        bool create) {
  using Kind = FolderOpenFailure::Kind;
  if (holds_control_character(base.native())) return fail_with(FolderOpenFailure{Kind::kSystem, errno_text(EINVAL)});
  // An empty base means the current folder, as open() refuses an empty path.
  const fs::path start = base.empty() ? fs::path(".") : base;
  OpenFolder folder(::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd() < 0) {
    const int err = errno;
    return fail_with(FolderOpenFailure{err == ENOENT ? Kind::kMissing : err == ENOTDIR ? Kind::kNotFolder : Kind::kSystem,
                                       errno_text(err)});
  }
  for (const std::string& name : below) {
    // A slash must be refused because O_NOFOLLOW guards only the last component: "a/b" would
    // follow a link at "a". ".." would climb out of the chain.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        holds_control_character(name)) {
      return fail_with(FolderOpenFailure{Kind::kSystem, errno_text(EINVAL)});
    }
    int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
      // EEXIST is no failure: another process may have made the folder since the first open. The
      // second open, again without following links, decides whether what stands there is usable.
      if (::mkdirat(folder.fd(), name.c_str(), 0777) != 0 && errno != EEXIST) {
        return fail_with(FolderOpenFailure{Kind::kSystem, errno_text(errno)});
      }
      fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
      const int err = errno;
      // The open's error alone does not reliably tell a link from a plain file, so the entry
      // itself is queried. err was saved first because fstatat may overwrite errno.
      struct stat info {};
      if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode)) return fail_with(FolderOpenFailure{Kind::kLink, errno_text(ELOOP)});
        if (!S_ISDIR(info.st_mode)) return fail_with(FolderOpenFailure{Kind::kNotFolder, errno_text(ENOTDIR)});
      }
      return fail_with(FolderOpenFailure{err == ENOENT ? Kind::kMissing : Kind::kSystem, errno_text(err)});
    }
    // The child is already open, so the move can close its parent.
    folder = OpenFolder(fd);
  }
  return folder;
}

Result<EntryKind> entry_kind(const OpenFolder& folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return EntryKind::kMissing;
    return fail(errno_text(errno));
  }
  if (S_ISLNK(info.st_mode)) return EntryKind::kLink;
  if (S_ISREG(info.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  return EntryKind::kOther;
}

Result<std::string> read_in_folder(const OpenFolder& folder, const std::string& name) {
  const int fd = ::openat(folder.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(errno_text(errno));
  std::string bytes;
  const int err = read_all(fd, bytes);
  ::close(fd);
  if (err != 0) return fail(errno_text(err));
  return bytes;
}

Status replace_in_folder(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                         const FolderReplace& how, const fs::path& shown) {
  const ReplaceTexts& texts = how.texts;
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 1;; ++attempt) {
    // Attempts count from 1, so with the default limit 65536 names are tried and the next round
    // gives up.
    if (attempt > how.names.max_attempts) {
      return fail(fill_text(texts.too_many_temp, {{"folder", path_text(shown)}}));
    }
    if (attempt == how.names.reseed_before_attempt) name_generator().seed(std::random_device{}());
    temp = draw_name(how.names);
    // O_EXCL makes the check and the creation one step, so a file or link already under that name
    // is never written to; only EEXIST leads to another draw.
    fd = ::openat(folder.fd(), temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  static_cast<mode_t>(how.mode));
    if (fd >= 0) break;
    if (errno != EEXIST) return fail(fill_text(texts.cannot_create_temp, {{"error", errno_text(errno)}}));
  }
  // Callers pass errno as an argument, so it is read before close and unlinkat can change it. Use
  // this only while the temporary name still exists, before the rename succeeds.
  const auto abandon = [&](const std::string& pattern, int err) {
    ::close(fd);
    ::unlinkat(folder.fd(), temp.c_str(), 0);
    return fail(fill_text(pattern, {{"error", errno_text(err)}}));
  };
  struct stat existing {};
  // fchmod ignores the umask: with umask 022 a new 0666 file starts as 0644, yet replacing a 0664
  // file gives 0664. A missing or non-regular entry leaves the creation mode.
  if (how.keeps_existing_mode && ::fstatat(folder.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    return abandon(texts.cannot_write_temp, errno);
  }
  if (const int err = write_all(fd, bytes); err != 0) return abandon(texts.cannot_write_temp, err);
  // The flush must come before the rename, or a crash could leave the final name on incomplete
  // content.
  if (::fsync(fd) != 0) return abandon(texts.cannot_flush_temp, errno);
  if (::renameat(folder.fd(), temp.c_str(), folder.fd(), name.c_str()) != 0) return abandon(texts.cannot_replace, errno);
  ::close(fd);
  ::fsync(folder.fd());  // best effort: some file systems cannot flush folders
  return {};
}

Status replace_keeping_copy(const OpenFolder& folder, const std::string& name, std::string_view bytes,
                            const FolderReplace& how, const fs::path& shown, const KeptCopy& kept) {
  auto kind = entry_kind(folder, name);
  if (kind && *kind == EntryKind::kFile) {
    auto old = read_in_folder(folder, name);
    // A missing, unreadable or unworthy old file only skips the copy. The copy is finished before
    // the main replacement starts, so if that one fails, both names hold the old bytes.
    if (old && kept.worth_keeping && kept.worth_keeping(*old)) {
      if (auto copied = replace_in_folder(folder, kept.name, *old, how, shown); !copied) {
        return fail(fill_text(kept.cannot_keep, {{"error", copied.error()}}));
      }
    }
  }
  return replace_in_folder(folder, name, bytes, how, shown);
}

void sweep_stale_files(const OpenFolder& folder, std::string_view prefix, std::chrono::seconds max_age,
                       std::chrono::system_clock::time_point now) {
  // closedir closes the descriptor it was given, so the listing gets a duplicate and the caller's
  // folder stays open. Duplicates share one read position, hence the rewind before reading.
  const int fd = ::dup(folder.fd());
  if (fd < 0) return;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return;
  }
  ::rewinddir(dir);
  const auto now_seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name.substr(0, prefix.size()) != prefix) continue;
    struct stat info {};
    if (::fstatat(folder.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (info.st_mtim.tv_sec > now_seconds) continue;
    // With a max_age of 3600 and now at 10000, a file dated 6400 is removed and one dated 6401
    // stays.
    if (now_seconds - info.st_mtim.tv_sec < max_age.count()) continue;
    ::unlinkat(folder.fd(), entry->d_name, 0);  // a folder of that name stays
  }
  ::closedir(dir);
}

}  // namespace tolvar
