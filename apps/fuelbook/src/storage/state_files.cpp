/*
 * Supplies the reader, writer and messages that the shared state-file routines need to keep a
 * document as JSON text. Reading checks the bytes strictly and hands them on unparsed, so loading
 * and saving carry the text as it stands, while read_state_json goes on to build a value from it.
 * Loading and saving both ask state_file for the same description, which keeps their paths,
 * wording and overwrite rule in step.
 */
#include "storage/state_files.h"

#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/message_text.h"

#include <cerrno>
#include <cstring>

namespace fuelbook {
namespace {

constexpr std::string_view kCannotRead = "Failed to read Fuelbook state '{path}': {error}";
constexpr std::string_view kInvalid = "Fuelbook state JSON is invalid in '{path}': {error}";

// True when the strict reader accepts `text` as one JSON document; checked without
// building its value.
bool strict_json(std::string_view text) {
  tolvar::JsonCursor cursor(text);
  std::string_view value;
  // Skipping one value is not enough: finish() must also accept what follows it, so `{} {}` is
  // refused although its first value is well formed.
  return cursor.skip_value(value) && cursor.finish();
}

tolvar::Result<DocumentText, tolvar::ReadFailure> read_document_text(const std::filesystem::path& path) {
  using tolvar::ReadFailure;
  auto bytes = tolvar::read_file_if_present(path);
  // A failed result carries its own reason, while a successful but empty one means there is no
  // file and borrows the system's ENOENT wording. Both count as kUnreadable, apart from the
  // kInvalid used for bad JSON.
  if (!bytes || !*bytes) {
    const std::string why = bytes ? std::strerror(ENOENT) : bytes.error();
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kUnreadable,
                                         tolvar::fill_text(kCannotRead, {{"path", tolvar::path_text(path)}, {"error", why}})});
  }
  if (!strict_json(**bytes)) {
    // The full reader names the problem with its line and column.
    auto parsed = tolvar::parse_json_strict(**bytes);
    // The verdict of strict_json stands even if the full reader accepts the text; there is then no
    // parser error to quote, so a general reason takes its place.
    const std::string why = parsed ? std::string("the text is not one strict JSON document") : parsed.error();
    return tolvar::fail_with(ReadFailure{ReadFailure::Kind::kInvalid,
                                         tolvar::fill_text(kInvalid, {{"path", tolvar::path_text(path)}, {"error", why}})});
  }
  return DocumentText{std::move(**bytes)};
}

}  // namespace

DocumentText document_text(const tolvar::Json& value) {
  return DocumentText{tolvar::write_json_pretty(value)};
}

tolvar::StateFile<DocumentText> state_file(const std::filesystem::path& active) {
  tolvar::StateFile<DocumentText> file;
  file.paths = tolvar::state_paths_beside(active, "document.json");
  file.format.read = read_document_text;
  file.format.write = [](const std::filesystem::path& path, const DocumentText& document) {
    return tolvar::write_bytes_atomically(path, document.text);
  };
  tolvar::StateTexts& t = file.texts;
  t.no_backup = "Fuelbook could not open the saved file and no valid backup is available. {active}";
  t.backup_unreadable = "Fuelbook could not open the saved file or its backup. Active error: {active} Backup error: {backup}";
  // Copied from the message just set, so this must stay below it.
  t.backup_invalid = t.backup_unreadable;
  t.cannot_keep_damaged = "Cannot preserve corrupt Fuelbook state before recovery: {error}";
  t.restored_damaged =
      "The saved Fuelbook file was damaged. Tolvar restored the last valid backup and preserved the damaged file as "
      "'{path}'.";
  t.restored_missing = "The active Fuelbook file was missing. Tolvar restored the last valid backup.";
  t.cannot_create_folder = "Cannot create document folder: {error}";
  t.cannot_keep_backup = "Cannot preserve the prior valid Fuelbook backup: {error}";
  t.cannot_save = "Failed to save Fuelbook state safely: {error}";
  t.cannot_remove_temp = "Cannot remove stale Fuelbook temporary file '{path}': {error}";
  // A damaged active file is written over (the backup keeps the last valid version);
  // only a load's recovery keeps the damaged bytes as `.corrupt`.
  file.save_replaces_unreadable = true;
  return file;
}

tolvar::Result<tolvar::Json> read_state_json(const std::filesystem::path& path) {
  auto read = read_document_text(path);
  if (!read) return tolvar::fail(read.error().text);
  // The first pass kept only the text, so the value is built here by a second parse, whose own
  // failure is worded like an invalid file.
  auto value = tolvar::parse_json_strict(read->text);
  if (!value) return tolvar::fail(tolvar::fill_text(kInvalid, {{"path", tolvar::path_text(path)}, {"error", value.error()}}));
  return std::move(value).value();
}

tolvar::Result<tolvar::LoadedState<DocumentText>> load_state_with_recovery(const std::filesystem::path& path) {
  return tolvar::load_state(state_file(path));
}

tolvar::Status save_state_with_backup(const std::filesystem::path& path, const DocumentText& document) {
  return tolvar::save_state(state_file(path), document);
}

}  // namespace fuelbook
