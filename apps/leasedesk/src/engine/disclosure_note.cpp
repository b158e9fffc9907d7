/*
 * Assembles the disclosure note as one paragraph from figures already calculated elsewhere.
 * Helpers each return one piece of text that starts with a space, or an empty string when their
 * subject does not apply, so the pieces can be joined without separators. Only the rate,
 * payment-terms and contingent-rent sentences can fail, and they are worked out before anything is
 * appended to the opening text. The amounts come from the disclosure detail and the maturity list;
 * the rows are read only for contingent rent and to see whether a period has ended by the
 * reporting date.
 */
#include "engine/disclosure_note.h"

#include "core/amount_text.h"
#include "core/calendar.h"
#include "core/rates.h"
#include "engine/checked.h"
#include "engine/disclosure.h"
#include "engine/float_text.h"
#include "engine/lease_periods.h"
#include "engine/lease_texts.h"
#include "engine/measurement.h"
#include "engine/schedule_at_date.h"

#include <algorithm>

namespace leasedesk {

namespace {

// The wording follows the recorded rate source, while the effective annual rate comes from the
// periodic rate actually applied. At 1% a month, compounding gives about 12.6825% a year, printed
// as 12.68%.
Result<std::string> rate_sentence(const NoteSource& source) {
  const FinancialTerms& terms = source.input->financial;
  ASSIGN_OR_RETURN(const Decimal effective,
                   effective_annual_rate_percent(source.periodic_rate, payments_per_year(terms.payment_interval)));
  const std::string tail = ". The equivalent effective annual rate is " + effective.to_fixed_cut(2) + "%.";
  const std::string entered = float_fixed(terms.borrowing_rate_percent, 2);
  // A missing source gets wording of its own, so that the note does not claim a basis nobody
  // recorded.
  if (!terms.rate_source) {
    return " The rate basis for this lease was not recorded (legacy lease); the discount rate applied uses the entered "
           "annual rate of " +
           entered + "%, divided by the number of payment periods per year" + tail;
  }
  // The calculated case leaves out the entered annual rate, because the rate applied was solved
  // from the cash price and not derived from that entry.
  switch (*terms.rate_source) {
    case RateSource::kImplicitCalculated:
      return " The discount rate applied is the rate implicit in the lease, calculated from the asset's cash price" + tail;
    case RateSource::kImplicitContract:
      return " The discount rate applied is the implicit rate stated in the contract (entered annual rate " + entered +
             "%, divided by the number of payment periods per year)" + tail;
    case RateSource::kIncrementalBorrowing:
      return " The discount rate applied is the incremental borrowing rate (entered annual rate " + entered +
             "%, divided by the number of payment periods per year)" + tail;
  }
  return std::string();
}

// Chooses among four cases from two facts: whether a useful life is recorded and whether ownership
// is expected to transfer. With a life of 60 months, a transfer gives depreciation over those 60
// months, and no transfer gives the shorter of 60 months and the lease term. With neither fact
// there is nothing to say and the string is empty.
std::string depreciation_sentence(const LeaseInput& input) {
  const bool transfers = ownership_expected_to_transfer(input);
  const std::optional<std::uint32_t>& life = input.contract.useful_life_months;
  if (life && transfers) {
    return " Ownership of the underlying asset is expected to transfer to the lessee, so the right-of-use asset is "
           "depreciated over the asset's useful life of " +
           std::to_string(*life) + " months (IFRS 16.32 / IFRS for SMEs 20.12).";
  }
  // Reached only without a transfer, since the case with both facts has already returned. Swapping
  // the two tests would give transferring leases the shorter-of wording.
  if (life) {
    return " The right-of-use asset is depreciated over the shorter of the asset's useful life (" +
           std::to_string(*life) + " months) and the lease term.";
  }
  if (transfers) {
    return " WARNING: ownership of the underlying asset is expected to transfer to the lessee, which requires "
           "depreciation over the asset's useful life (IFRS 16.32 / IFRS for SMEs 20.12), but no useful life has been "
           "recorded. Depreciation currently runs over the lease term — record the asset's useful life to correct the "
           "basis.";
  }
  return std::string();
}

// The return after the switch serves only a value outside the three enumerators.
const char* period_word(PaymentInterval interval) {
  switch (interval) {
    case PaymentInterval::kMonthly: return "month";
    case PaymentInterval::kQuarterly: return "quarter";
    case PaymentInterval::kAnnually: return "year";
  }
  return "month";
}

// A null pointer means that no separate allocation rate is in use. The sentence stresses that the
// Day-1 rate is unchanged because the note then quotes two different rates for one lease.
std::string allocation_sentence(const FinanceChargeAllocation* allocation) {
  if (!allocation) return std::string();
  std::string sentence =
      " The recorded Day-1 discount rate and source remain unchanged. Because the Section 20.9 lower-of cap binds, "
      "finance charges are allocated under Section 20.11 using a separately derived constant periodic finance-charge "
      "allocation rate of " +
      allocation->periodic_rate_percent.to_fixed_cut(10) + "% per " + period_word(allocation->payment_interval);
  // The annual rate is optional and is left out with its brackets when absent. It is rounded to
  // four places before being formatted, as the formatting alone would cut: 12.68256 becomes
  // 12.6826 and not 12.6825.
  if (allocation->annual_effective_rate_percent) {
    sentence += " (" + allocation->annual_effective_rate_percent->round_dp(4).to_fixed_cut(4) + "% effective annually)";
  }
  return sentence + ".";
}

// Needs both the IFRS for SMEs framework and at least one CPI or index modification. The amounts
// do not decide whether it appears: an indexed lease with no contingent rent yet still reports 0
// periods and a zero total.
Result<std::string> contingent_rent_sentence(const NoteSource& source) {
  const LeaseInput& input = *source.input;
  const bool indexed = std::any_of(input.modifications.begin(), input.modifications.end(), [](const auto& m) {
    return m.modification_type == LeaseModificationType::kCpiIndexEscalation;
  });
  if (input.framework != AccountingFramework::kIfrsSme || !indexed) return std::string();
  std::size_t periods = 0;
  Decimal total;
  // Goes through all the rows, including those before a take-on. The count skips rows with less
  // than a cent, while the total adds every row: rents of 50.00, 0.00 and 25.00 give 2 periods
  // totalling 75.00.
  for (const AmortizationRow& row : source.rows) {
    if (at_least_a_cent_in_size(row.contingent_rent)) ++periods;
    ASSIGN_OR_RETURN(total, total.add(row.contingent_rent));
  }
  return " CPI/index payment differences are excluded from the base lease liability and recognised as contingent rent "
         "expense as incurred under Section 20.11. Structured contingent rent is recorded for " +
         std::to_string(periods) + " period(s), totalling " + format_amount(total) + ".";
}

std::string reporting_date_sentence(const NoteSource& source) {
  const LeaseDisclosureDetail& detail = *source.detail;
  std::string sentence = " The first reporting date after commencement is " + detail.reporting_date +
                         ". At that date, total lease liability is " + format_amount(detail.liability_split.total) +
                         " (current " + format_amount(detail.liability_split.current) + "; non-current " +
                         format_amount(detail.liability_split.non_current) + ") and the right-of-use asset is " +
                         format_amount(detail.rou_movement.at_reporting_date) + ".";
  const auto start = parse_iso_date(source.input->contract.start_date);
  const auto reporting = parse_iso_date(detail.reporting_date);
  // If either date cannot be read, the figures are still reported and only the inception-balance
  // explanation is left out.
  if (!start || !reporting) return sentence;
  const std::uint32_t m = months_per_period(source.input->financial.payment_interval);
  // Uses the same row selection and elapsed-period test as the disclosure detail, so the
  // explanation appears exactly when the detail kept the opening asset and nil depreciation. The
  // two must be changed together.
  if (!periods_elapsed(disclosed_rows(source.rows, source.take_on_period), *start, *reporting, m).any) {
    sentence +=
        " Because this reporting date falls before period 1 is complete, the inception-balance convention applies: "
        "the lease liability and right-of-use asset are shown at their commencement amounts, with nil interest and "
        "depreciation for the reporting period.";
  }
  return sentence;
}

// Puts the separator before each entry but the first, so the list ends without one and the caller
// can add the full stop.
std::string maturity_list(std::span<const MaturityBucket> buckets) {
  std::string list;
  for (std::size_t i = 0; i < buckets.size(); ++i) {
    if (i > 0) list += "; ";
    list += buckets[i].label + ": " + format_amount(buckets[i].lease_liability);
  }
  return list;
}

}  // namespace

// The input, classification and detail pointers are read without a check and must be set; the
// allocation may be null. For imported balances the opening amounts are those at import.
Result<std::string> build_disclosure_note(const NoteSource& source) {
  const LeaseInput& input = *source.input;
  const ContractDetails& contract = input.contract;
  std::string note = "The entity recognises a right-of-use asset and lease liability for contract " +
                     contract.lease_number + " (lessor: " + contract.provider + ") under " +
                     source.classification->framework_label +
                     ". At commencement, the lease liability measured at the present value of lease payments was " +
                     format_amount(source.initial_liability) + " and the right-of-use asset was " +
                     format_amount(source.initial_rou) + ". The lease runs for " +
                     std::to_string(source.classification->lease_term_months) + " months from " +
                     contract.start_date + " to " + contract.contract_end_date + ".";
  // The three sentences that can fail are obtained first, so an error returns at once. Contingent
  // rent is appended later than it is computed, after depreciation and allocation, which fixes the
  // reading order of the note.
  ASSIGN_OR_RETURN(const std::string rate, rate_sentence(source));
  ASSIGN_OR_RETURN(const std::string terms, payment_terms_sentence(input));
  ASSIGN_OR_RETURN(const std::string contingent, contingent_rent_sentence(source));
  note += rate;
  note += terms;
  note += depreciation_sentence(input);
  note += allocation_sentence(source.allocation);
  note += contingent;
  note += reporting_date_sentence(source);
  note += " Undiscounted future lease payments mature as follows: " + maturity_list(source.maturity) + ".";
  return note;
}

}  // namespace leasedesk
