#pragma once
// Deleting a lease or a company only after the user saved a CSV archive of it. The
// archive is written first; the removal and its audit event follow. The register is
// read again under the register-change lock once the dialog has closed, so a change
// saved by another command while the dialog was open is neither lost nor left out of
// the archive (the archive is written again when what is removed changed meanwhile).

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/command.h"
#include "shell/context.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr const char* kArchiveCancelled = "Deletion aborted: Archive not saved.";
inline constexpr const char* kInvalidArchivePath = "Invalid archive save path.";
inline constexpr const char* kLeaseArchiveTitle = "Save lease archive before deletion";
inline constexpr const char* kEntityArchiveTitle = "Save entity archive before deletion";

// "Archive_" + file_name_stem(lease number) + ".csv" (Archive_.csv for an empty stem).
std::string lease_archive_file_name(std::string_view lease_number);

// Asks where to save the archive ("CSV archive" filter) and writes it with a
// byte-order mark. Answers the path. Errors: kArchiveCancelled, kInvalidArchivePath,
// "Cannot write archive CSV: " + the writer's text.
tolvar::Result<std::filesystem::path> write_archive_csv(tolvar::shell::Context& ctx, std::string_view title,
                                                        std::string_view proposed_name, std::string_view text);

// Answers the active company's leases after the removal, as a register.
tolvar::Result<tolvar::shell::JsonText> delete_lease_with_archive(tolvar::shell::Context& ctx, std::string lease_id,
                                                              std::string active_company_id);

// Removes the company (active or not) and its leases; answers the workspace after it.
tolvar::Result<tolvar::shell::JsonText> delete_entity_with_archive(tolvar::shell::Context& ctx, std::string entity_id);

}  // namespace leasedesk
