/*
 * Answers the page's company commands with compact JSON text. The commands that change something
 * pass an edit to commit_workspace_change, and an error from that edit or from the write becomes
 * the command's error. Deleting a company also changes the lease register, which is a separate
 * file, so that command writes the register first and puts it back when the workspace commit
 * fails.
 */
#include "commands/company_commands.h"

#include "commands/arguments.h"
#include "commands/register_rollback.h"
#include "companies/companies.h"
#include "companies/company_state.h"
#include "records/json_write.h"
#include "store/register_store.h"

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

Result<tolvar::shell::JsonText> get_companies(tolvar::shell::Context& ctx) {
  auto workspace = copy_workspace(ctx.state<CompanyState>());
  if (!workspace) return tolvar::fail(workspace.error());
  return reply_text(to_compact_json(*workspace));
}

Result<tolvar::shell::JsonText> create_company(tolvar::shell::Context& ctx, std::string name, std::string framework,
                                   std::uint32_t financial_year_end_month) {
  auto parsed = parse_framework_text(framework);
  if (!parsed) return tolvar::fail(parsed.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  // Filled from inside the commit, because the reply is the new profile and not the whole
  // workspace.
  CompanyProfile created;
  auto committed = commit_workspace_change(ctx.state<CompanyState>(), *data_dir, [&](WorkspaceState& workspace) {
    auto profile = add_company(workspace, name, *parsed, financial_year_end_month, ctx.clock());
    // Both returns name Status, since the lambda's return type is deduced and must be the same in
    // each.
    if (!profile) return tolvar::Status(tolvar::fail(profile.error()));
    created = std::move(profile).value();
    return tolvar::Status();
  });
  if (!committed) return tolvar::fail(committed.error());
  return reply_text(write_company_profile(created));
}

Result<tolvar::shell::JsonText> set_active_company(tolvar::shell::Context& ctx, std::string id) {
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  auto committed = commit_workspace_change(ctx.state<CompanyState>(), *data_dir,
                                           [&](WorkspaceState& workspace) { return activate_company(workspace, id); });
  if (!committed) return tolvar::fail(committed.error());
  return reply_text(to_compact_json(*committed));
}

Result<tolvar::shell::JsonText> delete_company(tolvar::shell::Context& ctx, std::string id) {
  CompanyState& state = ctx.state<CompanyState>();
  // The refusals come before any file is touched.
  {
    // A trial run on a copy: the edited copy is discarded and only a refusal matters.
    auto workspace = copy_workspace(state);
    if (!workspace) return tolvar::fail(workspace.error());
    if (auto removable = remove_company(*workspace, id); !removable) return tolvar::fail(removable.error());
  }
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  // Held until the function returns, so loading, saving, the commit and a rollback form one
  // register change.
  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  // Copied before the next call, which takes the leases out of `portfolio` in place.
  const LeasePortfolio previous = *portfolio;
  const bool leases_removed = remove_company_leases(*portfolio, id) > 0;
  // A company without leases leaves the register unwritten, so there is nothing to roll back
  // later.
  if (leases_removed) {
    if (auto saved = save_lease_portfolio(*data_dir, *portfolio); !saved) return tolvar::fail(saved.error());
  }
  auto committed = commit_workspace_change(state, *data_dir,
                                           [&](WorkspaceState& workspace) { return remove_company(workspace, id); });
  if (!committed) {
    std::string message = committed.error();
    if (leases_removed) message += roll_back_register(*data_dir, previous, *portfolio);
    return tolvar::fail(std::move(message));
  }
  return reply_text(to_compact_json(*committed));
}

}  // namespace leasedesk
