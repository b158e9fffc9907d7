#pragma once
// The returned-sheet PDF commands: reading a picked PDF for the page, and filing the
// same PDF as the active company's managed evidence under a name made of its SHA-256.
// A managed copy is never replaced: storing the same file again verifies it.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"
#include "shell/command.h"

#include <string>

namespace fuelbook {

// The PDF's bytes (a Uint8Array in the page; one Base64 string to callers without the
// bridge's byte channel). No storage lock: only the source is read.
tolvar::Result<tolvar::shell::ReplyBytes> read_returned_weekly_sheet_pdf(tolvar::shell::Context& ctx,
                                                                       const std::string& source_path);

// Under the storage lock: the company must be the workspace's active one; the source
// is copied in 64 KiB blocks to a temporary file in the company's evidence folder
// while it is hashed, then linked as "returned-weekly-sheet-<sha256>.pdf" when the
// hash is the expected one. {originalFilename, managedPath, sha256, sizeBytes,
// alreadyExisted}. No temporary file is left on any path.
tolvar::Result<tolvar::OrderedJson> store_returned_weekly_sheet_pdf(tolvar::shell::Context& ctx,
                                                                    const std::string& entity_id,
                                                                    const std::string& source_path,
                                                                    const std::string& expected_sha256);

}  // namespace fuelbook
