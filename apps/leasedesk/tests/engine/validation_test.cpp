// The number checks of a lease input: their order and their sentences.

#include "engine/validation.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace leasedesk {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets just the period and the payment, so a case built on it fails by the amount passed in or by
// a field it sets afterwards.
LeaseModification modification_paying(const char* amount) {
  LeaseModification m;
  m.effective_from_period = 3;
  m.new_payment_amount = D(amount);
  return m;
}

// Folds pass and failure into one string so that a table row can state either. The error sentences
// in the table end in a full stop, so none can be mistaken for "ok".
std::string outcome(const LeaseInput& input) {
  const auto status = validate_lease_numbers(input);
  return status.ok() ? "ok" : status.error();
}

// Each row breaks a valid lease and names the one sentence expected. Rows that break several
// fields at once pin the order of the checks, since only the first failure is reported.
TEST(ValidateLeaseNumbers, FirstFailureInOrder) {
  struct Case {
    const char* why;
    std::function<void(LeaseInput&)> change;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a plain lease passes", [](LeaseInput&) {}, "ok"},
      {"asset value before a negative payment",
       [](LeaseInput& in) {
         // Both fields are bad; the sentence names the asset value, so it is checked before the
         // payment.
         in.contract.asset_value = kNaN;
         in.financial.payment_amount = D("-5");
       },
       "Asset value must be finite."},
      {"borrowing rate", [](LeaseInput& in) { in.financial.borrowing_rate_percent = -kInf; },
       "Borrowing rate percent must be finite."},
      {"a zero payment passes", [](LeaseInput& in) { in.financial.payment_amount = D("0"); }, "ok"},
      {"a payment of -0.01 fails", [](LeaseInput& in) { in.financial.payment_amount = D("-0.01"); },
       "Payment amount cannot be negative."},
      {"a negative modification payment before the schedule and SME percents",
       [](LeaseInput& in) {
         // Three faults at once: a payment of -1, an infinite escalation and a NaN SME percent.
         // The payment has to be the one reported.
         in.modifications.push_back(modification_paying("-1"));
         in.financial.payment_schedule = FixedAnnualEscalation{kInf};
         in.sme_test = SmeClassificationTest{false, false, kNaN, 0};
       },
       "Modification payment amount cannot be negative."},
      {"escalation percent", [](LeaseInput& in) { in.financial.payment_schedule = FixedAnnualEscalation{kNaN}; },
       "Fixed annual escalation percent must be finite."},
      {"third known index entry",
       [](LeaseInput& in) {
         // The label counts from zero: 5.0 is Y0, 6.0 is Y1 and the infinity is Y2. The NaN at Y3
         // is not reached.
         in.financial.payment_schedule = KnownIndexSchedule{{5.0, 6.0, kInf, kNaN}};
       },
       "Known index increase for Y2 must be finite."},
      {"an absent SME test is not checked", [](LeaseInput& in) { in.sme_test.reset(); }, "ok"},
      {"SME lease-term percent beyond the decimal range",
       [](LeaseInput& in) { in.sme_test = SmeClassificationTest{false, false, 1e300, 0}; },
       "SME lease-term percent of economic life cannot be represented as a Decimal."},
      {"SME present-value percent", [](LeaseInput& in) { in.sme_test = SmeClassificationTest{false, false, 80, kInf}; },
       "SME present-value percent of fair value must be finite."},
      {"a negative rate passes: only convertibility is checked",
       [](LeaseInput& in) { in.financial.borrowing_rate_percent = -3.5; }, "ok"},
      {"modification percents in table order",
       [](LeaseInput& in) {
         // The payment of 100 passes, so the percents are what fails, the decrease ahead of the
         // increase.
         LeaseModification m = modification_paying("100");
         m.scope_decrease_percent = kNaN;
         m.scope_increase_percent = kInf;
         in.modifications.push_back(m);
       },
       "Scope decrease percent must be finite."},
      {"modification rate",
       [](LeaseInput& in) {
         LeaseModification m = modification_paying("100");
         // 1e40 is finite, so it gets past the finite check and fails at the conversion, which has
         // its own sentence.
         m.new_borrowing_rate_percent = 1e40;
         in.modifications.push_back(m);
       },
       "Modification borrowing rate percent cannot be represented as a Decimal."},
  };
  for (const Case& c : cases) {
    // A fresh lease for each row, so no change carries over to the next one.
    LeaseInput input = standard_lease();
    c.change(input);
    EXPECT_EQ(outcome(input), c.expected) << c.why;
  }
}

TEST(ValidateLeaseNumbers, NamedDecimalTextIsCanonical) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.1 has no exact binary form, so its text shows the stored double to 28 decimal places instead
  // of "0.1". Negative zero loses its sign.
  const std::vector<Case> cases = {
      {8.5, "8.5"},
      {450000.0, "450000"},
      {0.1, "0.1000000000000000055511151231"},
      {-0.0, "0"},
      {-2.25, "-2.25"},
  };
  for (const Case& c : cases) {
    const auto text = named_decimal_text(c.value, "Asset value");
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value(), c.text) << c.value;
  }
  EXPECT_EQ(named_decimal_text(kNaN, "Asset value").error(), "Asset value must be finite.");
  EXPECT_EQ(named_decimal_text(1e300, "Asset value").error(), "Asset value cannot be represented as a Decimal.");
  // Trailing zeros are dropped whatever scale the decimal was written with.
  EXPECT_EQ(canonical_decimal_text(D("1500.00")), "1500");
  EXPECT_EQ(canonical_decimal_text(D("-0.0100")), "-0.01");
  EXPECT_EQ(canonical_decimal_text(D("-0.00")), "0");
}

}  // namespace
}  // namespace leasedesk
