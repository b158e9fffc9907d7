/*
 * Decides between capitalising and expensing a lease and records the reasons as ordered sentences.
 * classify_lease picks one of two independent paths by framework: one follows the elected
 * exemptions, the other counts indicators from the test answers. Both fill the same result with
 * the label, the term, the rationale and the treatment, or fail with a sentence and no result.
 */
#include "engine/classification.h"

#include "engine/float_text.h"

namespace leasedesk {

namespace {

// Inclusive: a term of 12 months may use the exemption, 13 may not.
constexpr std::uint32_t kShortTermLimitMonths = 12;
constexpr std::uint32_t kHintLimitMonths = 11;
constexpr double kLeaseTermIndicatorPercent = 75.0;
constexpr double kPresentValueIndicatorPercent = 90.0;

tolvar::Result<ClassificationResult> classify_ifrs16(const LeaseInput& input, std::uint32_t months) {
  ClassificationResult result;
  result.framework_label = std::string(framework_label(AccountingFramework::kFullIfrs));
  result.lease_term_months = months;
  result.rationale.push_back("Under IFRS 16, lessees recognise a right-of-use asset and lease liability for most leases.");
  // When the exemptions record is absent, both flags are false and the lease is capitalised.
  const bool short_term = input.ifrs16_exemptions && input.ifrs16_exemptions->short_term_exemption;
  const bool low_value = input.ifrs16_exemptions && input.ifrs16_exemptions->low_value_exemption;
  // The short-term election is examined first and wins when both are set. A term that is too long
  // then fails the whole classification; it does not fall back to the low-value exemption.
  if (short_term) {
    if (months > kShortTermLimitMonths) return tolvar::fail(kShortTermTooLong);
    result.rationale.push_back("Lease term is " + std::to_string(months) +
                               " months and has been flagged as short-term (less than 12 months).");
    result.rationale.push_back("Short-term lease exemption elected — expense payments on a straight-line basis.");
    result.treatment = Treatment::kExpense;
  } else if (low_value) {
    result.rationale.push_back("Lease has been flagged as low-value — exemption elected.");
    result.rationale.push_back("Low-value asset exemption — expense payments on a straight-line basis.");
    result.treatment = Treatment::kExpense;
  } else {
    // A hint only: it adds a sentence and leaves the treatment as capitalise.
    if (months <= kHintLimitMonths) {
      result.rationale.push_back("Lease term is " + std::to_string(months) +
                                 " months. Consider whether the short-term exemption applies if not already elected.");
    }
    result.rationale.push_back("No exemptions elected — recognise right-of-use asset and lease liability.");
    result.treatment = Treatment::kCapitalize;
  }
  return result;
}

tolvar::Result<ClassificationResult> classify_sme(const LeaseInput& input, std::uint32_t months) {
  // Must precede the dereference below.
  if (!input.sme_test) return tolvar::fail(kSmeTestMissing);
  const SmeClassificationTest& test = *input.sme_test;
  ClassificationResult result;
  result.framework_label = std::string(framework_label(AccountingFramework::kIfrsSme));
  result.lease_term_months = months;
  result.rationale.push_back("IFRS for SMEs Section 20 applies a risks-and-rewards classification test.");
  std::uint32_t indicators = 0;
  if (test.transfers_ownership) {
    result.rationale.push_back("Ownership transfers at end of lease — finance lease indicator.");
    ++indicators;
  }
  if (test.bargain_purchase_option) {
    result.rationale.push_back("Bargain purchase option present — finance lease indicator.");
    ++indicators;
  }
  // The limits are inclusive and compare the unrounded figure: 75.0 counts, while 74.96 does not,
  // although it would read 75.0 at one decimal.
  if (test.lease_term_percent_of_life >= kLeaseTermIndicatorPercent) {
    result.rationale.push_back("Lease term covers " + float_fixed(test.lease_term_percent_of_life, 1) +
                               "% of economic life (≥ 75%) — finance lease indicator.");
    ++indicators;
  }
  if (test.pv_percent_of_fair_value >= kPresentValueIndicatorPercent) {
    result.rationale.push_back("Present value of payments is " + float_fixed(test.pv_percent_of_fair_value, 1) +
                               "% of fair value (≥ 90%) — finance lease indicator.");
    ++indicators;
  }
  // One indicator is enough, and the indicators carry equal weight. The count is kept for the
  // sentence.
  if (indicators > 0) {
    result.rationale.push_back(std::to_string(indicators) +
                               " finance lease indicator(s) met — capitalise as a finance lease.");
    result.treatment = Treatment::kCapitalize;
  } else {
    result.rationale.push_back("No finance lease indicators met — treat as an operating lease and expense rentals.");
    result.treatment = Treatment::kExpense;
  }
  return result;
}

}  // namespace

tolvar::Result<ClassificationResult> classify_lease(const LeaseInput& input, std::uint32_t lease_term_months) {
  // Any framework other than kIfrsSme takes the IFRS 16 path and gets the full IFRS label.
  if (input.framework == AccountingFramework::kIfrsSme) return classify_sme(input, lease_term_months);
  return classify_ifrs16(input, lease_term_months);
}

}  // namespace leasedesk
