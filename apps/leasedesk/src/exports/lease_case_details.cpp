// The LEASE DETAILS section of the lease case CSV.
#include "exports/lease_case_csv.h"

#include <variant>

namespace leasedesk {

namespace {

// Stands for an answer that was not given, so it cannot be mistaken for "NO" or for a count of 0.
constexpr std::string_view kNotRecorded = "Not recorded";

std::string_view yes_no_label(const std::optional<bool>& value) {
  if (!value) return kNotRecorded;
  return *value ? "YES" : "NO";
}

std::string_view rate_source_label(const std::optional<RateSource>& source) {
  if (!source) return "Rate basis not recorded \xE2\x80\x94 legacy lease";
  switch (*source) {
    case RateSource::kImplicitCalculated:
      return "Rate implicit in the lease \xE2\x80\x94 calculated";
    case RateSource::kImplicitContract:
      return "Implicit rate stated in the contract";
    case RateSource::kIncrementalBorrowing:
      return "Incremental borrowing rate (IBR)";
  }
  // Reached only by a value outside the enumerators; the row is then written with an empty value.
  return "";
}

std::string_view timing_label(PaymentTiming timing) {
  return timing == PaymentTiming::kAdvance ? "Advance" : "Arrears";
}

std::string_view interval_label(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly:
      return "Monthly";
    case PaymentInterval::kQuarterly:
      return "Quarterly";
    case PaymentInterval::kAnnually:
      return "Annually";
  }
  return "";
}

// The singular word for the allocation rate's label, as in "% per quarter"; interval_label gives
// the adverb for the "Payment interval" row.
std::string_view period_word(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly:
      return "month";
    case PaymentInterval::kQuarterly:
      return "quarter";
    case PaymentInterval::kAnnually:
      return "year";
  }
  return "";
}

// A recorded zero is printed as "0"; only an absent value reads "Not recorded".
std::string optional_count(const std::optional<std::uint32_t>& value) {
  return value ? std::to_string(*value) : std::string(kNotRecorded);
}

// Lets absent residuals and balloons show as "0.00" and take part in the sum of the terminal cash
// flow, unlike the counts above, which say that they are not recorded.
Decimal or_zero(const std::optional<Decimal>& value) { return value ? *value : Decimal(); }

// Whether the right-of-use asset is depreciated as if ownership passes: the recorded
// answer, else for IFRS for SMEs the classification indicators.
bool ownership_transfer_expected(const LeaseInput& input) {
  // A recorded "no" is final: the indicators below are not looked at, even if one of them is set.
  if (input.contract.ownership_transfer) return *input.contract.ownership_transfer;
  // Either indicator is enough, and they count only under IFRS for SMEs; a full IFRS lease without
  // a recorded answer gives false.
  if (input.framework == AccountingFramework::kIfrsSme && input.sme_test) {
    return input.sme_test->bargain_purchase_option || input.sme_test->transfers_ownership;
  }
  return false;
}

// Picks one of four texts from two questions: is a transfer expected, and is a useful life
// recorded. With 60 months and no transfer it reads "Shorter of useful life (60 months) and lease
// term". The text only describes the basis; no depreciation is computed here.
std::string depreciation_basis(const LeaseInput& input) {
  const bool transfer = ownership_transfer_expected(input);
  if (const auto& life = input.contract.useful_life_months) {
    const std::string months = std::to_string(*life);
    return transfer ? "Useful life (" + months + " months) \xE2\x80\x94 ownership transfer expected"
                    : "Shorter of useful life (" + months + " months) and lease term";
  }
  return transfer ? "Lease term currently used \xE2\x80\x94 useful life required because ownership transfer is expected"
                  : "Lease term \xE2\x80\x94 useful life not recorded";
}

// The rows the payment schedule adds after "Payment schedule".
void add_schedule_rows(std::vector<std::vector<std::string>>& rows, const PaymentSchedule& schedule) {
  if (std::holds_alternative<LevelSchedule>(schedule)) {
    rows.push_back({"Payment schedule", "Level payments"});
  } else if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&schedule)) {
    rows.push_back({"Payment schedule", "Fixed annual escalation"});
    // The unit stands in the field name, so the value has no percent sign, while the index factors
    // below carry one each because they share a cell.
    rows.push_back({"Annual escalation (%)", double_cell(escalation->annual_percent, 4)});
  } else if (const auto* index = std::get_if<KnownIndexSchedule>(&schedule)) {
    rows.push_back({"Payment schedule", "Known index / CPI schedule"});
    std::string factors;
    for (std::size_t i = 0; i < index->annual_increase_percents.size(); ++i) {
      if (i > 0) factors += "; ";
      // Years count from 0: increases of 0 and 3.5 give "Y0 0.0000%; Y1 3.5000%". An empty list
      // leaves the cell empty.
      factors += "Y" + std::to_string(i) + " " + double_cell(index->annual_increase_percents[i], 4) + "%";
    }
    rows.push_back({"Annual increase factors", factors});
  } else if (const auto* custom = std::get_if<CustomSchedule>(&schedule)) {
    rows.push_back({"Payment schedule", "Custom period amounts"});
    // Gives only the number of custom entries, not their amounts.
    rows.push_back({"Custom payment entries", std::to_string(custom->entries.size())});
  }
}

}  // namespace

std::string_view treatment_case_label(Treatment treatment) {
  // A two-way choice: a value other than kCapitalize reads as "Expense", so a new treatment would
  // need its own case here.
  return treatment == Treatment::kCapitalize ? "Capitalize" : "Expense";
}

std::string_view framework_case_label(AccountingFramework framework) {
  return framework == AccountingFramework::kFullIfrs ? "Full IFRS (IFRS 16)" : "IFRS for SMEs";
}

// Collects the fields as pairs of raw cells first and turns them into CSV lines at the end, which
// lets add_schedule_rows and the conditional blocks add rows in place. Some rows depend on the
// lease, so a reader of the file should look a field up by its name and not by its row number.
void append_lease_details(CsvLines& lines, const LeaseRecord& lease) {
  const LeaseInput& input = lease.input;
  const ContractDetails& contract = input.contract;
  const FinancialTerms& financial = input.financial;
  const auto& result = lease.result;
  // Points into the lease's own result and is null when there is no result or no allocation. It
  // decides both the name of the discount rate row and whether the allocation rows at the end
  // appear.
  const FinanceChargeAllocation* allocation =
      result && result->finance_charge_allocation ? &*result->finance_charge_allocation : nullptr;

  std::vector<std::vector<std::string>> rows;
  rows.push_back({"Lease ID", lease.id});
  rows.push_back({"Lease number", guard_csv_text(contract.lease_number)});
  rows.push_back({"Provider", guard_csv_text(contract.provider)});
  rows.push_back({"Start date", contract.start_date});
  rows.push_back({"Contract end date", contract.contract_end_date});
  rows.push_back({"Asset value", double_cell(contract.asset_value, 2)});
  rows.push_back({"Useful life (months)", optional_count(contract.useful_life_months)});
  rows.push_back({"Ownership transfer", std::string(yes_no_label(contract.ownership_transfer))});
  rows.push_back({"ROU depreciation basis", depreciation_basis(input)});
  rows.push_back({"Prepayments at commencement", decimal_cell(input.prepayments_at_commencement)});
  rows.push_back({"Initial direct costs", decimal_cell(input.initial_direct_costs)});
  rows.push_back({"Lease incentive received", decimal_cell(input.lease_incentive_received)});
  rows.push_back({"Restoration cost estimate", decimal_cell(input.restoration_cost_estimate)});
  rows.push_back({"Deferred period (months)", optional_count(financial.deferred_period_months)});
  rows.push_back({"Rate basis", std::string(rate_source_label(financial.rate_source))});
  // Only the field name changes; the rate written is the same stored one. An absent rate source
  // compares unequal to the enumerator and so keeps the general name.
  const bool contract_stated = financial.rate_source == RateSource::kImplicitContract && allocation != nullptr;
  rows.push_back({contract_stated ? "Contract-stated discount rate (% p.a.)" : "Discount rate (% p.a.)",
                  double_cell(financial.borrowing_rate_percent, 4)});
  rows.push_back({"IBR justification",
                  financial.ibr_justification ? guard_csv_text(*financial.ibr_justification) : std::string(kNotRecorded)});
  rows.push_back({"Payment amount", decimal_cell(financial.payment_amount)});
  add_schedule_rows(rows, financial.payment_schedule);
  if (input.sme_operating_lease_expense_basis == SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation) {
    rows.push_back({"Expense recognition basis", "IFRS for SMEs Section 20.15(b) \xE2\x80\x94 as incurred"});
    rows.push_back({"Inflation structure rationale",
                    "Payment increases are structured in line with expected general inflation to compensate the "
                    "lessor for expected inflationary cost increases"});
  }
  // Filled with zero once, so the two single rows and their sum work from the same values: a
  // balloon of 500 and no guaranteed residual give "500.00", "0.00" and a terminal cash flow of
  // "500.00".
  const Decimal balloon = or_zero(financial.balloon_payment);
  const Decimal guaranteed = or_zero(financial.guaranteed_residual);
  rows.push_back({"Balloon payment", decimal_cell(balloon)});
  rows.push_back({"Guaranteed residual value", decimal_cell(guaranteed)});
  // Two stored amounts cannot overflow the 96-bit coefficient when added at cent
  // precision; an overflow would mean a corrupt register, shown as an empty cell.
  auto terminal = balloon.add(guaranteed);
  rows.push_back({"Terminal contractual cash flow", terminal ? decimal_cell(*terminal) : std::string()});
  rows.push_back({"Unguaranteed residual value", decimal_cell(or_zero(financial.unguaranteed_residual))});
  rows.push_back({"Unguaranteed residual treatment", "Implicit-rate derivation only; excluded from the lessee liability"});
  rows.push_back({"Payment frequency", std::string(timing_label(financial.payment_frequency))});
  rows.push_back({"Payment interval", std::string(interval_label(financial.payment_interval))});
  rows.push_back({"Accounting framework", std::string(framework_case_label(input.framework))});
  rows.push_back({"Last updated", lease.updated_at});
  // Without a result the section ends at "Last updated".
  if (result) {
    rows.push_back({"Treatment", std::string(treatment_case_label(result->classification.treatment))});
    rows.push_back({"Initial lease liability", decimal_cell(result->initial_lease_liability)});
    rows.push_back({"Initial ROU asset", decimal_cell(result->initial_rou_asset)});
    if (allocation != nullptr) {
      // The period word comes from the allocation's own interval, not from the financial terms
      // above. Ten decimals are kept because a rate per period is small, and further digits are
      // cut off, not rounded.
      rows.push_back({"Finance-charge allocation rate (% per " + std::string(period_word(allocation->payment_interval)) + ")",
                      decimal_cell(allocation->periodic_rate_percent, 10)});
      if (allocation->annual_effective_rate_percent) {
        // Rounded before the cut, so 12.68256 reads "12.6826"; decimal_cell alone would give
        // "12.6825".
        rows.push_back({"Effective annual equivalent (%)",
                        decimal_cell(allocation->annual_effective_rate_percent->round_dp(4), 4)});
      }
    }
  }

  lines.emplace_back("LEASE DETAILS");
  lines.push_back(csv_row({"Field", "Value"}));
  // Quoting happens here for all rows at once, so the values above must not be quoted beforehand.
  for (const auto& row : rows) lines.push_back(csv_row(row));
}

}  // namespace leasedesk
