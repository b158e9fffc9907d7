#pragma once
// The workspace commands and the data directory's path.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/args.h"
#include "shell/context.h"
#include "storage/workspace.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fuelbook {

// The data directory, resolved (and created) anew for every command.
tolvar::Result<std::filesystem::path> data_directory(tolvar::shell::Context& ctx);

// A `workspace` argument, read with the file's field rules.
tolvar::Result<DieselWorkspace> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<DieselWorkspace>);

// {workspace, recoveryNotice, dataDir, migratedLegacy}: the stored workspace (written
// back when its checks changed it), or on a first start the new one.
tolvar::Result<tolvar::OrderedJson> load_diesel_workspace(tolvar::shell::Context& ctx);

// Writes `workspace` as revision `expected_revision` + 1 when the page's base is the
// stored revision; answers the saved workspace.
tolvar::Result<tolvar::OrderedJson> save_diesel_workspace(tolvar::shell::Context& ctx, std::uint64_t expected_revision,
                                                          const DieselWorkspace& workspace);

// The data directory's path as text; no lock, nothing created beyond the folder.
tolvar::Result<std::string> get_diesel_data_dir(tolvar::shell::Context& ctx);

inline constexpr std::string_view kStaleWorkspace =
    "The Diesel workspace changed in another open Tolvar window. No stale data was saved. Reload Tolvar before "
    "continuing.";

}  // namespace fuelbook
