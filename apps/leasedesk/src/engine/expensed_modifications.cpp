/*
 * Works out the cash an expensed lease pays in each period, first as agreed and then again after
 * each period that has modifications. Payments are held by schedule row, which modifications
 * rewrite from their own row onwards; each snapshot is then converted from rows to periods.
 * Modifications are applied one after another to the same rows, so a later one builds on the
 * result of the earlier ones. The result starts with the lease's own terms from period 1, and the
 * caller relies on that order to know where each set ends.
 */
#include "engine/expensed_modifications.h"

#include "engine/cash_flows.h"
#include "engine/checked.h"
#include "engine/lease_periods.h"
#include "engine/modification_events.h"
#include "engine/modification_periods.h"
#include "engine/modification_remeasurement.h"
#include "engine/modification_structural.h"

#include <map>

namespace leasedesk {

namespace {

// The payments by schedule row (0 .. last), as the capitalised schedule numbers them:
// in arrears row q pays at the end of period q, in advance at the start of period
// q + 1, so the payment due at the start of a modification's period was already made
// by the row before at the old amount.
struct RowPayments {
  // Holds last + 1 entries. Whoever changes last has to resize the rows as well, because
  // cash_by_period reads up to rows[last].
  std::vector<Decimal> rows;
  std::uint32_t last = 0;
};

// In advance period k is paid by row k - 1, and the final period also takes the last row, which
// would otherwise be lost. Rows 100, 100, 100, 50 with last = 3 give cash of 100, 100, 150. In
// arrears period k is simply row k, and row 0 is not read.
tolvar::Result<std::vector<Decimal>> cash_by_period(const RowPayments& payments, bool in_advance) {
  std::vector<Decimal> cash;
  cash.reserve(payments.last);
  for (std::uint32_t k = 1; k <= payments.last; ++k) {
    Decimal amount = in_advance ? payments.rows[k - 1] : payments.rows[k];
    if (in_advance && k == payments.last) {
      ASSIGN_OR_RETURN(amount, amount.add(payments.rows[k]));
    }
    cash.push_back(amount.round_cents());
  }
  return cash;
}

// Rows p .. last pay `level` (none in a rent-free row; in advance the last row only
// the terminal amount), or the stepped payment of the row, plus the terminal amount in
// the last row.
tolvar::Status pay_from(RowPayments& payments, const LeaseInput& input, std::uint32_t p, const Decimal& level,
                        const std::map<std::uint32_t, Decimal>* stepped, const Decimal& terminal) {
  const bool in_advance = pays_in_advance(input.financial);
  // Cuts the rows of a shortened lease and adds zero rows to an extended one. The caller has
  // checked p against the old last row, so the loop below overwrites every added row as well as
  // the old last row with its terminal amount.
  payments.rows.resize(payments.last + 1);
  for (std::uint32_t q = p; q <= payments.last; ++q) {
    const bool last = q == payments.last;
    Decimal amount;
    // Stepped payments replace the level amount altogether: a row without a step pays nothing, and
    // rent-free periods are not consulted.
    if (stepped) {
      const auto it = stepped->find(q);
      if (it != stepped->end()) amount = it->second;
    } else if (!is_deferred_period(input.financial, q) && !(last && in_advance)) {
      amount = level;
    }
    if (last) {
      ASSIGN_OR_RETURN(amount, amount.add(terminal));
    }
    payments.rows[q] = amount;
  }
  return {};
}

// Rewrites the rows for one modification in period p. The refusals come first, so a modification
// of a refused type changes nothing. An early termination cuts the rows itself; the other accepted
// types go through pay_from.
tolvar::Status apply(RowPayments& payments, const LeaseInput& input, const LeaseModification& modification,
                     std::uint32_t p, bool& terminal_due) {
  const LeaseModificationType type = modification.modification_type;
  switch (type) {
    case LeaseModificationType::kFloatingRateChange: return tolvar::fail(kExpensedFloatingRateChange);
    case LeaseModificationType::kPartialTermination: return tolvar::fail(kExpensedPartialTermination);
    case LeaseModificationType::kScopeIncrease: return tolvar::fail(kExpensedScopeIncrease);
    default: break;
  }
  if (modification.remaining_payments && !modification.remaining_payments->empty() &&
      type != LeaseModificationType::kStructuralModification) {
    return tolvar::fail(kSteppedPaymentsOnlyStructural);
  }
  // An early termination is exempt because it pays a settlement instead of a new amount.
  if (type != LeaseModificationType::kEarlyTermination && modification.new_payment_amount <= Decimal()) {
    return tolvar::fail(kNewPaymentNotPositive);
  }
  ASSIGN_OR_RETURN(const Decimal lease_terminal, terminal_amount(input, false));
  // pay_from overwrites the last row, so the terminal amount has to be handed over again each time
  // or it would drop out of the cash.
  const Decimal terminal = terminal_due ? lease_terminal : Decimal();
  if (type == LeaseModificationType::kEarlyTermination) {
    // The settlement stands in for every payment still due, the terminal amount too.
    payments.last = p;
    payments.rows.resize(p + 1);
    // In arrears the settlement is all the cash of period p. In advance the payment at the start
    // of p sits in row p - 1 and stays: with payments of 100 and a settlement of 500, period p
    // pays 600.
    payments.rows[p] = modification.settlement_amount.value_or(Decimal());
    terminal_due = false;
    return {};
  }
  if (type == LeaseModificationType::kCpiIndexEscalation) {
    return pay_from(payments, input, p, modification.new_payment_amount, nullptr, terminal);
  }
  // The new last row has to be known before the payments are laid out, since the stepped payments
  // and the row that takes the terminal amount both depend on it.
  ASSIGN_OR_RETURN(payments.last, structural_last_period(input, modification, p));
  if (modification.remaining_payments && !modification.remaining_payments->empty()) {
    ASSIGN_OR_RETURN(const auto by_period, stepped_remaining_payments(*modification.remaining_payments, p,
                                                                      payments.last, modification.new_payment_amount));
    const auto by_row = stepped_row_payments(by_period, pays_in_advance(input.financial));
    return pay_from(payments, input, p, modification.new_payment_amount, &by_row, terminal);
  }
  return pay_from(payments, input, p, modification.new_payment_amount, nullptr, terminal);
}

std::string label_of(LeaseModificationType type) {
  switch (type) {
    case LeaseModificationType::kCpiIndexEscalation: return "CPI / index escalation";
    case LeaseModificationType::kStructuralModification: return "Structural modification / extension";
    case LeaseModificationType::kEarlyTermination: return "Early termination";
    case LeaseModificationType::kFloatingRateChange: return "Floating rate change";
    case LeaseModificationType::kPartialTermination: return "Partial termination";
    case LeaseModificationType::kScopeIncrease: return "Scope increase";
  }
  return "Modification";
}

}  // namespace

tolvar::Result<std::vector<ExpensedCashTerms>> expensed_cash_terms(const LeaseInput& input,
                                                                   const CashFlowsByPeriod& flows,
                                                                   std::uint32_t periods) {
  const bool in_advance = pays_in_advance(input.financial);
  RowPayments payments;
  payments.last = periods;
  payments.rows.reserve(periods + 1);
  for (std::uint32_t q = 0; q <= periods; ++q) payments.rows.push_back(flows.at(q));
  std::vector<ExpensedCashTerms> terms;
  ASSIGN_OR_RETURN(std::vector<Decimal> own, cash_by_period(payments, in_advance));
  // This set is added even when a modification falls in period 1; the caller then skips it, as the
  // next set starts in the same period.
  terms.push_back(ExpensedCashTerms{1, std::move(own)});
  if (input.modifications.empty()) return terms;

  ASSIGN_OR_RETURN(const std::vector<ResolvedModification> resolved, resolve_modifications(input));
  bool terminal_due = true;
  std::uint32_t terminated_in = 0;
  for (std::size_t i = 0; i < resolved.size(); ++i) {
    const std::uint32_t p = resolved[i].period;
    const LeaseModification& modification = input.modifications[resolved[i].index];
    // Catches a second modification in the period of the termination. One in a later period fails
    // the next check instead, because the termination has cut the last row to its own period.
    if (terminated_in != 0 && p == terminated_in) {
      return tolvar::fail(modification_after_termination_sentence(modification, p));
    }
    if (p == 0 || p > payments.last) {
      return tolvar::fail(modification_beyond_schedule_sentence(modification, p, payments.last));
    }
    RETURN_IF_ERROR(apply(payments, input, modification, p, terminal_due));
    if (modification.modification_type == LeaseModificationType::kEarlyTermination) terminated_in = p;
    // Several modifications in one period give a single set of terms, taken after the last of
    // them. Modifications in periods 7, 7 and 13 lead to sets that start at 1, 7 and 13.
    const bool period_done = i + 1 == resolved.size() || resolved[i + 1].period != p;
    if (period_done) {
      ASSIGN_OR_RETURN(std::vector<Decimal> cash, cash_by_period(payments, in_advance));
      terms.push_back(ExpensedCashTerms{p, std::move(cash)});
    }
  }
  return terms;
}

std::string expensed_modifications_text(const LeaseInput& input) {
  auto resolved = resolve_modifications(input);
  // calculate_expensed_lease has already resolved the same modifications through
  // expensed_cash_terms and reported any error there, so an empty text is enough here.
  if (!resolved.ok()) return {};
  std::string text;
  for (const ResolvedModification& r : *resolved) {
    const LeaseModification& m = input.modifications[r.index];
    if (!text.empty()) text += "; ";
    text += "Period " + std::to_string(r.period) + " ";
    // A description takes the place of the label and the amounts together, so the user's own
    // wording is shown without figures added to it.
    if (!m.description.empty()) {
      text += m.description;
      continue;
    }
    text += label_of(m.modification_type);
    if (m.modification_type == LeaseModificationType::kEarlyTermination) {
      const Decimal settlement = m.settlement_amount.value_or(Decimal());
      // The sign picks the wording and the amount is shown without it: -250 reads as a settlement
      // receivable of 250.00. A settlement of zero adds nothing.
      if (settlement.is_negative()) {
        text += " — settlement receivable " + settlement.negated().to_fixed_cut(2);
      } else if (!settlement.is_zero()) {
        text += " — settlement payable " + settlement.to_fixed_cut(2);
      }
    } else {
      text += " — payment " + m.new_payment_amount.to_fixed_cut(2);
      if (m.modification_type == LeaseModificationType::kStructuralModification && m.new_contract_end_date) {
        text += " to " + *m.new_contract_end_date;
      }
    }
  }
  return text;
}

}  // namespace leasedesk
