/*
 * Loads and saves the workspace file under the storage lock and answers the page in JSON. A load
 * validates the stored file, writes it back if validation changed it, then settles unfinished
 * removals; with no file it hands over to first_start. A save is accepted only if the revision the
 * page worked from is still the one on disk, and it advances that revision by one. Both keep the
 * lock guard until they return, so their reads and writes are one step to other holders of the
 * lock.
 */
#include "commands/workspace_commands.h"

#include "native/utf8.h"
#include "storage/first_start.h"
#include "storage/removal_staging.h"
#include "storage/state_files.h"
#include "storage/storage_lock.h"

#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::OrderedJson;
using tolvar::Result;

namespace {

OrderedJson load_reply(const DieselWorkspace& workspace, const std::optional<std::string>& notice,
                       const fs::path& data_dir, bool migrated) {
  OrderedJson reply = OrderedJson::object();
  reply["workspace"] = workspace_reply_json(workspace);
  reply["recoveryNotice"] = notice ? OrderedJson(*notice) : OrderedJson(nullptr);
  reply["dataDir"] = tolvar::path_text(data_dir);
  reply["migratedLegacy"] = migrated;
  return reply;
}

// Whether the workspace file is there. A file whose entry cannot be read for another
// reason is not taken as absent: that would build a new workspace over it.
Result<bool> workspace_exists(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (fs::exists(status)) return true;
  if (error == std::errc::no_such_file_or_directory) return false;
  return fail("Cannot inspect the Diesel workspace: " + error.message());
}

}  // namespace

Result<fs::path> data_directory(tolvar::shell::Context& ctx) { return ctx.app_data_dir(); }

Result<DieselWorkspace> read_arg(const OrderedJson& value, tolvar::shell::ArgType<DieselWorkspace>) {
  auto workspace = workspace_from_json(value);
  if (workspace) return workspace;
  // The shell ends its argument sentence itself.
  std::string why = std::move(workspace).error();
  if (!why.empty() && why.back() == '.') why.pop_back();
  return fail(std::move(why));
}

Result<OrderedJson> load_diesel_workspace(tolvar::shell::Context& ctx) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  auto guard = acquire_storage_lock(ctx, *data_dir);
  if (!guard) return fail(guard.error());
  const fs::path path = *data_dir / kWorkspaceFile;
  auto exists = workspace_exists(path);
  if (!exists) return fail(exists.error());
  if (*exists) {
    auto value = read_state_json(path);
    if (!value) return fail(value.error());
    auto workspace = workspace_from_json(*value);
    if (!workspace) return fail("workspace.json is invalid: " + workspace.error());
    auto validated = validate_workspace(std::move(workspace).value());
    if (!validated) return fail(validated.error());
    // Written before the removals are settled, since those are decided by the entities and must
    // see the same list that is on disk.
    if (validated->changed) {
      if (auto saved = save_workspace_file(path, validated->workspace); !saved) return fail(saved.error());
    }
    // A removal a crash interrupted is finished or undone by the durable workspace.
    auto notices = reconcile_unfinished_removals(*data_dir, validated->workspace.entities);
    if (!notices) return fail(notices.error());
    std::optional<std::string> notice;
    // Joins the notices with spaces, so "A." and "B." become "A. B."; with none, notice stays
    // unset and the reply carries null.
    for (const std::string& text : *notices) notice = notice ? *notice + " " + text : text;
    return load_reply(validated->workspace, notice, *data_dir, false);
  }
  // The guard is still held, so two loads that both take this lock cannot both find no file and
  // both create one.
  auto started = first_start(*data_dir, ctx.clock());
  if (!started) return fail(started.error());
  return load_reply(started->workspace, started->notice, *data_dir, started->migrated_legacy);
}

Result<OrderedJson> save_diesel_workspace(tolvar::shell::Context& ctx, std::uint64_t expected_revision,
                                          const DieselWorkspace& workspace) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  const fs::path path = *data_dir / kWorkspaceFile;
  if (path.parent_path().empty()) return fail("Cannot resolve the Diesel workspace folder.");
  // The checks up to the lock need only the arguments, so a bad request is refused without waiting
  // for it.
  auto validated = validate_workspace(workspace);
  if (!validated) return fail(validated.error());
  // A load rewrites a workspace that validation changed, but a save refuses it, so what is written
  // below is the page's own workspace with a new revision.
  if (validated->changed) return fail("The next workspace must use the current schema.");
  if (expected_revision != workspace.revision) return fail(std::string(kStaleWorkspace));

  auto guard = acquire_storage_lock(ctx, *data_dir);
  if (!guard) return fail(guard.error());
  // Read under the lock, because another window may have saved since this page loaded. With
  // revision 7 stored, a save based on 7 writes 8, and a second one still based on 7 is refused.
  auto durable = verify_durable_workspace(path, "saving");
  if (!durable) return fail(durable.error());
  if (expected_revision != durable->revision) return fail(std::string(kStaleWorkspace));
  // Tested before adding: a workspace one below the limit can be saved once more, and at the limit
  // nothing is written.
  if (expected_revision > kMaxWorkspaceRevision - 1) {
    return fail("The Diesel workspace revision limit was reached. No data was changed.");
  }
  DieselWorkspace next = std::move(validated->workspace);
  next.revision = expected_revision + 1;
  if (auto saved = save_workspace_file(path, next); !saved) return fail(saved.error());
  return workspace_reply_json(next);
}

Result<std::string> get_diesel_data_dir(tolvar::shell::Context& ctx) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  return tolvar::path_text(*data_dir);
}

}  // namespace fuelbook
