#pragma once
// A company's document, `entities/<id>/document.json`: loaded with recovery from its
// backup, saved only while the page's workspace revision is the stored one and the
// company is in the workspace. The document is any JSON value; it is not looked into.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/command.h"
#include "shell/context.h"

#include <cstdint>
#include <string>

namespace fuelbook {

// {document, recoveryNotice, recoveredFromBackup, dataDir}; document null when
// neither the file nor its backup exists. An existing company folder must pass the
// company-folder checks before anything in it is read or written. The document goes
// out as stored, without its layout.
tolvar::Result<tolvar::shell::JsonText> load_diesel_document(tolvar::shell::Context& ctx, const std::string& entity_id);

// Writes the document (keys sorted, pretty) after keeping the prior valid one as
// `.bak`; null.
tolvar::Status save_diesel_document(tolvar::shell::Context& ctx, const std::string& entity_id,
                                    std::uint64_t expected_workspace_revision, bool allow_unregistered_entity,
                                    const tolvar::OrderedJson& document);

}  // namespace fuelbook
