#pragma once
// The bodies of load_vat_workbook and save_vat_workbook: the workbook file in the
// app data folder, each under the storage lock.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <filesystem>

namespace vatdesk {

// The active workbook file: the app data folder (created when missing) joined with
// "vatdesk-workbook.json".
tolvar::Result<std::filesystem::path> workbook_path(tolvar::shell::Context& ctx);

// {workbook, recoveryNotice, recoveredFromBackup}, in that order: the stored
// document (null on a first start), or the backup's when it was restored.
tolvar::Result<tolvar::OrderedJson> load_vat_workbook(tolvar::shell::Context& ctx);

// Keeps the previous valid document as the backup, then replaces the active file
// with `workbook` (any JSON value), every object's members sorted by name.
tolvar::Status save_vat_workbook(tolvar::shell::Context& ctx, const tolvar::OrderedJson& workbook);

}  // namespace vatdesk
