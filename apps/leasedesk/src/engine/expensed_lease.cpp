/*
 * Turns the cash of an expensed lease into one journal entry per period and a note that describes
 * the expense. The cash arrives as sets of terms, one for the original lease and one for each
 * period with modifications, and the loop posts each set up to the period before the next begins.
 * A running total of the expense already posted links the sets, so a change affects only later
 * periods. The same loop collects the posted amounts as text, which the note quotes after all the
 * periods are done.
 */
#include "engine/expensed_lease.h"

#include "core/amount_text.h"
#include "engine/amortization_step.h"
#include "engine/cash_flow_list.h"
#include "engine/cash_flows.h"
#include "engine/checked.h"
#include "engine/expensed_modifications.h"
#include "engine/lease_periods.h"
#include "engine/lease_texts.h"
#include "engine/whole_cents.h"

#include <variant>

namespace leasedesk {

namespace {

constexpr const char* kLeaseExpense = "Lease expense";
constexpr const char* kAccrual = "Lease expense accrual";

JournalLine line(const char* account, const Decimal& debit, const Decimal& credit, const char* narration) {
  return JournalLine{account, debit, credit, narration};
}

}  // namespace

tolvar::Result<ExpensedLease> calculate_expensed_lease(const LeaseInput& input,
                                                       const ClassificationResult& classification,
                                                       std::uint32_t periods) {
  RETURN_IF_ERROR(check_whole_cents(input, false));
  ASSIGN_OR_RETURN(const std::vector<CashFlow> flows, lease_cash_flows(input, periods, false));
  ASSIGN_OR_RETURN(const CashFlowsByPeriod by_period, CashFlowsByPeriod::build(flows, periods));
  ASSIGN_OR_RETURN(const std::vector<ExpensedCashTerms> terms, expensed_cash_terms(input, by_period, periods));

  // The election counts only under the IFRS for SMEs framework; with another framework the input's
  // basis is ignored and the expense is straight-line.
  const bool as_incurred = input.framework == AccountingFramework::kIfrsSme &&
                           input.sme_operating_lease_expense_basis ==
                               SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  const char* title = as_incurred ? "As-incurred lease expense" : "Straight-line lease expense";
  const char* narration = as_incurred ? "Lease expense as incurred under IFRS for SMEs Section 20.15(b)"
                          : input.framework == AccountingFramework::kIfrsSme
                              ? "Straight-line lease expense (IFRS for SMEs Section 20.15)"
                              : "Straight-line lease expense (IFRS 16.5–8 exemption)";

  ExpensedLease expensed;
  // A modification can lengthen or shorten the lease, so the number of entries comes from the last
  // set of terms, not from the periods argument.
  const std::uint32_t last_period = static_cast<std::uint32_t>(terms.back().cash.size());
  expensed.journals.reserve(last_period);
  std::string posted;
  Decimal expensed_so_far;
  // Each set of terms holds from its first period until the next set begins: the
  // straight-line amounts spread what is still to be expensed (the cash of the whole
  // term under those terms, less the expense already posted) over the periods left.
  for (std::size_t t = 0; t < terms.size(); ++t) {
    const std::vector<Decimal>& cash_of = terms[t].cash;
    const std::uint32_t first = terms[t].first_period;
    const std::uint32_t until =
        t + 1 < terms.size() ? terms[t + 1].first_period - 1 : static_cast<std::uint32_t>(cash_of.size());
    // Happens when a modification falls in period 1: the original terms would then end at period
    // 0, and the modified ones replace them entirely.
    if (until < first) continue;
    Decimal total;
    for (const Decimal& cash : cash_of) {
      ASSIGN_OR_RETURN(total, total.add(cash));
    }
    // The total covers periods already posted too, so the earlier expense has to come off. Take
    // cash of 0, 100, 100, 100, expensed at 75, changed from period 3 to 120: the total is 340,
    // less 150 posted, which leaves 190 over two periods, or 95 each.
    ASSIGN_OR_RETURN(const Decimal remaining, total.sub(expensed_so_far));
    const std::uint32_t periods_left = static_cast<std::uint32_t>(cash_of.size()) - first + 1;
    ASSIGN_OR_RETURN(const std::vector<Decimal> straight_line, straight_line_amounts(remaining, periods_left));

    for (std::uint32_t k = first; k <= until; ++k) {
      const Decimal cash = cash_of[k - 1];
      const Decimal expense = as_incurred ? cash : straight_line[k - first];
      // Needed by the next set of terms. Without it the straight-line amounts after a modification
      // would expense the earlier periods a second time.
      ASSIGN_OR_RETURN(expensed_so_far, expensed_so_far.add(expense));
      ASSIGN_OR_RETURN(const Decimal difference, expense.sub(cash));
      // Positive when expense runs ahead of cash, negative when the accrual is used up. In the
      // example above the accruals are 75, -25, -25 and -25, which clear to zero by the last
      // period. On the as-incurred basis expense equals cash, so no accrual line is posted.
      const Decimal accrual = difference.round_cents();

      // An amount below zero (a settlement received, an expense reversed) is posted as
      // its magnitude on the other side.
      JournalEntry entry;
      entry.title = title;
      entry.period_label = "Period " + std::to_string(k);
      if (expense.is_negative()) {
        entry.lines.push_back(line(kLeaseExpense, Decimal(), expense.negated(), narration));
      } else {
        entry.lines.push_back(line(kLeaseExpense, expense, Decimal(), narration));
      }
      // A negative accrual is a debit and goes before the bank line, a positive one is a credit
      // and goes after it, so in the usual case debits come first. Period 3 of the example debits
      // 95 and 25 against a bank credit of 120.
      if (accrual.is_negative()) {
        entry.lines.push_back(line(kAccrual, accrual.negated(), Decimal(),
                                   "Contractual cash payment exceeds straight-line lease expense"));
      }
      if (cash.is_negative()) {
        entry.lines.push_back(line("Bank / Creditors", cash.negated(), Decimal(), "Lease settlement received"));
      } else {
        entry.lines.push_back(line("Bank / Creditors", Decimal(), cash, "Lease payment"));
      }
      if (accrual > Decimal()) {
        entry.lines.push_back(line(kAccrual, Decimal(), accrual,
                                   "Straight-line lease expense exceeds contractual cash payment"));
      }
      // The periods run on from 1 without a gap across the sets of terms, so only period 1 goes
      // without a separator.
      if (k > 1) posted += ", ";
      posted += *entry.period_label + " " + format_amount(expense);
      expensed.journals.push_back(std::move(entry));
    }
  }

  ASSIGN_OR_RETURN(const std::string terms_sentence, payment_terms_sentence(input));
  const std::string opening = "The entity has elected to expense lease payments for contract " +
                              input.contract.lease_number + " with " + input.contract.provider + " under " +
                              classification.framework_label + ". Total contractual term is " +
                              std::to_string(classification.lease_term_months) + " months.";
  if (as_incurred) {
    expensed.note = opening +
                    " Under IFRS for SMEs Section 20.15(b), lease payments are recognised as an expense as incurred "
                    "because they are structured to increase in line with expected general inflation to compensate "
                    "the lessor for expected inflationary cost increases." +
                    terms_sentence + " Posted as-incurred expense amounts are: " + posted + ".";
  } else {
    expensed.note = opening + " Lease rentals are recognised on a straight-line basis and disclosed within operating "
                              "expenses." + terms_sentence;
    // Level payments without modifications need no list of amounts; a schedule of another kind or
    // a modification can make them differ from period to period.
    if (!std::holds_alternative<LevelSchedule>(input.financial.payment_schedule) || !input.modifications.empty()) {
      expensed.note += " Posted straight-line expense amounts, allocated using cumulative cent rounding, are: " +
                       posted + ".";
    }
  }
  if (!input.modifications.empty()) {
    expensed.note += " Modifications are applied prospectively from their period: " +
                     expensed_modifications_text(input) + ".";
  }
  return expensed;
}

}  // namespace leasedesk
