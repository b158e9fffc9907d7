/*
 * Deletes a lease or a whole company once a CSV archive of it is on disk. Both commands take the
 * same path: build the archive text from the register, let the user save it, take the register
 * lock, load the register again, refresh the archive if its text changed, then save the removal
 * with its audit event. Cancelling the dialog or failing at any step before that save leaves the
 * register and workspace as they were. Positions and records read before the dialog are not used
 * for the removal itself.
 */
#include "exports/archive_deletion.h"

#include "commands/arguments.h"
#include "commands/audited_register_change.h"
#include "commands/lease_commands.h"
#include "companies/companies.h"
#include "companies/company_state.h"
#include "exports/audited_removal.h"
#include "exports/csv_text.h"
#include "exports/entity_archive.h"
#include "exports/lease_case_csv.h"
#include "native/file_write.h"
#include "sealing/register_view.h"
#include "shell/save_after_dialog.h"
#include "store/register_store.h"

#include <algorithm>

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

namespace {

// The position of the lease in the register, checked to belong to the company.
Result<std::size_t> find_company_lease(const LeasePortfolio& portfolio, std::string_view lease_id,
                                       std::string_view company_id) {
  const auto& leases = portfolio.leases;
  const auto found = std::find_if(leases.begin(), leases.end(), [&](const LeaseRecord& l) { return l.id == lease_id; });
  if (found == leases.end()) return tolvar::fail(lease_not_found(lease_id));
  // A lease without a company is refused in the same way as one that belongs to another company.
  if (!found->company_id || *found->company_id != company_id) return tolvar::fail(kLeaseOfAnotherCompany);
  return static_cast<std::size_t>(found - leases.begin());
}

// Answers a copy, so the state lock is released on return and is not held while the dialog is
// open.
Result<CompanyProfile> copy_company(CompanyState& state, std::string_view id) {
  auto held = state.lock();
  if (!held) return tolvar::fail(held.error());
  for (const CompanyProfile& company : (*held)->companies) {
    if (company.id == id) return company;
  }
  return tolvar::fail("Entity '" + std::string(id) + "' not found.");
}

tolvar::Status write_archive_text(const std::filesystem::path& path, std::string_view text) {
  if (auto written = tolvar::write_text_with_bom(path, text); !written) {
    return tolvar::fail("Cannot write archive CSV: " + written.error());
  }
  return {};
}

// The archive must hold what is removed: when the records changed while the dialog
// was open, the archive is written again, at the path the user chose, from them.
tolvar::Status refresh_archive(const std::filesystem::path& path, std::string_view saved, std::string_view current) {
  // The comparison is of the finished CSV text, so a change to other records that does not show in
  // this archive causes no second write.
  if (saved == current) return {};
  return write_archive_text(path, current);
}

}  // namespace

// The company deletion passes a company name here, so both kinds of archive get names of the same
// form.
std::string lease_archive_file_name(std::string_view lease_number) {
  return "Archive_" + file_name_stem(lease_number) + ".csv";
}

Result<std::filesystem::path> write_archive_csv(tolvar::shell::Context& ctx, std::string_view title,
                                                std::string_view proposed_name, std::string_view text) {
  auto saved = tolvar::save_after_dialog(
      ctx, {std::string(title), std::string(proposed_name), {{"CSV archive", {"csv"}}}}, kInvalidArchivePath,
      [&](const std::filesystem::path& path) { return write_archive_text(path, text); });
  if (!saved) return tolvar::fail(saved.error());
  // The save has two levels of answer: an error, or success with no path when the user cancels.
  // Cancelling becomes an error here, which is what stops the callers from going on to delete.
  if (!*saved) return tolvar::fail(kArchiveCancelled);
  return **saved;
}

Result<tolvar::shell::JsonText> delete_lease_with_archive(tolvar::shell::Context& ctx, std::string lease_id,
                                              std::string active_company_id) {
  CompanyState& state = ctx.state<CompanyState>();
  std::string company_id;
  {
    auto held = state.lock();
    if (!held) return tolvar::fail(held.error());
    // The caller names the company it was showing. If another one has become active since, the
    // deletion stops before anything is read or written.
    if (active_company_id != (*held)->active_company_id) return tolvar::fail(kActiveCompanyChanged);
    company_id = (*held)->active_company_id;
  }
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  std::string archive;
  std::string proposed_name;
  {
    auto portfolio = load_lease_portfolio(*data_dir);
    if (!portfolio) return tolvar::fail(portfolio.error());
    auto position = find_company_lease(*portfolio, lease_id, company_id);
    if (!position) return tolvar::fail(position.error());
    const LeaseRecord& lease = portfolio->leases[*position];
    archive = build_lease_case_csv(lease);
    proposed_name = lease_archive_file_name(lease.input.contract.lease_number);
  }
  auto archive_path = write_archive_csv(ctx, kLeaseArchiveTitle, proposed_name, archive);
  if (!archive_path) return tolvar::fail(archive_path.error());

  // The variable is not read again, but it must live until the function returns: the fresh read,
  // the archive refresh and the save all have to happen under this one lock. It is taken after the
  // dialog so that a waiting user does not hold up other register changes.
  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  // The position is searched for again because leases may have been added or removed meanwhile. If
  // the lease at position 2 moved to 1, the old position would delete a different lease.
  auto position = find_company_lease(*portfolio, lease_id, company_id);
  if (!position) return tolvar::fail(position.error());
  if (auto refreshed = refresh_archive(*archive_path, archive, build_lease_case_csv(portfolio->leases[*position]));
      !refreshed) {
    return tolvar::fail(refreshed.error());
  }
  // This copy has to be taken before the removal, since it is what the register is put back to if
  // the workspace cannot be saved.
  const LeasePortfolio previous = *portfolio;
  const LeaseRecord removed = remove_lease_at(*portfolio, *position);
  const std::string description =
      "Deleted lease " + lease_name_for_audit(removed) + " \xE2\x80\x94 CSV archive saved before removal";
  auto saved = save_removal_with_audit(state, *data_dir, previous, *portfolio, [&](WorkspaceState& workspace) {
    append_audit_event(workspace, ctx.clock(), AuditActionType::kDeleteLease, removed.id, description);
    return tolvar::Status();
  });
  if (!saved) return tolvar::fail(saved.error());
  // The reply comes from the register in memory, which the save above has just written, so it is
  // not loaded again.
  return reply_text(write_portfolio_json(leases_for_company(*portfolio, company_id)));
}

Result<tolvar::shell::JsonText> delete_entity_with_archive(tolvar::shell::Context& ctx, std::string entity_id) {
  CompanyState& state = ctx.state<CompanyState>();
  auto company = copy_company(state, entity_id);
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  // The archive text is kept for comparison with the one built after the dialog.
  std::string archive;
  {
    auto portfolio = load_lease_portfolio(*data_dir);
    if (!portfolio) return tolvar::fail(portfolio.error());
    archive = build_entity_archive_csv(*company, *portfolio);
  }
  auto archive_path = write_archive_csv(ctx, kEntityArchiveTitle, lease_archive_file_name(company->name), archive);
  if (!archive_path) return tolvar::fail(archive_path.error());

  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  // The refusals (the last company, a company removed meanwhile) come before any
  // store file is touched.
  {
    // The removal is tried on a copy that is then thrown away, only to learn whether it would be
    // refused. The one that counts runs inside the save below.
    auto workspace = copy_workspace(state);
    if (!workspace) return tolvar::fail(workspace.error());
    if (auto removable = remove_company(*workspace, entity_id); !removable) return tolvar::fail(removable.error());
  }
  if (auto refreshed = refresh_archive(*archive_path, archive, build_entity_archive_csv(*company, *portfolio));
      !refreshed) {
    return tolvar::fail(refreshed.error());
  }
  const LeasePortfolio previous = *portfolio;
  // A company without leases leaves the register equal to the copy above, and the save then writes
  // only the workspace.
  remove_company_leases(*portfolio, entity_id);
  const std::string description = "Deleted entity " + company->name +
                                  " and all linked leases \xE2\x80\x94 CSV archive saved before removal";
  auto saved = save_removal_with_audit(state, *data_dir, previous, *portfolio, [&](WorkspaceState& workspace) {
    // The removal comes before the event, so a refusal here ends the change with no event added
    // for it.
    if (auto removed = remove_company(workspace, entity_id); !removed) return removed;
    append_audit_event(workspace, ctx.clock(), AuditActionType::kDeleteEntity, entity_id, description);
    return tolvar::Status();
  });
  if (!saved) return tolvar::fail(saved.error());
  return reply_text(to_compact_json(*saved));
}

}  // namespace leasedesk
