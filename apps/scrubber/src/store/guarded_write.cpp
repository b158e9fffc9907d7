/*
 * Replaces one file below a guarded folder and can keep its old content. write_with_backup takes
 * the path already split by the guard, looks at the tree without changing it, opens or creates the
 * folder, sweeps old temporaries and then replaces the file through the opened folder.
 * scrubber_replace supplies the temporary prefix, mode and messages, and is_valid_for_backup
 * judges which old bytes may become the backup.
 */
#include "store/guarded_write.h"

#include "native/json_flat_object.h"
#include "native/utf8.h"

#include <system_error>

namespace scrubber {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::FolderOpenFailure;
using tolvar::OpenFolder;
using tolvar::Result;
using tolvar::Status;

tolvar::FolderReplace scrubber_replace(bool is_private) {
  tolvar::FolderReplace how;
  how.names.prefix = std::string(kTempPrefix);
  how.texts.cannot_create_temp = "Could not create temporary file: {error}";
  how.texts.too_many_temp = "Could not create temporary file: too many temporary files exist in {folder}";
  how.texts.cannot_write_temp = "Could not write temporary file: {error}";
  how.texts.cannot_flush_temp = "Could not safely flush temporary file: {error}";
  how.texts.cannot_replace = "Could not atomically replace file: {error}";
  how.mode = is_private ? 0600 : 0666;
  return how;
}

bool is_valid_for_backup(std::string_view name, std::string_view bytes) {
  const auto ends_with = [&](std::string_view end) {
    return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
  };
  // A name that is not UTF-8 skips both suffix tests, so even one ending in .json needs only a
  // single byte to pass.
  if (tolvar::is_valid_utf8(name)) {
    // A vault file (8.5 MiB for 5,000 entries) is checked in one pass without a tree;
    // the strict reader decides the rest, as before.
    if (ends_with(".json")) return tolvar::is_strict_json(bytes);
    // The explicit length 4 fixes the signature's size. The size test comes first, so a three-byte
    // file is simply not valid.
    if (ends_with(".xlsx")) return bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("PK\x03\x04", 4);
  }
  return !bytes.empty();
}

Result<OpenFolder> open_guarded_folder(const GuardedPath& where, bool create) {
  if (create) {
    // The folders above the guarded one may be created as any path is.
    std::error_code ec;
    // is_directory follows links, so a base that is a link to a folder is accepted; the refusal of
    // links starts at the guarded folder.
    if (!fs::is_directory(where.base, ec)) {
      fs::create_directories(where.base, ec);
      if (ec) return fail("Could not create folder: " + ec.message());
    }
  }
  auto folder = tolvar::open_folder_chain(where.base, where.folders, create);
  if (folder) return std::move(folder).value();
  const FolderOpenFailure& why = folder.error();
  if (why.kind == FolderOpenFailure::Kind::kLink) return fail(std::string(kOutsideProject));
  return fail("Could not create folder: " + why.text);
}

Status write_with_backup(const fs::path& path, const GuardedPath& where, std::string_view bytes, bool overwrite,
                         bool make_backup, std::chrono::system_clock::time_point now) {
  // Look before creating anything: an existing file without overwrite, or a link,
  // leaves the tree as it is.
  auto existing = tolvar::open_folder_chain(where.base, where.folders, false);
  if (!existing && existing.error().kind == FolderOpenFailure::Kind::kLink) return fail(std::string(kOutsideProject));
  tolvar::EntryKind kind = tolvar::EntryKind::kMissing;
  if (existing) {
    auto queried = tolvar::entry_kind(*existing, where.name);
    if (queried) kind = *queried;
    if (kind == tolvar::EntryKind::kLink) return fail(std::string(kOutsideProject));
    if (kind != tolvar::EntryKind::kMissing && !overwrite) return fail("File already exists: " + tolvar::path_text(path));
  }

  // The folder opened for the look is reused. After a failure other than a link, such as a folder
  // not made yet, the empty OpenFolder has a negative fd and the creating path below runs.
  auto folder = existing ? std::move(existing).value() : OpenFolder{};
  if (folder.fd() < 0) {
    auto created = open_guarded_folder(where, true);
    if (!created) return fail(created.error());
    folder = std::move(created).value();
  }
  tolvar::sweep_stale_files(folder, kTempPrefix, kStaleTempAge, now);

  const tolvar::FolderReplace how = scrubber_replace(where.is_private);
  const fs::path shown = path.parent_path();
  if (!make_backup) return tolvar::replace_in_folder(folder, where.name, bytes, how, shown);
  const std::string& name = where.name;
  // The test sees the old bytes, not the new ones. An a.json cut off after its first brace fails
  // it, so the damaged text does not take the place of a good a.json.bak.
  const tolvar::KeptCopy backup{name + ".bak", [&name](std::string_view old) { return is_valid_for_backup(name, old); },
                                "Could not preserve last valid backup: {error}"};
  return tolvar::replace_keeping_copy(folder, name, bytes, how, shown, backup);
}

}  // namespace scrubber
