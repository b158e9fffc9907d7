#include "engine/migration.h"

#include "core/calendar.h"
#include "engine/checked.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"

#include <algorithm>
#include <variant>
#include <vector>

namespace leasedesk {

namespace {

// The cash flows rows `from` .. the last will pay, each moved to its place counted
// from the start of period `from` (a row's flow falls due at the end of its period).
std::vector<CashFlow> flows_from_row(std::span<const CashFlow> flows, std::uint32_t from) {
  std::vector<CashFlow> remaining;
  for (const CashFlow& flow : flows) {
    if (flow.period >= from && flow.period >= 1) remaining.push_back({flow.amount, flow.period - from + 1});
  }
  return remaining;
}

}  // namespace

tolvar::Result<TakeOn> plan_take_on(const LeaseInput& input, std::uint32_t periods, const Decimal& row_rate,
                                    const Decimal& terminal, std::span<const CashFlow> flows) {
  const LeaseMigration& migration = *input.migration;
  ASSIGN_OR_RETURN(const CalendarDate start, parse_iso_date(input.contract.start_date));
  ASSIGN_OR_RETURN(const CalendarDate imported, parse_iso_date(migration.import_date));
  ASSIGN_OR_RETURN(const CalendarDate end, parse_iso_date(input.contract.contract_end_date));
  if (imported < start) return tolvar::fail(kImportBeforeStart);
  if (imported > end) return tolvar::fail(kImportAfterEnd);
  if (migration.liability_at_import <= Decimal()) return tolvar::fail(kImportLiabilityNotPositive);
  if (migration.rou_at_import.is_negative()) return tolvar::fail(kImportRouNegative);
  // The import date is within the contract, so the search may run to the end of a
  // schedule longer than the usual 600 periods.
  ASSIGN_OR_RETURN(const std::uint32_t import_period,
                   period_for_date(start, imported, input.financial.payment_interval,
                                   std::max(kPeriodSearchLimit, periods + 1)));

  TakeOn take_on;
  // A date on the contract end date (or after the last whole period) lies beyond the
  // last schedule period: the balances are taken on in that last period instead.
  take_on.period = std::min(import_period, periods);
  take_on.liability = migration.liability_at_import;
  take_on.rou = migration.rou_at_import;
  const std::uint32_t remaining = periods - take_on.period + 1;
  // The liability at import includes the terminal amount still to come; the level
  // payments carry only the rest, or the last row would book the terminal as interest.
  Decimal carried = migration.liability_at_import;
  if (!terminal.is_zero()) {
    ASSIGN_OR_RETURN(const Decimal terminal_value, terminal_present_value(terminal, row_rate, remaining));
    ASSIGN_OR_RETURN(carried, carried.sub(terminal_value));
  }
  ASSIGN_OR_RETURN(take_on.level_payment,
                   level_payment_at_rate(carried, row_rate, remaining, pays_in_advance(input.financial)));
  take_on.note = "Historical import — liability " + migration.liability_at_import.to_fixed_cut(2) + ", ROU " +
                 migration.rou_at_import.to_fixed_cut(2) + " at " + migration.import_date;
  if (std::holds_alternative<LevelSchedule>(input.financial.payment_schedule)) return take_on;

  // Payments that rise (or are given period by period) are what the lessee pays after
  // the import too: replacing them with one level amount would book and disclose
  // payments nobody makes.
  const std::vector<CashFlow> remaining_flows = flows_from_row(flows, take_on.period);
  if (!remaining_flows.empty()) {
    auto solved = bisect_implicit_rate(remaining_flows, migration.liability_at_import);
    if (solved.ok()) {
      take_on.contractual_rate = solved->rate;
      return take_on;
    }
  }
  take_on.note += "; no periodic rate between 0.000001 and 5 makes the remaining contractual payments worth the "
                  "liability at import, so a level payment of " +
                  take_on.level_payment.to_fixed_cut(2) + " replaces them";
  return take_on;
}

}  // namespace leasedesk
