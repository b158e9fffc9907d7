#include "engine/migration.h"

#include "core/calendar.h"
#include "engine/checked.h"
#include "engine/discount_rates.h"
#include "engine/lease_periods.h"

#include <algorithm>

namespace leasedesk {

tolvar::Result<TakeOn> plan_take_on(const LeaseInput& input, std::uint32_t periods, const Decimal& row_rate,
                                    const Decimal& terminal) {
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
  return take_on;
}

}  // namespace leasedesk
