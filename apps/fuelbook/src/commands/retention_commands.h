#pragma once
// The retained-file commands and the company removal. Listing and reading run on a
// worker under the storage lock; the removal proves the saved Excel backup against the
// live company (its document and every retained file), checks that the next workspace
// only removes that company, stages the company folder, commits the workspace and
// then deletes the staged folder. Reading and proving a backup of up to 100 MiB is
// slow, so all three run on the task pool.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/command.h"
#include "shell/context.h"
#include "storage/workspace.h"

#include <cstdint>
#include <string>

namespace fuelbook {

// The company's retained files: [{relativePath, mimeType, sha256, sizeBytes}].
tolvar::Result<tolvar::OrderedJson> list_diesel_retention_files(tolvar::shell::Context& ctx, const std::string& entity_id);

// One retained file's bytes (a Uint8Array in the page; one Base64 string to callers
// without the bridge's byte channel).
tolvar::Result<tolvar::shell::ReplyBytes> read_diesel_retention_file(tolvar::shell::Context& ctx,
                                                                   const std::string& entity_id,
                                                                   const std::string& relative_path);

// {cleanupPending, workspace}: the company removed after its saved backup was proved.
tolvar::Result<tolvar::OrderedJson> delete_diesel_entity(tolvar::shell::Context& ctx, const std::string& entity_id,
                                                         const std::string& backup_path,
                                                         std::uint64_t expected_backup_bytes,
                                                         const std::string& expected_backup_sha256,
                                                         const DieselWorkspace& next_workspace);

}  // namespace fuelbook
