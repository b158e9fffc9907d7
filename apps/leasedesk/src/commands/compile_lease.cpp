/*
 * Calculates a lease for preview and answers with JSON text, storing nothing. The input is
 * normalised, given the active company's framework, then handed to both the calculation and the
 * rate solver, so the two work from the same figures. The first step to fail ends the command with
 * its own error.
 */
#include "commands/compile_lease.h"

#include "commands/active_company.h"
#include "commands/arguments.h"
#include "commands/lease_input_normalize.h"
#include "core/rates.h"
#include "engine/commencement_rate.h"
#include "engine/compile_lease.h"
#include "engine/lease_periods.h"

namespace leasedesk {

// A periodic rate of 0.01 paid monthly gives (1.01 ^ 12 - 1) x 100 = 12.682503. Rounding happens
// while the value is still a decimal, before it becomes a double.
tolvar::Result<double> solved_rate_percent(const Decimal& periodic_rate, PaymentInterval interval) {
  auto annual = effective_annual_rate_percent(periodic_rate, payments_per_year(interval));
  if (!annual) return tolvar::fail(annual.error());
  return annual->round_dp(6).to_f64();
}

tolvar::Result<tolvar::shell::JsonText> compile_lease(tolvar::shell::Context& ctx, LeaseInput input) {
  auto company = copy_active_company(ctx.state<CompanyState>());
  if (!company) return tolvar::fail(company.error());
  auto normalized = normalize_lease_input(std::move(input));
  if (!normalized) return tolvar::fail(normalized.error());
  // Replaces whatever framework the input carried, so the preview follows the company's setting.
  normalized->framework = company->accounting_framework;

  auto compiled = compile_lease_input(*normalized, company->financial_year_end_month);
  if (!compiled) return tolvar::fail(compiled.error());
  auto implicit_rate = solve_implicit_rate(*normalized);
  if (!implicit_rate) return tolvar::fail(implicit_rate.error());

  // Stays empty when the solver succeeds without a rate, which the reply shows as null.
  std::optional<double> solved;
  if (implicit_rate->has_value()) {
    auto percent = solved_rate_percent(**implicit_rate, normalized->financial.payment_interval);
    if (!percent) return tolvar::fail(percent.error());
    solved = *percent;
  }
  // {"result":…,"solvedImplicitRate":…}, the result written once by its own writer.
  std::string reply = R"({"result":)";
  write_calculation_result(compiled->result, reply);
  reply += R"(,"solvedImplicitRate":)";
  reply += solved ? tolvar::format_json_double(*solved) : "null";
  reply.push_back('}');
  return reply_text(std::move(reply));
}

}  // namespace leasedesk
