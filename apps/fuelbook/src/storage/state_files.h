#pragma once
// fuelbook's JSON state files (a company's `document.json`, the older one-company
// document): the active file with its `.bak` (the prior valid version) and
// `.corrupt` (a damaged active file a recovery kept) beside it, written through the
// atomic write, whose temporary sibling is `document.tmp`. A stale temporary file is
// removed when the file is next loaded or saved.
//
// The files hold the page's whole document, which the native side never reads field
// by field: they travel as checked JSON text, so a save checks the previous file
// without building its value and keeps it as the backup byte for byte.

#include "native/json_writer.h"
#include "native/result.h"
#include "native/state_file.h"

#include <filesystem>
#include <string>

namespace fuelbook {

// A stored document's whole text, accepted by the strict JSON reader.
struct DocumentText {
  std::string text;
};

// The sorted, pretty text every document file is written as.
DocumentText document_text(const tolvar::Json& value);

// How a state file at `active` is read, written, recovered and worded. A save over
// a damaged active file writes the new document and leaves the backup as it was.
tolvar::StateFile<DocumentText> state_file(const std::filesystem::path& active);

// The whole file parsed as strict JSON: "Failed to read Fuelbook state '…': …" or
// "Fuelbook state JSON is invalid in '…': …".
tolvar::Result<tolvar::Json> read_state_json(const std::filesystem::path& path);

// The active file, or its backup when the active one is missing or damaged (the
// restored text is written back, a damaged file first copied to `.corrupt`); none
// when neither exists.
tolvar::Result<tolvar::LoadedState<DocumentText>> load_state_with_recovery(const std::filesystem::path& path);

// Creates the folder, keeps the prior valid file as `.bak`, writes `document`.
tolvar::Status save_state_with_backup(const std::filesystem::path& path, const DocumentText& document);

}  // namespace fuelbook
