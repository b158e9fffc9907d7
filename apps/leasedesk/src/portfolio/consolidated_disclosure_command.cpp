/*
 * Runs one chain of steps, each of which can refuse: copy the company, parse the date, find the
 * data directory, load the register, build the snapshot, turn it into reply text. The first
 * failure ends the run. Refusals share one code through `blocked`, so a caller can tell them apart
 * only by message.
 */
#include "portfolio/consolidated_disclosure_command.h"

#include "commands/active_company.h"
#include "commands/arguments.h"
#include "companies/company_state.h"
#include "portfolio/portfolio_snapshot.h"
#include "portfolio/snapshot_json.h"
#include "store/register_store.h"

namespace leasedesk {

namespace {

tolvar::Failure<tolvar::OrderedJson> blocked(std::string message) {
  return tolvar::fail_with(tolvar::OrderedJson{{"code", kPortfolioReportingBlocked}, {"message", std::move(message)}});
}

}  // namespace

tolvar::Result<std::string> release_snapshot(const PortfolioReportingSnapshot& snapshot) {
  if (snapshot.controls.blocking) return tolvar::fail(kReportingControlsFailed);
  return write_portfolio_snapshot(snapshot);
}

tolvar::Result<tolvar::shell::JsonText, tolvar::OrderedJson> generate_consolidated_disclosure(
    tolvar::shell::Context& ctx, GeneratePortfolioReportingRequest request) {
  // The company is copied under the lock; the register is read without it.
  auto company = copy_active_company(ctx.state<CompanyState>(), request.company_id, kReportingNotActiveCompany);
  if (!company) return blocked(company.error());
  auto reporting_date = parse_iso_date(request.reporting_date);
  if (!reporting_date) return blocked(reporting_date.error());
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return blocked(data_dir.error());
  // `portfolio` must stay alive until the snapshot is built: the build takes a span over its
  // leases, and the scope inside holds pointers to those records.
  auto portfolio = load_lease_portfolio(*data_dir);
  if (!portfolio) return blocked(portfolio.error());

  auto snapshot = build_portfolio_snapshot(request.company_id, *reporting_date, *company, portfolio->leases);
  if (!snapshot) return blocked(snapshot.error());
  // The gate comes after the whole build, because the controls exist only once the totals do.
  auto released = release_snapshot(*snapshot);
  if (!released) return blocked(released.error());
  return reply_text(std::move(released).value());
}

}  // namespace leasedesk
