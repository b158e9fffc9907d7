// Classification under IFRS 16 and IFRS for SMEs: treatment, label and rationale.

#include "engine/classification.h"
#include "lease_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace leasedesk {
namespace {

// Each IFRS 16 rationale begins with this sentence, whether the lease is capitalised or expensed;
// the SME rationales begin with the one below it.
constexpr const char* kIfrs16Opening =
    "Under IFRS 16, lessees recognise a right-of-use asset and lease liability for most leases.";
constexpr const char* kSmeOpening = "IFRS for SMEs Section 20 applies a risks-and-rewards classification test.";

struct Case {
  const char* why;
  AccountingFramework framework;
  std::optional<LeasePolicy> exemptions;
  std::optional<SmeClassificationTest> sme;
  // The term is handed to classify_lease directly and need not agree with the contract dates in
  // the input.
  std::uint32_t months;
  // Empty when the classification fails with `error`.
  std::vector<std::string> rationale;
  // The defaults describe a lease that is capitalised without error, so such rows can stop after
  // the rationale.
  Treatment treatment = Treatment::kCapitalize;
  // When set, the row expects a failure, and its treatment and rationale are not looked at.
  const char* error = nullptr;
};

// The IFRS 16 rows show an order of precedence: the short-term flag is looked at before the
// low-value flag. At 6 months with both flags only the short-term sentences appear, and at 13
// months the short-term error is returned although low value alone would have been accepted.
TEST(Classification, RationaleAndTreatment) {
  const auto kFull = AccountingFramework::kFullIfrs;
  const auto kSme = AccountingFramework::kIfrsSme;
  // The limits are tested from both sides. Twelve months still qualify as short-term, while the
  // hint for unflagged leases stops at 11. For SMEs 75 and 90 count as indicators, 74.99 and 89.99
  // do not, and one indicator is enough to capitalise. The value 92.25 is exact in binary, so it
  // is a true tie and prints as 92.2.
  const std::vector<Case> cases = {
      {"short-term, 12 months: the words stay 'less than'", kFull, LeasePolicy{true, false}, std::nullopt, 12,
       {kIfrs16Opening, "Lease term is 12 months and has been flagged as short-term (less than 12 months).",
        "Short-term lease exemption elected — expense payments on a straight-line basis."},
       Treatment::kExpense},
      {"short-term, 13 months, even with low value", kFull, LeasePolicy{true, true}, std::nullopt, 13, {},
       Treatment::kExpense, "Short-term lease exemption (IFRS 16.5) requires a lease term of 12 months or less."},
      {"both flags, 6 months: short-term path only", kFull, LeasePolicy{true, true}, std::nullopt, 6,
       {kIfrs16Opening, "Lease term is 6 months and has been flagged as short-term (less than 12 months).",
        "Short-term lease exemption elected — expense payments on a straight-line basis."},
       Treatment::kExpense},
      {"low value, term not checked", kFull, LeasePolicy{false, true}, std::nullopt, 60,
       {kIfrs16Opening, "Lease has been flagged as low-value — exemption elected.",
        "Low-value asset exemption — expense payments on a straight-line basis."},
       Treatment::kExpense},
      {"no exemptions, 11 months: hint", kFull, std::nullopt, std::nullopt, 11,
       {kIfrs16Opening,
        "Lease term is 11 months. Consider whether the short-term exemption applies if not already elected.",
        "No exemptions elected — recognise right-of-use asset and lease liability."}},
      {"no exemptions, 12 months: no hint", kFull, LeasePolicy{false, false}, std::nullopt, 12,
       {kIfrs16Opening, "No exemptions elected — recognise right-of-use asset and lease liability."}},
      {"IFRS 16 ignores an SME test that meets every indicator", kFull, std::nullopt,
       SmeClassificationTest{true, true, 100, 100}, 36,
       {kIfrs16Opening, "No exemptions elected — recognise right-of-use asset and lease liability."}},
      {"SME just under both limits", kSme, std::nullopt, SmeClassificationTest{false, false, 74.99, 89.99}, 36,
       {kSmeOpening, "No finance lease indicators met — treat as an operating lease and expense rentals."},
       Treatment::kExpense},
      {"SME exactly at both limits", kSme, std::nullopt, SmeClassificationTest{false, false, 75, 90}, 36,
       {kSmeOpening, "Lease term covers 75.0% of economic life (≥ 75%) — finance lease indicator.",
        "Present value of payments is 90.0% of fair value (≥ 90%) — finance lease indicator.",
        "2 finance lease indicator(s) met — capitalise as a finance lease."}},
      {"SME percent shown with one place, ties to even", kSme, std::nullopt,
       SmeClassificationTest{true, true, 80, 92.25}, 36,
       {kSmeOpening, "Ownership transfers at end of lease — finance lease indicator.",
        "Bargain purchase option present — finance lease indicator.",
        "Lease term covers 80.0% of economic life (≥ 75%) — finance lease indicator.",
        "Present value of payments is 92.2% of fair value (≥ 90%) — finance lease indicator.",
        "4 finance lease indicator(s) met — capitalise as a finance lease."}},
      {"SME ignores the IFRS 16 flags", kSme, LeasePolicy{true, true}, SmeClassificationTest{true, false, 10, 10}, 6,
       {kSmeOpening, "Ownership transfers at end of lease — finance lease indicator.",
        "1 finance lease indicator(s) met — capitalise as a finance lease."}},
      {"SME without answers", kSme, std::nullopt, std::nullopt, 36, {}, Treatment::kCapitalize,
       "IFRS for SMEs classification test answers are required."},
  };
  for (const Case& c : cases) {
    // The contract stays at the standard twelve months while rows pass terms from 6 to 60, so the
    // result can only follow the term argument.
    LeaseInput input = standard_lease();
    input.framework = c.framework;
    // Exemptions and SME answers are both set whatever the framework, so that a row can show that
    // the other framework's answers are ignored.
    input.ifrs16_exemptions = c.exemptions;
    input.sme_test = c.sme;
    const auto got = classify_lease(input, c.months);
    if (c.error) {
      ASSERT_FALSE(got.ok()) << c.why;
      EXPECT_EQ(got.error(), c.error) << c.why;
      // A failed classification has no result to read, so the checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(got.ok()) << c.why << ": " << got.error();
    // The whole list is compared, so an extra, missing or reordered sentence fails as well as a
    // changed word.
    EXPECT_EQ(got->rationale, c.rationale) << c.why;
    EXPECT_EQ(got->treatment, c.treatment) << c.why;
    EXPECT_EQ(got->lease_term_months, c.months) << c.why;
    // The label follows the framework alone and is the same for capitalised and expensed leases.
    EXPECT_EQ(got->framework_label, c.framework == kSme ? "IFRS for SMEs (Section 20)" : "IFRS 16") << c.why;
  }
}

}  // namespace
}  // namespace leasedesk
