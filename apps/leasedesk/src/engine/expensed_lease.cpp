#include "engine/expensed_lease.h"

#include "core/amount_text.h"
#include "engine/amortization_step.h"
#include "engine/cash_flow_list.h"
#include "engine/cash_flows.h"
#include "engine/checked.h"
#include "engine/lease_periods.h"
#include "engine/lease_texts.h"
#include "engine/whole_cents.h"

#include <variant>

namespace leasedesk {

namespace {

constexpr const char* kLeaseExpense = "Lease expense";
constexpr const char* kAccrual = "Lease expense accrual";

// The total that the straight-line basis spreads: the sum of the cash flows, which are
// the payments the cash column pays (an escalating or indexed payment rounded to cents
// in each year), so that over the term the expense equals the cash and the accrual
// closes at nil.
tolvar::Result<Decimal> total_cash_flows(std::span<const CashFlow> flows) {
  Decimal total;
  for (const CashFlow& flow : flows) {
    ASSIGN_OR_RETURN(total, total.add(flow.amount));
  }
  return total;
}

JournalLine line(const char* account, const Decimal& debit, const Decimal& credit, const char* narration) {
  return JournalLine{account, debit, credit, narration};
}

}  // namespace

tolvar::Result<ExpensedLease> calculate_expensed_lease(const LeaseInput& input,
                                                       const ClassificationResult& classification,
                                                       std::uint32_t periods) {
  RETURN_IF_ERROR(check_whole_cents(input, false));
  ASSIGN_OR_RETURN(const std::vector<CashFlow> flows, lease_cash_flows(input, periods, false));
  ASSIGN_OR_RETURN(const Decimal total, total_cash_flows(flows));
  ASSIGN_OR_RETURN(const CashFlowsByPeriod by_period, CashFlowsByPeriod::build(flows, periods));
  ASSIGN_OR_RETURN(const std::vector<Decimal> straight_line, straight_line_amounts(total, periods));

  const bool as_incurred = input.framework == AccountingFramework::kIfrsSme &&
                           input.sme_operating_lease_expense_basis ==
                               SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
  const char* title = as_incurred ? "As-incurred lease expense" : "Straight-line lease expense";
  const char* narration = as_incurred ? "Lease expense as incurred under IFRS for SMEs Section 20.15(b)"
                          : input.framework == AccountingFramework::kIfrsSme
                              ? "Straight-line lease expense (IFRS for SMEs Section 20.15)"
                              : "Straight-line lease expense (IFRS 16.5–8 exemption)";
  const bool in_advance = pays_in_advance(input.financial);

  ExpensedLease expensed;
  expensed.journals.reserve(periods);
  std::string posted;
  for (std::uint32_t k = 1; k <= periods; ++k) {
    Decimal cash = in_advance ? by_period.at(k - 1) : by_period.at(k);
    if (in_advance && k == periods) {
      ASSIGN_OR_RETURN(cash, cash.add(by_period.at(periods)));
    }
    cash = cash.round_cents();
    const Decimal expense = as_incurred ? cash : straight_line[k - 1];
    ASSIGN_OR_RETURN(const Decimal difference, expense.sub(cash));
    const Decimal accrual = difference.round_cents();

    JournalEntry entry;
    entry.title = title;
    entry.period_label = "Period " + std::to_string(k);
    entry.lines.push_back(line(kLeaseExpense, expense, Decimal(), narration));
    if (accrual.is_negative()) {
      entry.lines.push_back(line(kAccrual, accrual.negated(), Decimal(),
                                 "Contractual cash payment exceeds straight-line lease expense"));
    }
    entry.lines.push_back(line("Bank / Creditors", Decimal(), cash, "Lease payment"));
    if (accrual > Decimal()) {
      entry.lines.push_back(line(kAccrual, Decimal(), accrual,
                                 "Straight-line lease expense exceeds contractual cash payment"));
    }
    if (k > 1) posted += ", ";
    posted += *entry.period_label + " " + format_amount(expense);
    expensed.journals.push_back(std::move(entry));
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
    if (!std::holds_alternative<LevelSchedule>(input.financial.payment_schedule)) {
      expensed.note += " Posted straight-line expense amounts, allocated using cumulative cent rounding, are: " +
                       posted + ".";
    }
  }
  return expensed;
}

}  // namespace leasedesk
