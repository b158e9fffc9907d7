#pragma once
// The bodies of taxdesk's five workbook commands, over the folder "Workbooks" of the
// app data folder. They run one at a time on the main loop and keep nothing between
// calls. Replies list their members in the record's own order (id, entityName,
// yearOfAssessment, schemaVersion, createdAt, updatedAt, workbook); a workbook file's
// reply is written as text, its workbook taken from the file without a value tree.

#include "commands/workbook_requests.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "shell/command.h"
#include "shell/context.h"

#include <filesystem>
#include <string>

namespace taxdesk {

// The app data folder joined with "Workbooks"; nothing is created.
tolvar::Result<std::filesystem::path> workbook_dir(const tolvar::shell::Context& ctx);

// {workbooks: [summary…], skippedCount}.
tolvar::Result<tolvar::OrderedJson> get_tax_workbooks(tolvar::shell::Context& ctx);
tolvar::Result<tolvar::shell::JsonText> create_tax_workbook(tolvar::shell::Context& ctx, const CreateTaxWorkbookRequest& request);
tolvar::Result<tolvar::shell::JsonText> load_tax_workbook(tolvar::shell::Context& ctx, const std::string& id);
tolvar::Result<tolvar::shell::JsonText> save_tax_workbook(tolvar::shell::Context& ctx, const SaveTaxWorkbookRequest& request);
// Replies null.
tolvar::Status delete_tax_workbook(tolvar::shell::Context& ctx, const std::string& id);

}  // namespace taxdesk
