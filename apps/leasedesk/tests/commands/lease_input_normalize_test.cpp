// Normalising a lease input before it is calculated: refusals first, then texts cut
// by characters and amounts and percentages brought into range.
#include "../engine/test_support.h"
#include "commands/lease_input_normalize.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

// Exercises normalize_lease_input and the clamp_amount helper with values at and beyond their
// limits. The tests for accepted input go through normalized(), which reports an unexpected
// refusal and then hands back a default LeaseInput so that the calling test can run on. The
// refusal test calls normalize_lease_input itself, because there the error text is the result.
// Amounts are compared as text where the number of decimal places matters.
LeaseInput normalized(LeaseInput input) {
  auto out = normalize_lease_input(std::move(input));
  EXPECT_TRUE(out.ok()) << (out.ok() ? "" : out.error());
  return out.ok() ? *out : LeaseInput{};
}

TEST(ClampAmount, IntoZeroToTheCeilingKeepingDecimalPlaces) {
  struct Case {
    Decimal in;
    std::string out;
  };
  // The ceiling is 999999999999.99, and 999999999999.991 is already over it. Values in range keep
  // their scale, so 12.500 does not become 12.5. Negative zero comes out as plain 0, and the sign
  // bit is checked separately below.
  for (const Case& c : {Case{D("1000000000000"), "999999999999.99"}, Case{D("-0.01"), "0"},
                        Case{D("-0"), "0"}, Case{D("12.500"), "12.500"}, Case{D("999999999999.99"), "999999999999.99"},
                        Case{D("999999999999.991"), "999999999999.99"}, Case{D("0.00"), "0.00"}}) {
    const Decimal out = clamp_amount(c.in);
    EXPECT_EQ(out.to_string(), c.out) << c.in.to_string();
    EXPECT_FALSE(out.sign_bit()) << c.in.to_string();
  }
}

TEST(NormalizeLeaseInput, TextsAreTrimmedAndCutByCharacters) {
  struct Case {
    std::string number;
    std::string provider;
    std::string number_out;
    std::string provider_out;
  };
  const std::string hundred(100, 'N');
  std::string provider_300;  // 299 ASCII letters, then accented letters
  provider_300.assign(299, 'p');
  // Three accented letters of two bytes each follow 299 ASCII letters. The limit of 300 characters
  // keeps the first of them, 301 bytes in total; a cut at 300 bytes would split that letter and
  // leave invalid UTF-8.
  const std::string accented = provider_300 + "\xC3\xA9\xC3\xA8\xC3\xAA";
  // The second case fixes the order of trimming and cutting: cutting to 100 characters first would
  // count the two leading spaces and leave only 98 letters.
  for (const Case& c : {
           Case{hundred + "X", "P", hundred, "P"},
           Case{"  " + hundred + "\t", " P ", hundred, "P"},
           Case{"\xE2\x80\x83LSE-1\xC2\xA0", "P", "LSE-1", "P"},  // em space and no-break space
           Case{"LSE", accented, "LSE", provider_300 + "\xC3\xA9"},
       }) {
    LeaseInput input;
    input.contract.lease_number = c.number;
    input.contract.provider = c.provider;
    const LeaseInput out = normalized(input);
    EXPECT_EQ(out.contract.lease_number, c.number_out);
    EXPECT_EQ(out.contract.provider, c.provider_out);
  }
}

TEST(NormalizeLeaseInput, AmountsAndPercentsIntoRange) {
  struct Case {
    double asset;
    double rate;
    std::string costs;
    double asset_out;
    double rate_out;
    std::string costs_out;
  };
  // Each row pairs one input with its result: below range, above range, and in range, where the
  // values must pass through unchanged. The one costs text feeds four separate amount fields, so a
  // field left out of the clamping shows up.
  for (const Case& c : {Case{-5, 120, "1000000000000", 0, 100, "999999999999.99"},
                        Case{1e15, -1, "-0.01", 999999999999.99, 0, "0"},
                        Case{450000.5, 9.75, "12.500", 450000.5, 9.75, "12.500"}}) {
    LeaseInput input;
    input.contract.asset_value = c.asset;
    input.financial.borrowing_rate_percent = c.rate;
    input.initial_direct_costs = D(c.costs);
    input.prepayments_at_commencement = D(c.costs);
    input.lease_incentive_received = D(c.costs);
    input.restoration_cost_estimate = D(c.costs);
    input.financial.payment_amount = D("2000000000000");
    const LeaseInput out = normalized(input);
    EXPECT_EQ(out.contract.asset_value, c.asset_out);
    EXPECT_EQ(out.financial.borrowing_rate_percent, c.rate_out);
    for (const Decimal& amount : {out.initial_direct_costs, out.prepayments_at_commencement,
                                  out.lease_incentive_received, out.restoration_cost_estimate}) {
      EXPECT_EQ(amount.to_string(), c.costs_out);
    }
    EXPECT_EQ(out.financial.payment_amount.to_string(), "999999999999.99");
    EXPECT_FALSE(out.sme_test.has_value());
  }
}

TEST(NormalizeLeaseInput, SmeTestPercentsOnlyWhenPresent) {
  LeaseInput input;
  // The values are 130 and -4 percent, which must come back as 100 and 0, while the flags stay as
  // given.
  input.sme_test = SmeClassificationTest{false, true, 130.0, -4.0};
  const LeaseInput out = normalized(input);
  ASSERT_TRUE(out.sme_test.has_value());
  EXPECT_EQ(out.sme_test->lease_term_percent_of_life, 100.0);
  EXPECT_EQ(out.sme_test->pv_percent_of_fair_value, 0.0);
  EXPECT_TRUE(out.sme_test->bargain_purchase_option);
}

TEST(NormalizeLeaseInput, NumbersThatCannotBeCalculatedAreRefusedBeforeAnyClamping) {
  struct Case {
    void (*spoil)(LeaseInput&);
    std::string error;
  };
  // Clamping first would hide these inputs: -1 would become 0 and infinity the ceiling. NaN
  // compares false with both limits and could slip through. 1e300 is finite but too large for a
  // Decimal, unlike the 1e15 above, which is converted and clamped.
  for (const Case& c : {
           Case{[](LeaseInput& i) { i.financial.payment_amount = D("-1"); }, "Payment amount cannot be negative."},
           Case{[](LeaseInput& i) { i.contract.asset_value = std::numeric_limits<double>::infinity(); },
                "Asset value must be finite."},
           Case{[](LeaseInput& i) { i.financial.borrowing_rate_percent = std::nan(""); },
                "Borrowing rate percent must be finite."},
           Case{[](LeaseInput& i) { i.contract.asset_value = 1e300; }, "Asset value cannot be represented as a Decimal."},
       }) {
    LeaseInput input;
    c.spoil(input);
    auto out = normalize_lease_input(input);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.error(), c.error);
  }
}

}  // namespace
}  // namespace leasedesk
