/*
 * Reads and deletes leases on behalf of the active company. The three reading commands take a copy
 * of the company, find the data folder and leave the reply to a view reader, differing only in its
 * form. Deletion instead loads the register, changes it in memory and saves it while holding it
 * for change.
 */
#include "commands/lease_commands.h"

#include "commands/active_company.h"
#include "commands/arguments.h"
#include "commands/lease_view_reply.h"
#include "commands/portfolio_view_reply.h"
#include "companies/company_state.h"
#include "sealing/register_view.h"
#include "store/register_store.h"

#include <algorithm>

namespace leasedesk {

using tolvar::OrderedJson;
using tolvar::Result;

std::string lease_not_found(std::string_view id) { return "Lease '" + std::string(id) + "' not found in portfolio."; }

Result<tolvar::shell::JsonText> get_leases(tolvar::shell::Context& ctx) {
  auto company = copy_active_company(ctx.state<CompanyState>());
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  return read_portfolio_view_text(*data_dir, *company);
}

Result<tolvar::shell::JsonText> get_lease_register(tolvar::shell::Context& ctx) {
  auto company = copy_active_company(ctx.state<CompanyState>());
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  // Same path as get_leases; only the form argument makes the entries smaller.
  return read_portfolio_view_text(*data_dir, *company, ViewForm::kRegisterList);
}

Result<tolvar::shell::JsonText> get_lease(tolvar::shell::Context& ctx, std::string lease_id) {
  auto company = copy_active_company(ctx.state<CompanyState>());
  if (!company) return tolvar::fail(company.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  return read_lease_view_text(*data_dir, *company, lease_id);
}

Result<tolvar::shell::JsonText> delete_lease(tolvar::shell::Context& ctx, DeleteLeaseRequest request) {
  // Copied out so that the company lock is released at the end of the block, before the folder
  // lookup and the register work.
  std::string company_id;
  {
    auto held = ctx.state<CompanyState>().lock();
    if (!held) return tolvar::fail(held.error());
    // The page sends the company it believes is active; a mismatch stops the deletion before the
    // register is loaded.
    if (request.active_company_id != (*held)->active_company_id) return tolvar::fail(kActiveCompanyChanged);
    company_id = (*held)->active_company_id;
  }
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  // Taken before the load and kept in scope until the return, so reading, erasing and saving
  // happen under one hold.
  auto register_change = hold_register_for_change();
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return tolvar::fail(portfolio.error());
  auto& leases = portfolio->leases;
  const auto found = std::find_if(leases.begin(), leases.end(), [&](const LeaseRecord& l) { return l.id == request.id; });
  if (found == leases.end()) return tolvar::fail(lease_not_found(request.id));
  // A lease without a company is refused like another company's.
  if (!found->company_id || *found->company_id != company_id) return tolvar::fail(kLeaseOfAnotherCompany);
  leases.erase(found);
  if (auto saved = save_lease_portfolio(*data_dir, *portfolio); !saved) return tolvar::fail(saved.error());
  // Built from the portfolio already in memory, after the save succeeded.
  return reply_text(write_portfolio_json(leases_for_company(*portfolio, company_id)));
}

}  // namespace leasedesk
