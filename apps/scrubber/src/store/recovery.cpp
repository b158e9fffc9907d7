/*
 * Reads a private JSON file with a fallback to its backup, or puts the backup back on request.
 * Both entry points first split the path with recoverable_project_path and open its folder through
 * open_recoverable, then work by name inside that opened folder. read_text_file_recoverable hands
 * reading and writing callbacks to load_state, which picks the file to use;
 * restore_text_file_from_backup goes straight to the backup. Text counts as valid when it is UTF-8
 * and strict JSON, and it is returned as it was read, not written anew from the parsed value.
 */
#include "store/recovery.h"

#include "native/folder_write.h"
#include "native/json_reader.h"
#include "native/state_file.h"
#include "native/utf8.h"
#include "store/guarded_write.h"
#include "store/project_guard.h"

namespace scrubber {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::FolderOpenFailure;
using tolvar::OpenFolder;
using tolvar::ReadFailure;
using tolvar::Result;

namespace {

constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// The name the notices give the file.
std::string label_of(const GuardedPath& where) {
  // The notice ends up in a JSON reply, which must be UTF-8, so a name with other bytes is
  // replaced by a general label.
  return tolvar::is_valid_utf8(where.name) ? where.name : std::string("project state");
}

// A file of the private folder as UTF-8 text, read without following a link.
Result<std::string> read_utf8(const OpenFolder& folder, const std::string& name) {
  auto bytes = tolvar::read_in_folder(folder, name);
  if (!bytes) return bytes;
  if (!tolvar::is_valid_utf8(*bytes)) return fail(std::string(kNotUtf8));
  return bytes;
}

bool is_json(const std::string& text) { return tolvar::parse_json_strict(text).ok(); }

// The folder of a recoverable file, opened below its guarded folder; a link there, or
// at the file, its backup or its damaged copy, is refused with the guard's sentence.
// A folder that cannot be opened otherwise is the system's description.
struct OpenedFile {
  OpenFolder folder;
  // When this is set, folder is an empty OpenFolder and must not be used.
  std::optional<std::string> folder_error;
};

Result<OpenedFile> open_recoverable(const GuardedPath& where) {
  auto folder = tolvar::open_folder_chain(where.base, where.folders, false);
  if (!folder) {
    if (folder.error().kind == FolderOpenFailure::Kind::kLink) return fail(std::string(kOutsideProject));
    // This failure travels inside a successful result so that each caller can word it: the read
    // puts it into its sentence about the missing backup, the restore puts its own prefix before
    // it.
    return OpenedFile{OpenFolder{}, folder.error().text};
  }
  for (const std::string& name : {where.name, where.name + ".corrupt"}) {
    auto kind = tolvar::entry_kind(*folder, name);
    if (kind && *kind == tolvar::EntryKind::kLink) return fail(std::string(kOutsideProject));
  }
  return OpenedFile{std::move(folder).value(), std::nullopt};
}

}  // namespace

tolvar::OrderedJson recoverable_text_json(const RecoverableText& text) {
  tolvar::OrderedJson reply = tolvar::OrderedJson::object();
  reply["contents"] = text.contents;
  reply["recoveredFromBackup"] = text.recovered_from_backup;
  // A missing notice becomes an explicit null, so the reply has the same three keys either way.
  reply["notice"] = text.notice ? tolvar::OrderedJson(*text.notice) : tolvar::OrderedJson(nullptr);
  return reply;
}

Result<RecoverableText> read_text_file_recoverable(const fs::path& path, std::chrono::system_clock::time_point now) {
  const auto where = recoverable_project_path(path);
  if (!where) return fail(std::string(kOutsideProject));
  auto opened = open_recoverable(*where);
  if (!opened) return fail(opened.error());
  // The callbacks below hold this reference, so opened must stay alive until load_state has
  // returned.
  const OpenFolder& folder = opened->folder;
  const std::optional<std::string> folder_error = opened->folder_error;

  // The store kit's recovery, over files read and written inside the folder as opened.
  tolvar::StateFile<std::string> file;
  fs::path damaged = path;
  damaged += ".corrupt";
  file.paths = tolvar::StatePaths{path, backup_path_for(path), damaged};
  // The kind of failure chooses the wording. Bytes that are not UTF-8 are unreadable and keep
  // their reason, while readable text that does not parse, such as a lone brace, is invalid.
  file.format.read = [&](const fs::path& which) -> Result<std::string, ReadFailure> {
    if (folder_error) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, *folder_error});
    // Only the last component is used, since the active file, the backup and the damaged copy
    // differ just in their suffix and share one folder. Going through the opened folder avoids
    // resolving the whole path again.
    auto text = read_utf8(folder, which.filename().native());
    if (!text) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, text.error()});
    if (!is_json(*text)) return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "not JSON"});
    return std::move(text).value();
  };
  // The private mode is fixed here because recoverable_project_path accepts nothing outside a
  // private folder.
  file.format.write = [&](const fs::path& which, const std::string& text) -> tolvar::Status {
    tolvar::sweep_stale_files(folder, kTempPrefix, kStaleTempAge, now);
    return tolvar::replace_in_folder(folder, which.filename().native(), text, scrubber_replace(true), path.parent_path());
  };
  const std::string unreadable_backup =
      "Could not open project state because the {active}, and no valid backup is available ({backup}).";
  const std::string restored =
      "Recovered " + label_of(*where) + " from its last valid backup after the active file was missing or corrupt.";
  file.texts.active_unreadable = "active file could not be read: {error}";
  file.texts.active_invalid = "active file is corrupt";
  file.texts.no_backup = unreadable_backup;
  file.texts.backup_unreadable = unreadable_backup;
  file.texts.backup_invalid =
      "Could not open project state because both the active file and its backup are corrupt. The files were "
      "preserved for manual recovery.";
  file.texts.cannot_keep_damaged = "Found a valid backup but could not restore it safely: {error}";
  file.texts.cannot_restore = "Found a valid backup but could not restore it safely: {error}";
  file.texts.restored_damaged = restored;
  file.texts.restored_missing = restored;
  // A lost file is treated like a corrupt one, which is why both cases share the restored notice
  // above.
  file.missing_active_is_damaged = true;

  // With the reason X the page reads: Could not open project state because the active file could
  // not be read: X, and no valid backup is available (X).
  if (folder_error) {
    // Nothing of the folder can be reached: both reads fail with its reason.
    return fail(tolvar::fill_text(unreadable_backup, {{"active", "active file could not be read: " + *folder_error},
                                                      {"backup", *folder_error}}));
  }
  auto loaded = tolvar::load_state(file);
  if (!loaded) return fail(loaded.error());
  return RecoverableText{std::move(*loaded->document), loaded->recovered_from_backup, loaded->notice};
}

// Does not look at what the active file holds, so even valid content is replaced. The backup is
// read and checked before anything is written, and a failure up to that point leaves both files as
// they were.
Result<RecoverableText> restore_text_file_from_backup(const fs::path& path) {
  const auto where = recoverable_project_path(path);
  if (!where) return fail(std::string(kOutsideProject));
  auto opened = open_recoverable(*where);
  if (!opened) return fail(opened.error());
  if (opened->folder_error) return fail("Could not read the last valid backup: " + *opened->folder_error);
  const OpenFolder& folder = opened->folder;

  auto backup = read_utf8(folder, where->name + ".bak");
  if (!backup) return fail("Could not read the last valid backup: " + backup.error());
  if (!is_json(*backup)) return fail("The backup is also corrupt. Both files were preserved for manual recovery.");
  // The file replaced is kept as "<name>.corrupt" first, whatever it holds.
  const tolvar::KeptCopy replaced{where->name + ".corrupt", [](std::string_view) { return true; }, "{error}"};
  // The kept copy's message is the bare error, so a failure to keep the old file and a failure to
  // replace it both get the prefix below just once.
  if (auto restored = tolvar::replace_keeping_copy(folder, where->name, *backup, scrubber_replace(true),
                                                   path.parent_path(), replaced);
      !restored) {
    return fail("Could not restore the last valid backup safely: " + restored.error());
  }
  // The text is moved out only now, because the replacement above still had to read it.
  return RecoverableText{std::move(backup).value(), true,
                         "Recovered " + label_of(*where) + " from its last valid backup after content validation failed."};
}

}  // namespace scrubber
