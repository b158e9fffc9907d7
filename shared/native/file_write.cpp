#include "file_write.h"

#include "native/path_locks.h"
#include "native/export_write.h"
#include "native/fd_io.h"
#include "native/folder_write.h"
#include "native/message_text.h"
#include "native/path_check.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tolvar {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string errno_text(int err) { return std::strerror(err); }

Status create_parent_dirs(const fs::path& target, fs::perms mode,
                          std::string_view cannot_create = "Cannot create directory: {error}") {
  const fs::path parent = target.parent_path();
  if (parent.empty()) return {};
  std::error_code ec;
  if (fs::is_directory(parent, ec)) return {};
  // Create each missing level so new folders get `mode` rather than the umask default.
  fs::path built;
  for (const auto& part : parent) {
    built /= part;
    if (fs::is_directory(built, ec)) continue;
    if (::mkdir(built.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      return fail(fill_text(cannot_create, {{"error", errno_text(errno)}}));
    }
  }
  if (!fs::is_directory(parent, ec)) return fail(fill_text(cannot_create, {{"error", errno_text(ENOTDIR)}}));
  return {};
}

// A folder's entry for a renamed file is only durable once the folder itself is flushed.
int flush_folder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  if (::fsync(fd) != 0 && errno != EINVAL) err = errno;  // some file systems cannot flush folders
  ::close(fd);
  return err;
}

// The temporary sibling has a fixed name, so two writes through it (of one target, or
// of two targets that share it, such as "state.json" and "state.txt") must not
// overlap: each holds the lock of that temporary file, named by its canonical folder
// so that two spellings of one folder share the lock.
PathLocks::Held hold_temp_file(const fs::path& tmp) {
  static PathLocks locks;
  const fs::path folder = tmp.parent_path().empty() ? fs::path(".") : tmp.parent_path();
  std::error_code ec;
  fs::path resolved = fs::canonical(folder, ec);
  if (ec) resolved = fs::absolute(folder, ec);
  return locks.hold(resolved / tmp.filename());
}

}  // namespace

fs::path temp_path_for(const fs::path& target) {
  fs::path tmp = target;
  tmp.replace_extension("tmp");
  return tmp;
}

Result<void, std::error_code> remove_stale_temp_for(const fs::path& target) {
  if (!check_path_text(target)) return fail_with(std::make_error_code(std::errc::invalid_argument));
  const fs::path tmp = temp_path_for(target);
  const auto held = hold_temp_file(tmp);
  struct stat info {};
  if (::lstat(tmp.c_str(), &info) != 0 && errno == ENOENT) return {};
  std::error_code ec;
  fs::remove(tmp, ec);  // a read-only file goes too: removal needs only the folder's permission
  if (ec) return fail_with(ec);
  return {};
}

void sweep_stale_temps(const fs::path& folder, std::string_view extension) {
  std::error_code ec;
  fs::directory_iterator entries(folder, ec);
  if (ec) return;
  std::vector<fs::path> leftovers;
  for (; entries != fs::directory_iterator(); entries.increment(ec)) {
    if (ec) break;
    const fs::path& path = entries->path();
    if (path.extension() != ".tmp" || path.stem().empty()) continue;
    if (!entries->is_regular_file(ec) || entries->is_symlink(ec)) continue;
    leftovers.push_back(path);
  }
  for (fs::path& leftover : leftovers) {
    (void)remove_stale_temp_for(leftover.replace_extension(extension));
  }
}

Status write_pieces_atomically(const fs::path& target, const std::function<Status(const PieceWriter& write)>& produce) {
  if (auto checked = check_path_text(target); !checked) return checked;
  if (auto made = create_parent_dirs(target, fs::perms::owner_all); !made) return made;
  const fs::path tmp = temp_path_for(target);
  const auto held = hold_temp_file(tmp);

  // Until the rename, every way out closes and removes the temporary file.
  struct Temp {
    const fs::path& path;
    int fd = -1;
    bool renamed = false;
    ~Temp() {
      if (fd >= 0) ::close(fd);
      if (!renamed) ::unlink(path.c_str());
    }
  } temp{tmp};
  temp.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (temp.fd < 0) {
    // Nothing of ours is there to remove (a folder in its place, for instance).
    temp.renamed = true;
    return fail("Cannot write temp file: " + errno_text(errno));
  }
  const PieceWriter write = [&](std::string_view piece) -> Status {
    if (const int err = write_all(temp.fd, piece); err != 0) return fail("Cannot write temp file: " + errno_text(err));
    return {};
  };
  if (auto produced = produce(write); !produced) return produced;
  if (::fsync(temp.fd) != 0) return fail("Cannot flush temp file to disk: " + errno_text(errno));
  const int fd = temp.fd;
  temp.fd = -1;
  if (::close(fd) != 0) return fail("Cannot write temp file: " + errno_text(errno));
  if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("Cannot replace file: " + errno_text(errno));
  temp.renamed = true;
  if (const int err = flush_folder(target.parent_path()); err != 0) {
    return fail("Cannot flush folder to disk: " + errno_text(err));
  }
  return {};
}

Status write_bytes_atomically(const fs::path& target, std::string_view bytes) {
  return write_pieces_atomically(target, [&](const PieceWriter& write) { return write(bytes); });
}

Status write_json_atomically(const fs::path& target, const Json& value) {
  std::string text;
  try {
    text = write_json_pretty(value);
  } catch (const std::exception& ex) {
    return fail(std::string("Serialisation error: ") + ex.what());
  }
  return write_bytes_atomically(target, text);
}

namespace {

// Truncates and writes `target` where it stands: for what cannot be replaced by a
// rename (a device, a pipe) and for the failures the system words best itself.
Status write_in_place(const fs::path& target, std::string_view bytes, std::string_view cannot_write) {
  const auto failed = [&](int err) { return fail(fill_text(cannot_write, {{"error", errno_text(err)}})); };
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failed(errno);
  const int err = write_all(fd, bytes);
  const int close_err = ::close(fd) != 0 ? errno : 0;
  if (err != 0) return failed(err);
  if (close_err != 0) return failed(close_err);
  return {};
}

}  // namespace

Status append_to_file(const fs::path& target, std::string_view bytes) {
  if (auto checked = check_path_text(target); !checked) return checked;
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return fail("Cannot append to file: " + errno_text(errno));
  const int wrote = write_all(fd, bytes);
  ::close(fd);
  if (wrote != 0) return fail("Cannot append to file: " + errno_text(wrote));
  return {};
}

Status write_file_creating_dirs(const fs::path& target, std::string_view bytes) {
  return write_file_creating_dirs(target, bytes, ExportWriteTexts{});
}

Status write_file_creating_dirs(const fs::path& target, std::string_view bytes, const ExportWriteTexts& texts) {
  if (auto checked = check_path_text(target); !checked) return checked;
  if (auto made = create_parent_dirs(target, fs::perms::all, texts.cannot_create_folder); !made) return made;
  // A link is written through, as an open would: its file is the one replaced.
  fs::path file = target;
  std::error_code ec;
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (ec) return write_in_place(target, bytes, texts.cannot_write_in_place);
    file = std::move(resolved);
  }
  struct stat info {};
  if (!file.has_filename()) return write_in_place(file, bytes, texts.cannot_write_in_place);
  if (::lstat(file.c_str(), &info) == 0 ? !S_ISREG(info.st_mode) : errno != ENOENT) {
    return write_in_place(file, bytes, texts.cannot_write_in_place);
  }

  const fs::path folder_path = file.parent_path();
  OpenFolder folder(::open(folder_path.empty() ? "." : folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.fd() < 0) return fail(fill_text(texts.cannot_write_in_place, {{"error", errno_text(errno)}}));
  // An export cut off by a crash left its temporary file here; one an hour old is no
  // export in progress (of this program or another).
  sweep_stale_files(folder, kExportTempPrefix, kStaleExportTempAge, std::chrono::system_clock::now());
  FolderReplace how;
  how.names.prefix = std::string(kExportTempPrefix);
  how.texts = texts.replace;
  how.mode = 0666;
  how.keeps_existing_mode = true;
  return replace_in_folder(folder, file.filename().string(), bytes, how, folder_path);
}

Status write_text_with_bom(const fs::path& target, std::string_view text) {
  if (text.size() > 2 && text.substr(0, 3) == kBom) return write_file_creating_dirs(target, text);
  std::string with_bom;
  with_bom.reserve(text.size() + kBom.size());
  with_bom += kBom;
  with_bom += text;
  return write_file_creating_dirs(target, with_bom);
}

}  // namespace tolvar
