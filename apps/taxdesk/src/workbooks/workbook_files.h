#pragma once
// The folder of tax workbook files: one active file per workbook ("<id>.taxworkbook.json"),
// its backup (".bak", the last valid previous version), the copy of a damaged active
// file a recovery keeps (".corrupt") and the atomic write's temporary files. Nothing is
// held in memory between calls; every operation reads the files afresh.
//
// Recovery and save notices go to the standard error stream; a load also hands its
// recovery notice to the caller, which passes it on to the page.

#include "native/result.h"
#include "native/state_file.h"
#include "workbooks/workbook_record.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taxdesk {

inline constexpr std::string_view kWorkbookSuffix = ".taxworkbook.json";

// The active file of `id` in `folder`: the id without white space at its ends must be
// non-empty ASCII letters, digits, "-" and "_".
tolvar::Result<std::filesystem::path> validate_workbook_id(const std::filesystem::path& folder, std::string_view id);

// `path` with "." and `extension` after its file name.
std::filesystem::path sibling_path(const std::filesystem::path& path, std::string_view extension);

// One workbook file read strictly (no byte-order mark, no key twice in an object,
// nothing after the value) as a record. No recovery.
tolvar::Result<TaxWorkbookFile, tolvar::ReadFailure> read_workbook_file(const std::filesystem::path& path);

// The record of `id`, recovering a missing or damaged active file from a valid
// backup (the damaged bytes kept in ".corrupt" first). The backup is never changed;
// a temporary file that a cut-off save left is removed first.
// `recovery_notice`, when given, receives the notice of a recovery (none otherwise).
tolvar::Result<TaxWorkbookFile> read_workbook_with_recovery(const std::filesystem::path& folder, std::string_view id,
                                                            std::optional<std::string>* recovery_notice = nullptr);

// Before a save replaces the active file of `id` that neither reads nor could be
// recovered: its bytes copied to ".corrupt", so that no save destroys a stored
// workbook. Nothing happens when the id is not valid or the active file is absent or
// reads.
tolvar::Status preserve_unrecoverable_workbook(const std::filesystem::path& folder, std::string_view id);

// Writes `record` as the active file of its id, first copying a valid previous active
// file to ".bak". An active file that does not read is replaced without a backup.
tolvar::Status write_workbook_with_backup(const std::filesystem::path& folder, const TaxWorkbookFile& record);

// A new id for a workbook created at `millis`: "tax-<millis>", or the first later
// millisecond whose active file and backup are both absent.
std::string unused_workbook_id(const std::filesystem::path& folder, std::int64_t millis);

// A saved workbook the listing could not read: a damaged active file, or a backup
// whose active file is missing. `backup` is the backup's record (no workbook member)
// when the backup reads, so that the workbook can be named and restored from it.
struct UnreadableWorkbook {
  std::string id;
  std::string file_name;  // the active file's name
  bool missing = false;   // the active file is absent; only its backup is there
  std::string error;      // why the active file does not read ("" when missing)
  std::optional<TaxWorkbookFile> backup;
};

struct WorkbookListing {
  std::vector<TaxWorkbookFile> workbooks;  // newest `updatedAt` first; no workbook member
  std::size_t skipped_count = 0;           // active files that do not read
  std::vector<UnreadableWorkbook> unreadable;  // in file name order
};

// Every readable active file of the folder (none when the folder does not exist),
// newest first; equal times keep the folder's order. Unreadable active files are
// counted, named on the standard error stream and listed with their backups; so are
// valid backups whose active file is missing (not counted). Temporary files that
// cut-off saves left in the folder are removed first.
tolvar::Result<WorkbookListing> list_workbooks(const std::filesystem::path& folder);

// Removes the active file of `id` and its backup; the damaged copy and temporary
// files stay.
tolvar::Status delete_workbook(const std::filesystem::path& folder, std::string_view id);

}  // namespace taxdesk
