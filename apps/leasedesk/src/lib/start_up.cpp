#include "lib/start_up.h"

#include "companies/companies.h"
#include "companies/company_state.h"
#include "store/backups.h"
#include "store/workspace_store.h"

namespace leasedesk {

tolvar::Result<WorkspaceState> prepare_store(const std::filesystem::path& data_dir,
                                             std::chrono::system_clock::time_point now) {
  auto stored = read_stored_workspace(data_dir);
  if (!stored) return tolvar::fail(stored.error());

  auto backup = back_up_register(data_dir, now);
  if (!backup) return tolvar::fail(backup.error());

  bool changed = false;
  WorkspaceState workspace;
  if (!stored->has_value()) {
    workspace = default_workspace();
    changed = true;
  } else {
    workspace = std::move((*stored)->workspace);
    // A migrated workspace is written at once; the legacy file stays as it is and is
    // never read again once the workspace file exists.
    changed = (*stored)->source == WorkspaceSource::kLegacyFile;
  }
  if (backup->has_value()) {
    append_audit_event(workspace, AuditActionType::kSystemBackup, "system",
                       "Automatic register backup created: " + **backup);
    changed = true;
  }
  if (changed) {
    if (auto written = save_workspace(data_dir, workspace); !written) return tolvar::fail(written.error());
  }
  return workspace;
}

tolvar::Status start_up(tolvar::shell::Context& context) {
  auto data_dir = context.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  auto workspace = prepare_store(*data_dir, context.clock().now());
  if (!workspace) return tolvar::fail(workspace.error());
  context.manage_new<CompanyState>(std::move(workspace).value());
  return {};
}

}  // namespace leasedesk
