#include "commands/file_commands.h"

#include "native/base64.h"
#include "native/fd_io.h"
#include "native/path_check.h"
#include "native/utf8.h"
#include "store/guarded_write.h"
#include "store/project_guard.h"
#include "store/recovery.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace scrubber {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;
using tolvar::Status;
using tolvar::shell::Context;

namespace {

Result<std::string> read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  std::string bytes;
  const int err = tolvar::read_all(fd, bytes);
  ::close(fd);
  if (err != 0) return fail(std::strerror(err));
  return bytes;
}

Status guarded_write(const std::string& path, std::string_view bytes, bool overwrite) {
  const auto where = writable_project_path(path);
  if (!where) return fail(std::string(kOutsideProject));
  if (auto written = write_with_backup(path, *where, bytes, overwrite, where->is_private); !written) {
    if (written.error() == kOutsideProject) return written;
    return fail("Could not write file: " + written.error());
  }
  return {};
}

}  // namespace

Result<tolvar::shell::JsonText> read_file_b64(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  auto bytes = read_whole_file(path);
  if (!bytes) return fail("Could not read file: " + bytes.error());
  return tolvar::shell::base64_reply(*bytes);
}

Result<std::string> read_text_file(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  auto bytes = read_whole_file(path);
  if (!bytes) return fail("Could not read file: " + bytes.error());
  if (!tolvar::is_valid_utf8(*bytes)) return fail("Could not read file: stream did not contain valid UTF-8");
  return bytes;
}

Status write_file_b64(Context&, const std::string& path, std::string_view data_b64, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  if (!is_writable_project_path(path)) return fail(std::string(kOutsideProject));
  const auto bytes = tolvar::base64_decode_strict(data_b64);
  if (!bytes) return fail("Invalid file data.");
  return guarded_write(path, *bytes, overwrite);
}

Status write_text_file(Context&, const std::string& path, std::string_view contents, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  return guarded_write(path, contents, overwrite);
}

Result<tolvar::OrderedJson> read_text_file_recoverable_command(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  auto text = read_text_file_recoverable(path);
  if (!text) return fail(text.error());
  return recoverable_text_json(*text);
}

Result<tolvar::OrderedJson> restore_text_file_from_backup_command(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  auto text = restore_text_file_from_backup(path);
  if (!text) return fail(text.error());
  return recoverable_text_json(*text);
}

bool path_exists(Context&, const std::string& path) {
  if (tolvar::holds_control_character(path)) return false;  // no such name can exist
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

Status create_dir_all(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) return fail("Could not create folder: " + ec.message());
  return {};
}

Result<tolvar::OrderedJson> list_dir(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  DIR* dir = ::opendir(path.c_str());
  if (dir == nullptr) return fail("Could not list folder: " + std::string(std::strerror(errno)));
  tolvar::OrderedJson entries = tolvar::OrderedJson::array();
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    struct stat info {};
    // An entry that cannot be described is skipped; a link is never a folder.
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    tolvar::OrderedJson listed = tolvar::OrderedJson::object();
    listed["name"] = tolvar::utf8_lossy(name);
    listed["is_dir"] = S_ISDIR(info.st_mode);
    entries.push_back(std::move(listed));
  }
  ::closedir(dir);
  return entries;
}

Status show_in_folder(Context& ctx, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return fail("Could not open folder: " + std::string(std::strerror(errno)));
  if (!S_ISDIR(info.st_mode)) return fail("Could not open folder: " + std::string(std::strerror(ENOTDIR)));
  if (auto shown = ctx.show_in_folder(path); !shown) return fail("Could not open folder: " + shown.error());
  return {};
}

}  // namespace scrubber
