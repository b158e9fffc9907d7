// What the engine expects of a take-on lease at its import date, worked by hand:
// the value of a level payment over a term, and the balances run forward from
// commencement to the import date.
#include "import/import_balances.h"
#include "import/import_leases.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(ImportBalances, LevelPaymentValuedOverTheTerm) {
  struct Case {
    double percent;
    std::uint32_t months;
    PaymentInterval interval;
    PaymentTiming timing;
    const char* value;
  };
  // 12 % a year is 1 % a month: 100/1.01 + 100/1.01^2 + 100/1.01^3 = 294.0985.
  const Case cases[] = {
      {12, 3, PaymentInterval::kMonthly, PaymentTiming::kArrears, "294.10"},
      {12, 3, PaymentInterval::kMonthly, PaymentTiming::kAdvance, "197.04"},  // the one at commencement left out
      {12, 0, PaymentInterval::kMonthly, PaymentTiming::kArrears, "99.01"},   // no whole period: paid once
      {12, 0, PaymentInterval::kMonthly, PaymentTiming::kAdvance, "0"},
      {0, 7, PaymentInterval::kQuarterly, PaymentTiming::kArrears, "300"},   // three quarters, rounded up
      {8, 24, PaymentInterval::kAnnually, PaymentTiming::kArrears, "178.33"},  // 100/1.08 + 100/1.08^2
  };
  for (const Case& c : cases) {
    auto value = liability_for_level_payment(dec("100"), c.percent, c.months, c.interval, c.timing);
    ASSERT_TRUE(value.ok()) << value.error();
    EXPECT_EQ(*value, dec(c.value)) << c.percent << " " << c.months << ": " << value->to_string();
  }
}

LeaseInput take_on(const char* start, const char* end, const char* taken_on, const char* liability, double percent) {
  ImportRowValues row{"T-1", "P", start, end, taken_on, dec(liability), dec(liability), percent};
  return import_lease_input(row, AccountingFramework::kFullIfrs);
}

TEST(ImportBalances, BalancesRunForwardToTheImportDate) {
  struct Case {
    LeaseInput input;
    const char* payment;
    const char* liability;
    const char* rou;
  };
  const Case cases[] = {
      // Six of twelve months left at no interest: 100 a month; the asset of 1200 has
      // lost six twelfths.
      {take_on("2024-01-01", "2024-12-31", "2024-07-01", "600", 0), "100", "600.00", "600.00"},
      // Taken on at commencement: the whole term is still to pay.
      {take_on("2024-01-01", "2024-12-31", "2024-01-01", "1200", 0), "100", "1200.00", "1200.00"},
      // Taken on at the end: one period is left, which settles the balance.
      {take_on("2024-01-01", "2024-12-31", "2024-12-31", "100", 0), "100", "0.00", "0.00"},
  };
  for (const Case& c : cases) {
    auto payment = take_on_level_payment(c.input);
    ASSERT_TRUE(payment.ok()) << payment.error();
    EXPECT_EQ(*payment, dec(c.payment)) << c.input.migration->import_date;
    EXPECT_EQ(c.input.financial.payment_amount, dec(c.payment)) << "the lease carries the payment";
    auto expected = expected_balances_at_import(c.input);
    ASSERT_TRUE(expected.ok()) << expected.error();
    EXPECT_EQ(expected->liability, dec(c.liability)) << c.input.migration->import_date;
    EXPECT_EQ(expected->rou, dec(c.rou)) << c.input.migration->import_date;
  }
  LeaseInput before_start = take_on("2024-01-01", "2024-12-31", "2023-12-31", "600", 0);
  EXPECT_FALSE(expected_balances_at_import(before_start).ok());
  EXPECT_TRUE(take_on_warnings(2, before_start).empty()) << "no expectation, no warning";
}

}  // namespace
}  // namespace leasedesk
