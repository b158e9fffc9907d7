// Schedule periods, the deferral and the date-to-period rule.

#include "engine/lease_periods.h"
#include "engine/modification_periods.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace leasedesk {
namespace {

// Checks how months, dates and lease modifications become schedule period numbers, which count
// from 1. Most rules are tables of cases run in a loop, each with a `why` text that names the case
// on failure. The modification tests build on the date rule: a modification without a period gets
// one from its date, and the resolved list is then ordered by period. This helper unwraps the
// parse result directly, so give it only text that is a valid date.
CalendarDate date(const char* text) { return parse_iso_date(text).value(); }

// Months are divided by the length of the interval and any remainder adds a period: 14 months are
// 4 full quarters and 2 months, so 5. A term of 0 months still gives one period.
TEST(LeasePeriods, SchedulePeriodsRoundUpAndAreAtLeastOne) {
  EXPECT_EQ(schedule_periods(12, PaymentInterval::kMonthly), 12u);
  EXPECT_EQ(schedule_periods(14, PaymentInterval::kQuarterly), 5u);
  EXPECT_EQ(schedule_periods(12, PaymentInterval::kQuarterly), 4u);
  EXPECT_EQ(schedule_periods(13, PaymentInterval::kAnnually), 2u);
  EXPECT_EQ(schedule_periods(0, PaymentInterval::kMonthly), 1u);
}

// The deferral is counted in whole intervals, rounded down: 6 months are 6 monthly or 2 quarterly
// payments. In advance the first payment falls at commencement, outside the rows, so six deferred
// payments cover only rows 1 to 5.
TEST(LeasePeriods, DeferredRows) {
  struct Case {
    PaymentInterval interval;
    PaymentTiming timing;
    std::optional<std::uint32_t> months;
    std::vector<std::uint32_t> deferred_rows;  // among rows 1..8
    const char* why;
  };
  const std::vector<Case> cases = {
      {PaymentInterval::kMonthly, PaymentTiming::kArrears, 6, {1, 2, 3, 4, 5, 6}, "six months in arrears"},
      {PaymentInterval::kMonthly, PaymentTiming::kAdvance, 6, {1, 2, 3, 4, 5}, "advance: row p pays period p+1"},
      {PaymentInterval::kQuarterly, PaymentTiming::kArrears, 6, {1, 2}, "two quarters"},
      {PaymentInterval::kQuarterly, PaymentTiming::kArrears, 2, {}, "2 / 3 rounds down to no deferral"},
      {PaymentInterval::kMonthly, PaymentTiming::kArrears, 0, {}, "zero months"},
      {PaymentInterval::kMonthly, PaymentTiming::kArrears, std::nullopt, {}, "no deferral"},
  };
  for (const Case& c : cases) {
    FinancialTerms terms = standard_lease().financial;
    terms.payment_interval = c.interval;
    terms.payment_frequency = c.timing;
    terms.deferred_period_months = c.months;
    std::vector<std::uint32_t> rows;
    // Eight rows reach past the longest deferral in the table, so a deferral that ends too late
    // fails as well.
    for (std::uint32_t p = 1; p <= 8; ++p) {
      if (is_deferred_period(terms, p)) rows.push_back(p);
    }
    EXPECT_EQ(rows, c.deferred_rows) << c.why;
  }
}

// A period's last day already counts to the next one: from 2024-01-15, period 1 ends on
// 2024-02-14, and that day gives 2. The function gets no lease term, which is why the end of the
// fourth quarter gives 5.
TEST(LeasePeriods, DateToPeriod) {
  struct Case {
    const char* start;
    const char* date;
    PaymentInterval interval;
    std::uint32_t period;
    const char* why;
  };
  const std::vector<Case> cases = {
      {"2024-01-15", "2024-01-15", PaymentInterval::kMonthly, 1, "the start date"},
      {"2024-01-15", "2024-02-13", PaymentInterval::kMonthly, 1, "inside period 1"},
      {"2024-01-15", "2024-02-14", PaymentInterval::kMonthly, 2, "the last day of period 1 belongs to period 2"},
      {"2024-01-15", "2024-02-15", PaymentInterval::kMonthly, 2, "first day of period 2"},
      {"2024-01-01", "2024-07-15", PaymentInterval::kMonthly, 7, "mid-July"},
      {"2024-01-31", "2024-02-27", PaymentInterval::kMonthly, 1, "month-end start: period 1 ends 28 Feb"},
      {"2024-01-01", "2024-12-31", PaymentInterval::kQuarterly, 5, "end of the fourth quarter"},
  };
  for (const Case& c : cases) {
    const auto got = period_for_date(date(c.start), date(c.date), c.interval);
    ASSERT_TRUE(got.ok()) << c.why;
    EXPECT_EQ(got.value(), c.period) << c.why;
  }
  // The two refusals mark the ends of the range. Fifty years of months make 600 periods;
  // 2073-12-30 is the last date in period 600, because 2073-12-31 is that period's last day.
  EXPECT_EQ(period_for_date(date("2024-01-15"), date("2024-01-14"), PaymentInterval::kMonthly).error(),
            "Effective date must be on or after the lease start date.");
  EXPECT_EQ(period_for_date(date("2024-01-01"), date("2074-01-01"), PaymentInterval::kMonthly).error(),
            "Effective date falls beyond the lease term.");
  EXPECT_EQ(period_for_date(date("2024-01-01"), date("2073-12-30"), PaymentInterval::kMonthly).value(), 600u);
}

TEST(ModificationPeriods, ResolvedAndSortedStably) {
  LeaseInput input = standard_lease();
  input.contract.start_date = "2024-01-15";
  // Period 0 stands for "not given", and a null date leaves the effective date unset. Inside the
  // lambda the parameter `date` hides the helper of that name.
  auto add = [&](std::uint32_t period, const char* date, const char* description) {
    LeaseModification m;
    m.effective_from_period = period;
    if (date) m.effective_date = date;
    m.new_payment_amount = D("900");
    m.description = description;
    input.modifications.push_back(m);
  };
  add(5, "2024-09-20", "period wins over date");
  add(0, "2024-02-14", "from the date");
  add(2, nullptr, "same period, later in the list");
  const auto resolved = resolve_modifications(input);
  ASSERT_TRUE(resolved.ok());
  ASSERT_EQ(resolved->size(), 3u);
  // `index` is the position in the input list. Entries 1 and 2 both land in period 2 and keep
  // their list order; entry 0 comes last with its period 5, although its date alone would give 9.
  EXPECT_EQ((*resolved)[0].period, 2u);
  EXPECT_EQ((*resolved)[0].index, 1u);
  EXPECT_EQ((*resolved)[1].period, 2u);
  EXPECT_EQ((*resolved)[1].index, 2u);
  EXPECT_EQ((*resolved)[2].period, 5u);

  // One bad entry refuses the whole list. This entry stays in the input, and the next step gives
  // it a date with month 13 to reach the parse error.
  add(0, nullptr, "neither");
  EXPECT_EQ(resolve_modifications(input).error(), "Modification requires an effective date or period.");
  input.modifications.back().effective_date = "2024-13-01";
  EXPECT_EQ(resolve_modifications(input).error(), "Invalid date '2024-13-01'. Use YYYY-MM-DD.");
}

// The label falls back to the type's name while the description is empty; once set, the
// description wins.
TEST(ModificationPeriods, BeyondScheduleSentenceNamesDescriptionOrType) {
  LeaseModification m;
  m.modification_type = LeaseModificationType::kScopeIncrease;
  EXPECT_EQ(modification_beyond_schedule_sentence(m, 13, 12),
            "Modification 'ScopeIncrease' takes effect from period 13, which is beyond the final schedule period (12). "
            "Correct the effective date/period or remove the modification.");
  m.description = "Second floor added";
  EXPECT_EQ(modification_label(m), "Second floor added");
}

}  // namespace
}  // namespace leasedesk
