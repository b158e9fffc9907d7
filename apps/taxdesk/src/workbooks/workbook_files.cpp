/*
 * Stores tax workbooks as files in a folder that every operation is given anew. An id from a
 * caller becomes a path through validate_workbook_id, and the backup and the damaged copy are then
 * named from that path. Stored files are read by read_workbook_file, which tries a cheap cursor
 * pass before the tree reader. workbook_state_file joins that reader and stored_text to the store
 * kit, whose load_state and save_state do the recovery and the backup. Since a save makes no
 * backup of an unreadable file, preserve_unrecoverable_workbook has to run before
 * write_workbook_with_backup to keep the damaged bytes.
 */
#include "workbooks/workbook_files.h"

#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/utf8.h"
#include "native/white_space.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace taxdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::ReadFailure;

namespace {

// The ranges are spelled out so that no locale can widen them. Dots and slashes are outside them,
// so an id such as "../x" cannot lead out of the folder, and the bytes of a non-ASCII letter fail
// too.
bool is_id_character(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

void notice(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

// The record of a file's text read with the strict cursor, without building a value
// tree: the six texts and the workbook's text as it stands. None when anything is not
// as expected (a refusal, a missing or mistyped member, a key written with an escape);
// the caller then reads the text with the tree reader, which names the problem.
std::optional<TaxWorkbookFile> read_record_text(std::string_view text) {
  tolvar::JsonCursor cursor(text);
  if (!cursor.begin_object()) return std::nullopt;
  TaxWorkbookFile file;
  // Keys already met; a second "id" ends this pass, since the strict reading allows no key twice.
  tolvar::JsonKeySet keys;
  // One bit for each required member: 1 to 32 for the six texts and 64 for the workbook, 127
  // together.
  unsigned seen = 0;
  std::string_view key;
  while (cursor.next_key(key)) {
    if (key.find('\\') != std::string_view::npos || !keys.insert(key)) return std::nullopt;
    std::string* member = nullptr;
    unsigned bit = 0;
    if (key == "id") member = &file.id, bit = 1;
    else if (key == "entityName") member = &file.entity_name, bit = 2;
    else if (key == "yearOfAssessment") member = &file.year_of_assessment, bit = 4;
    else if (key == "schemaVersion") member = &file.schema_version, bit = 8;
    else if (key == "createdAt") member = &file.created_at, bit = 16;
    else if (key == "updatedAt") member = &file.updated_at, bit = 32;
    if (member != nullptr) {
      if (cursor.peek() != tolvar::JsonCursor::Kind::kString || !cursor.read_string(*member)) return std::nullopt;
      seen |= bit;
      continue;
    }
    std::string_view value;
    if (!cursor.skip_value(value)) return std::nullopt;
    if (key == "workbook") {
      // Copied because the record outlives the bytes the caller has read. The text stays as the
      // file has it, layout included.
      file.workbook_text.assign(value);
      seen |= 64;
    }
  }
  // A file without updatedAt ends with 127 - 32 = 95 and goes to the tree reader, which can name
  // the missing member.
  if (!cursor.finish() || seen != 127) return std::nullopt;
  return file;
}

bool present(const fs::path& path) { return !tolvar::state_detail::absence(path).has_value(); }

// The store kit's steps with taxdesk's file names and sentences. {id} is put in first:
// a valid id holds no braces.
tolvar::StateFile<TaxWorkbookFile> workbook_state_file(const fs::path& active, std::string_view id) {
  // The id must have passed validate_workbook_id before it is put into these sentences; the braced
  // names left in them are for the store kit to fill.
  const std::string quoted = "Tax workbook '" + std::string(id) + "'";
  tolvar::StateTexts t;
  t.no_backup = quoted + " could not be opened and no valid backup is available. {active}";
  t.backup_unreadable = quoted + " could not be opened and its backup is also unreadable. Active error: {active} Backup error: {backup}";
  t.backup_invalid = t.backup_unreadable;
  t.missing_active_backup_failed = "{backup}";
  t.cannot_keep_damaged = "Cannot preserve the damaged workbook before recovery: {error}";
  t.cannot_restore = "{error}";
  t.restored_damaged = quoted + " was damaged; restored the last valid backup and preserved the damaged file as '{path}'.";
  t.restored_missing = quoted + " was missing; restored the last valid backup from '{path}'.";
  t.cannot_keep_backup = "Cannot preserve the prior valid workbook backup: {error}";
  t.cannot_save = "{error}";

  tolvar::StateFormat<TaxWorkbookFile> format;
  // The listing reads with the same function, so a file counted as readable there is judged by the
  // same rules in a load.
  format.read = read_workbook_file;
  format.write = [](const fs::path& path, const TaxWorkbookFile& record) {
    // The atomic write keeps a cut-off save from leaving half a workbook under the active name.
    return tolvar::write_bytes_atomically(path, stored_text(record));
  };
  tolvar::StateFile<TaxWorkbookFile> file{
      tolvar::StatePaths{active, sibling_path(active, "bak"), sibling_path(active, "corrupt")}, std::move(format), t};
  // A stored file that does not read is replaced by the save, with no backup made of it.
  file.save_replaces_unreadable = true;
  return file;
}

// Must stay kWorkbookSuffix followed by ".bak", the name sibling_path gives a backup.
constexpr std::string_view kBackupSuffix = ".taxworkbook.json.bak";

// The listing's entry for the active file `active` that does not read (or is missing),
// with its backup's record when the backup reads.
UnreadableWorkbook unreadable_entry(const fs::path& active, bool missing, std::string error) {
  UnreadableWorkbook entry;
  entry.file_name = active.filename().string();
  // The name must end in kWorkbookSuffix, or the subtraction would wrap. "tax-5.taxworkbook.json"
  // has 22 characters, less 17 for the suffix, which leaves "tax-5".
  entry.id = entry.file_name.substr(0, entry.file_name.size() - kWorkbookSuffix.size());
  entry.missing = missing;
  entry.error = std::move(error);
  // A backup whose own id differs from its file name is not offered, as it would name another
  // workbook.
  if (auto backup = read_workbook_file(sibling_path(active, "bak")); backup && backup->id == entry.id) {
    // Emptied so that a listing does not carry the full text of the workbooks it names.
    backup->workbook_text = std::string();
    entry.backup = std::move(backup).value();
  }
  return entry;
}

}  // namespace

// Works on the text alone and does not look at the disk, so a path returned here may name no file.
// " tax-5 " gives "tax-5.taxworkbook.json" in the folder.
tolvar::Result<fs::path> validate_workbook_id(const fs::path& folder, std::string_view id) {
  const std::string trimmed = tolvar::trim_unicode_white_space(id);
  if (trimmed.empty()) return fail(std::string("Workbook id is required."));
  for (char c : trimmed) {
    if (!is_id_character(static_cast<unsigned char>(c))) return fail(std::string("Workbook id contains unsupported characters."));
  }
  return folder / (trimmed + std::string(kWorkbookSuffix));
}

fs::path sibling_path(const fs::path& path, std::string_view extension) {
  fs::path sibling = path;
  // Appended to the whole name, as replacing the extension would drop ".json":
  // "tax-5.taxworkbook.json" becomes "tax-5.taxworkbook.json.bak".
  sibling += "." + std::string(extension);
  return sibling;
}

tolvar::Result<TaxWorkbookFile, ReadFailure> read_workbook_file(const fs::path& path) {
  auto bytes = tolvar::read_file_bytes_if_present(path);
  // Two levels: the result fails when the read fails, and its value is empty when there is no
  // file. Both are reported as kUnreadable, the second with the system's text for ENOENT.
  if (!bytes || !*bytes) {
    const std::string why = bytes ? std::strerror(ENOENT) : bytes.error();
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, "Cannot read workbook: " + why});
  }
  if (auto fast = read_record_text((*bytes)->view())) return std::move(*fast);
  // Reached when the cursor pass gave up, either because the file is wrong or because it is merely
  // spelled unusually. A file that passes here has its workbook text laid out anew by
  // record_from_json.
  auto value = tolvar::parse_json_strict((*bytes)->view());
  if (!value) {
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "Cannot parse workbook JSON: " + value.error()});
  }
  auto record = record_from_json(*value);
  if (!record) {
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "Cannot parse workbook JSON: " + record.error()});
  }
  return std::move(record).value();
}

tolvar::Result<TaxWorkbookFile> read_workbook_with_recovery(const fs::path& folder, std::string_view id,
                                                            std::optional<std::string>* recovery_notice) {
  auto active = validate_workbook_id(folder, id);
  if (!active) return fail(std::move(active).error());
  // A file a cut-off save left is removed (one that stays is overwritten by the next
  // save); anything else of that name is not ours and stays, and the save says so.
  std::error_code ec;
  // symlink_status does not follow links, so a link under the temporary name is not a regular file
  // and is left alone.
  if (fs::is_regular_file(fs::symlink_status(tolvar::temp_path_for(*active), ec))) {
    (void)tolvar::remove_stale_temp_for(*active);
  }
  auto loaded = tolvar::load_state(workbook_state_file(*active, id));
  if (!loaded) return fail(std::move(loaded).error());
  // No error and no document means that nothing is stored under this id.
  if (!loaded->document) return fail("Tax workbook '" + std::string(id) + "' was not found.");
  if (loaded->notice) notice(*loaded->notice);
  // Set only on success, and then also cleared when there was no recovery; the earlier returns
  // leave the caller's value as it was.
  if (recovery_notice != nullptr) *recovery_notice = loaded->notice;
  return std::move(*loaded->document);
}

tolvar::Status preserve_unrecoverable_workbook(const fs::path& folder, std::string_view id) {
  auto active = validate_workbook_id(folder, id);
  // An id that is not valid counts as nothing to do here, because the save that follows validates
  // it again and reports it.
  if (!active || !present(*active) || read_workbook_file(*active)) return {};
  const fs::path copy = sibling_path(*active, "corrupt");
  std::error_code ec;
  // The active file is copied, not moved, so it stays in place until the save replaces it. A
  // ".corrupt" copy from before is overwritten.
  fs::copy_file(*active, copy, fs::copy_options::overwrite_existing, ec);
  // Reported as a failure so that the caller can stop before the save overwrites the only copy of
  // these bytes.
  if (ec) return fail("Cannot preserve the damaged workbook before recovery: " + ec.message());
  notice("Tax workbook '" + std::string(id) + "' was damaged and no valid backup is available; preserved the damaged file as '" +
         tolvar::path_text(copy) + "' before saving over it.");
  return {};
}

tolvar::Status write_workbook_with_backup(const fs::path& folder, const TaxWorkbookFile& record) {
  // The file name comes from the record's own id, so the two agree, as unreadable_entry expects of
  // a backup.
  auto active = validate_workbook_id(folder, record.id);
  if (!active) return fail(std::move(active).error());
  return tolvar::save_state(workbook_state_file(*active, record.id), record);
}

// Counts upwards until a name is free: with an active file for 1000 and only a backup for 1001,
// the result is "tax-1002". A leftover backup blocks its id because a new workbook under it could
// later be recovered from another workbook's data. Nothing is reserved; the id is taken once the
// caller saves.
std::string unused_workbook_id(const fs::path& folder, std::int64_t millis) {
  for (;; ++millis) {
    std::string id = workbook_id_at(millis);
    const fs::path active = folder / (id + std::string(kWorkbookSuffix));
    if (!present(active) && !present(sibling_path(active, "bak"))) return id;
  }
}

tolvar::Result<WorkbookListing> list_workbooks(const fs::path& folder) {
  WorkbookListing listing;
  std::error_code ec;
  // A folder that does not exist yet gives an empty listing, not an error.
  if (fs::symlink_status(folder, ec).type() == fs::file_type::not_found) return listing;
  // Temporary files of saves that were cut off (a crash, a power cut).
  tolvar::sweep_stale_temps(folder, ".json");
  fs::directory_iterator it(folder, ec);
  if (ec) return fail("Cannot list tax workbooks: " + ec.message());
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return fail("Cannot inspect tax workbook: " + ec.message());
    const fs::path& path = it->path();
    const std::string name = path.filename().string();
    // Valid ids are ASCII, so such a name cannot belong to a workbook that could be loaded.
    if (!tolvar::is_valid_utf8(name)) continue;
    if (name.ends_with(kBackupSuffix)) {
      // A backup whose active file is gone: listed when the backup itself reads.
      const fs::path active = path.parent_path() / name.substr(0, name.size() - 4);
      if (!present(active)) {
        UnreadableWorkbook entry = unreadable_entry(active, true, std::string());
        if (entry.backup) listing.unreadable.push_back(std::move(entry));
      }
      continue;
    }
    // The ".corrupt" copies end in neither suffix and are passed over here.
    if (!name.ends_with(kWorkbookSuffix)) continue;
    auto record = read_workbook_file(path);
    if (!record) {
      ++listing.skipped_count;
      notice("Skipping unreadable tax workbook '" + tolvar::path_text(path) + "': " + record.error().text);
      listing.unreadable.push_back(unreadable_entry(path, false, record.error().text));
      continue;
    }
    record->workbook_text = std::string();
    listing.workbooks.push_back(std::move(record).value());
  }
  // A failed increment turns the iterator into the end iterator, so the loop stops before its own
  // check and the error is still to be reported.
  if (ec) return fail("Cannot inspect tax workbook: " + ec.message());
  // Comparing text orders by time because utc_timestamp writes UTC with the largest unit first and
  // fixed widths.
  std::stable_sort(listing.workbooks.begin(), listing.workbooks.end(),
                   [](const TaxWorkbookFile& a, const TaxWorkbookFile& b) { return a.updated_at > b.updated_at; });
  // The directory gives its entries in no set order; sorting keeps the list the same from call to
  // call.
  std::sort(listing.unreadable.begin(), listing.unreadable.end(),
            [](const UnreadableWorkbook& a, const UnreadableWorkbook& b) { return a.file_name < b.file_name; });
  return listing;
}

tolvar::Status delete_workbook(const fs::path& folder, std::string_view id) {
  auto active = validate_workbook_id(folder, id);
  if (!active) return fail(std::move(active).error());
  // Only the active file counts: an id of which just the backup is left is reported as not found.
  if (!present(*active)) return fail("Tax workbook '" + std::string(id) + "' was not found.");
  std::error_code ec;
  fs::remove(*active, ec);
  if (ec) return fail("Cannot delete tax workbook: " + ec.message());
  // The backup has to go as well, since a load recovers a missing active file from it and would
  // bring the deleted workbook back.
  const fs::path backup = sibling_path(*active, "bak");
  if (present(backup)) {
    fs::remove(backup, ec);
    if (ec) return fail("Cannot delete tax workbook backup: " + ec.message());
  }
  return {};
}

}  // namespace taxdesk
