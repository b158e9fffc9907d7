/*
 * Commands that read, write, seal, recover and list files named by a path text. Except for
 * path_exists, they first put the path through check_path_text and hand its refusal back
 * unchanged. The direct writes all end in guarded_write, which settles where in a project the path
 * may be written and leaves the work to write_with_backup; the two plain reads share
 * read_whole_file. Failures come back as error texts, and those from the system get a prefix
 * naming what was attempted.
 */
#include "commands/file_commands.h"

#include "native/base64.h"
#include "native/file_read.h"
#include "native/path_check.h"
#include "native/utf8.h"
#include "store/guarded_write.h"
#include "store/project_guard.h"
#include "store/recovery.h"
#include "vault/vault_cipher.h"

#include <system_error>

namespace scrubber {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;
using tolvar::Status;
using tolvar::shell::Context;

namespace {

// The system's description of a failure named by the standard library.
std::string system_text(std::errc code) { return std::make_error_code(code).message(); }

// A whole file, or the system's description of why it cannot be read.
Result<std::string> read_whole_file(const std::string& path) {
  // The result has two layers: the outer one fails when reading went wrong, the inner one is empty
  // when there is no file. The second case is turned into an error here, with the system's own
  // wording, so callers have one failure to handle.
  auto bytes = tolvar::read_file_if_present(path);
  if (!bytes) return fail(bytes.error());
  if (!*bytes) return fail(system_text(std::errc::no_such_file_or_directory));
  return std::move(**bytes);
}

// The shared last step of the writing commands. It expects a path that has already passed
// check_path_text, which it does not repeat.
Status guarded_write(const std::string& path, std::string_view bytes, bool overwrite) {
  const auto where = writable_project_path(path);
  if (!where) return fail(std::string(kOutsideProject));
  if (auto written = write_with_backup(path, *where, bytes, overwrite, where->is_private); !written) {
    // The write can refuse the location too, even after the check above. That text goes back
    // without the prefix, so the caller sees the same message whichever step refused.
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
  // The text is checked as a whole: one invalid byte refuses the file, and no part of it is
  // returned or replaced.
  if (!tolvar::is_valid_utf8(*bytes)) return fail("Could not read file: stream did not contain valid UTF-8");
  return bytes;
}

Status write_file_b64(Context&, const std::string& path, std::string_view data_b64, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  // Asked before decoding, so a path outside the project is reported as such even when the data is
  // invalid too. This gives only a yes or no; guarded_write works out the location itself.
  if (!is_writable_project_path(path)) return fail(std::string(kOutsideProject));
  const auto bytes = tolvar::base64_decode_strict(data_b64);
  // Data that does not decode ends the command before anything is written, so an existing file
  // keeps its content.
  if (!bytes) return fail("Invalid file data.");
  return guarded_write(path, *bytes, overwrite);
}

Status write_text_file(Context&, const std::string& path, std::string_view contents, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  return guarded_write(path, contents, overwrite);
}

// Sealing is finished in memory before the write begins, so a failed seal leaves the file at the
// path as it was, and only sealed bytes are passed on. It takes no Context, so code that has none
// can call it as well.
Status seal_and_write(const std::string& path, std::string_view passphrase, std::string_view plaintext, bool overwrite) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  auto sealed = vault_seal(passphrase, plaintext);
  if (!sealed) return fail(sealed.error());
  return guarded_write(path, *sealed, overwrite);
}

Status seal_to_file(Context&, const std::string& path, std::string_view passphrase, std::string_view plaintext,
                    bool overwrite) {
  return seal_and_write(path, passphrase, plaintext, overwrite);
}

Result<tolvar::OrderedJson> read_text_file_recoverable_command(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  // The error is handed on without a prefix, unlike in read_text_file. A success has the same JSON
  // form as the restore command below, since both use recoverable_text_json.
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
  std::error_code ec;
  // exists follows links, so a link whose target is gone counts as absent. A failed lookup, such
  // as a folder that may not be searched, also gives false and no error.
  return fs::exists(path, ec) && !ec;
}

Status create_dir_all(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  std::error_code ec;
  // A folder that is already there is no error, so repeating the command succeeds. That is why the
  // error code is tested and not the returned bool, which is false in that case.
  fs::create_directories(path, ec);
  if (ec) return fail("Could not create folder: " + ec.message());
  return {};
}

Result<tolvar::OrderedJson> list_dir(Context&, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return fail(checked.error());
  std::error_code ec;
  fs::directory_iterator it(path, ec);
  if (ec) return fail("Could not list folder: " + ec.message());
  tolvar::OrderedJson entries = tolvar::OrderedJson::array();
  // increment(ec) reports a failure through ec, where ++ would throw. The check after the loop
  // then refuses the whole listing, so a partly read folder is never returned as complete. Entries
  // keep the order the system gives, which is not sorted.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // An entry that cannot be described is skipped; a link is never a folder.
    std::error_code described;
    const fs::file_status status = it->symlink_status(described);
    if (described) continue;
    tolvar::OrderedJson listed = tolvar::OrderedJson::object();
    // File names can hold bytes that are not valid UTF-8, which JSON text cannot carry. A name
    // altered here no longer leads back to its file.
    listed["name"] = tolvar::utf8_lossy(it->path().filename().string());
    listed["is_dir"] = fs::is_directory(status);
    entries.push_back(std::move(listed));
  }
  if (ec) return fail("Could not list folder: " + ec.message());
  return entries;
}

Status show_in_folder(Context& ctx, const std::string& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  std::error_code ec;
  // status follows links, so a link to a folder can be shown, although list_dir does not mark such
  // a link as a folder.
  const fs::file_status status = fs::status(path, ec);
  if (ec) return fail("Could not open folder: " + ec.message());
  // The lookup itself succeeds for a regular file, so no system error exists yet; the matching
  // "not a directory" text is made here.
  if (!fs::is_directory(status)) return fail("Could not open folder: " + system_text(std::errc::not_a_directory));
  if (auto shown = ctx.show_in_folder(path); !shown) return fail("Could not open folder: " + shown.error());
  return {};
}

}  // namespace scrubber
