#pragma once
// vatdesk's workbook file: the page's whole store as one JSON document in the app
// data folder, with its backup, the damaged copy a recovery keeps and the atomic
// write's temporary files. The document is opaque here: any JSON value.

#include "native/json_state.h"
#include "native/state_file.h"

#include <filesystem>
#include <string_view>

namespace vatdesk {

inline constexpr std::string_view kWorkbookFileName = "vatdesk-workbook.json";

// The active file with ".<suffix>" after its name ("bak", "corrupt"); when the name
// is not valid text, "vatdesk-workbook.json" stands in for it.
std::filesystem::path state_file_path(const std::filesystem::path& active, std::string_view suffix);

// How the workbook file at `active` is read, written, recovered and worded. Reading
// keeps the last value of a repeated key; a save replaces a damaged active file.
tolvar::StateFile<tolvar::Json> workbook_state_file(const std::filesystem::path& active);

}  // namespace vatdesk
