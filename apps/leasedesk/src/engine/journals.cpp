/*
 * Builds the journal entries of a capitalised lease from its amortisation rows: one for initial
 * recognition, then up to five for each row. Within a row the order is derecognition,
 * remeasurement, payment, contingent rent and depreciation. Amounts go through one posting helper
 * that moves negatives to the other side, so callers can pass signed figures. The carrying amount
 * of the asset is passed from row to row, because a remeasurement may only reduce what is left of
 * the asset at that point.
 */
#include "engine/journals.h"

#include "engine/checked.h"

#include <algorithm>
#include <string>
#include <utility>

namespace leasedesk {

namespace {

constexpr const char* kRou = "Right-of-use asset";
constexpr const char* kLiability = "Lease liability";
constexpr const char* kBank = "Bank / Creditors";

enum class Side { kDebit, kCredit };

// Appends a line with `amount` on `side`; a negative amount goes on the other side.
void post(JournalEntry& entry, const char* account, const Decimal& amount, Side side, const std::string& narration) {
  // The two tests cancel out when the amount is negative: -50 asked for as a debit becomes a
  // credit of 50. Both columns therefore hold magnitudes.
  const bool debit = (side == Side::kDebit) != amount.is_negative();
  const Decimal magnitude = amount.abs();
  entry.lines.push_back(
      JournalLine{account, debit ? magnitude : Decimal(), debit ? Decimal() : magnitude, narration});
}

JournalEntry entry(std::string title, const std::optional<std::string>& period_label) {
  JournalEntry e;
  e.title = std::move(title);
  e.period_label = period_label;
  e.lines.reserve(4);
  return e;
}

const char* type_label(const std::optional<LeaseModificationType>& type) {
  if (!type) return "Lease remeasurement";
  switch (*type) {
    case LeaseModificationType::kFloatingRateChange: return "Floating rate change";
    case LeaseModificationType::kCpiIndexEscalation: return "CPI / index escalation";
    case LeaseModificationType::kStructuralModification: return "Structural modification / extension";
    case LeaseModificationType::kPartialTermination: return "Partial termination / decrease in scope";
    case LeaseModificationType::kScopeIncrease: return "Scope increase (not separate lease)";
    case LeaseModificationType::kEarlyTermination: return "Early termination";
  }
  return "Lease remeasurement";
}

JournalEntry initial_recognition(const JournalSource& source) {
  const LeaseInput& input = *source.input;
  JournalEntry e = entry("Initial recognition", std::string("Commencement"));
  post(e, kRou, source.initial_rou, Side::kDebit, "Initial recognition per IFRS 16.24");
  post(e, kLiability, source.initial_liability, Side::kCredit,
       "Present value of unpaid lease payments at commencement (IFRS 16.26)");
  if (source.take_on_period) {
    // Imported balances need not agree; their difference is the effect of the periods
    // before the import, already in opening equity.
    const auto difference = source.initial_rou.sub(source.initial_liability);
    // The difference makes the entry balance. With an asset of 900 and a liability of 1000 it is
    // -100, which asked for as a credit ends up as a debit of 100, so both sides come to 1000.
    if (difference.ok() && !difference->is_zero()) {
      post(e, kTakeOnDifferenceAccount, *difference, Side::kCredit,
           "Difference between the imported right-of-use asset and lease liability at take-on");
    }
    // Imported balances end the entry here: the commencement payments and costs below belong to a
    // time before the take-on and are not posted again.
    return e;
  }
  // From here on each component gets its own line, and one below a cent gets none. The incentive
  // is the only one on the debit side, as it is cash received.
  if (at_least_a_cent(source.payment_at_commencement)) {
    post(e, kBank, source.payment_at_commencement.round_cents(), Side::kCredit,
         "Lease payment made at commencement (IFRS 16.24(b))");
  }
  if (at_least_a_cent(input.prepayments_at_commencement)) {
    post(e, kBank, input.prepayments_at_commencement.round_cents(), Side::kCredit,
         "Prepayments at commencement (IFRS 16.24(a))");
  }
  if (at_least_a_cent(input.initial_direct_costs)) {
    post(e, kBank, input.initial_direct_costs.round_cents(), Side::kCredit, "Initial direct costs (IFRS 16.24(c))");
  }
  if (at_least_a_cent(input.lease_incentive_received)) {
    post(e, kBank, input.lease_incentive_received.round_cents(), Side::kDebit,
         "Lease incentive received (IFRS 16.24(b))");
  }
  if (at_least_a_cent(input.restoration_cost_estimate)) {
    post(e, "Restoration provision", input.restoration_cost_estimate.round_cents(), Side::kCredit,
         "Restoration cost estimate (IFRS 16.24(d))");
  }
  return e;
}

// All three figures must be present, because early_termination and decrease_in_scope read them
// without checking again. A row with only some of them gets no derecognition entry.
bool derecognises(const AmortizationRow& row) {
  return row.scope_derecognition_liability && row.scope_derecognition_rou && row.modification_gain_loss;
}

std::string note_or(const AmortizationRow& row, const std::string& fallback) {
  return row.modification_note ? *row.modification_note : fallback;
}

// Call only for a row that passes derecognises. As an example, a liability of 1000 is debited
// against an asset of 900, a settlement payable of 60 and a gain of 40, which together make 1000.
JournalEntry early_termination(const AmortizationRow& row) {
  const std::string note = note_or(row, "Early termination");
  JournalEntry e = entry("Early termination", row.period_label);
  post(e, kLiability, *row.scope_derecognition_liability, Side::kDebit, note);
  post(e, kRou, *row.scope_derecognition_rou, Side::kCredit, note);
  const Decimal settlement = row.termination_settlement.value_or(Decimal());
  if (at_least_a_cent_in_size(settlement)) {
    // The sign decides the account as well as the side: an amount owed is a payable, an amount due
    // to the lessee a receivable.
    if (settlement > Decimal()) {
      post(e, "Settlement payable", settlement.round_cents(), Side::kCredit, "Termination settlement payable");
    } else {
      post(e, "Settlement receivable", settlement.abs().round_cents(), Side::kDebit, "Termination settlement receivable");
    }
  }
  const Decimal& gain = *row.modification_gain_loss;
  if (at_least_a_cent_in_size(gain)) {
    if (gain > Decimal()) {
      post(e, "Gain on lease termination", gain.round_cents(), Side::kCredit, "Gain on early termination");
    } else {
      post(e, "Loss on lease termination", gain.abs().round_cents(), Side::kDebit, "Loss on early termination");
    }
  }
  return e;
}

// Works like early_termination but has no settlement line, so the gain or loss alone takes up the
// difference between liability and asset. The row must have passed derecognises.
JournalEntry decrease_in_scope(const AmortizationRow& row) {
  const std::string note = note_or(row, "Partial termination / decrease in scope");
  JournalEntry e = entry("Partial termination — decrease in scope", row.period_label);
  post(e, kLiability, *row.scope_derecognition_liability, Side::kDebit, note);
  post(e, kRou, *row.scope_derecognition_rou, Side::kCredit, note);
  const Decimal& gain = *row.modification_gain_loss;
  if (at_least_a_cent_in_size(gain)) {
    if (gain > Decimal()) {
      post(e, "Gain on lease modification", gain.round_cents(), Side::kCredit,
           "Gain on decrease in scope (IFRS 16.46)");
    } else {
      post(e, "Loss on lease modification", gain.abs().round_cents(), Side::kDebit,
           "Loss on decrease in scope (IFRS 16.46)");
    }
  }
  return e;
}

// `asset_left` is the right-of-use asset the remeasurement can reduce: the carrying
// amount before the row, less what a decrease in scope of the same row derecognised.
JournalEntry remeasurement(const AmortizationRow& row, const Decimal& asset_left) {
  const std::string title = remeasurement_title(row.modification_type);
  const std::string note = note_or(row, title);
  JournalEntry e = entry(title, row.period_label);
  const Decimal& adjustment = *row.remeasurement_adjustment;
  const Decimal magnitude = adjustment.abs().round_cents();
  if (adjustment.is_negative()) {
    post(e, kLiability, magnitude, Side::kDebit, note);
    // The asset goes no lower than zero; the rest of the reduction is a gain (IFRS 16.39).
    const Decimal to_asset = std::max(Decimal(), std::min(magnitude, asset_left));
    post(e, kRou, to_asset, Side::kCredit, note);
    const auto excess = magnitude.sub(to_asset);
    if (excess.ok() && !excess->is_zero()) {
      post(e, "Gain on lease modification", *excess, Side::kCredit,
           "Remeasurement in excess of the right-of-use asset (IFRS 16.39)");
    }
  } else {
    post(e, kRou, magnitude, Side::kDebit, note);
    post(e, kLiability, magnitude, Side::kCredit, note);
  }
  return e;
}

// A payment of zero does not rule out an entry: a rent-free row with a balance or interest still
// has to be posted. Only a row in which all five figures are zero is passed over.
bool has_payment(const AmortizationRow& row) {
  return !row.payment.is_zero() || !row.interest_expense.is_zero() || !row.capital_repayment.is_zero() ||
         !row.opening_balance.is_zero() || !row.closing_balance.is_zero();
}

JournalEntry lease_payment(const AmortizationRow& row) {
  JournalEntry e = entry("Lease payment", row.period_label);
  // The repayment can be negative when interest exceeds the payment. With no payment and interest
  // of 8, a repayment of -8 is posted as a credit that raises the liability, matched by the
  // interest debit.
  post(e, kLiability, row.capital_repayment, Side::kDebit, "Principal settlement");
  post(e, "Interest expense", row.interest_expense, Side::kDebit, "Accrued lease interest");
  post(e, kBank, row.payment, Side::kCredit, "Cash rental payment");
  return e;
}

JournalEntry contingent_rent(const AmortizationRow& row) {
  JournalEntry e = entry("Contingent rent — CPI / index escalation", row.period_label);
  // The sign of the rent decides the sides of both lines: a positive rent is an
  // expense paid, a negative one an expense reversed and cash received.
  const Decimal rent = row.contingent_rent.round_cents();
  post(e, "Contingent rent expense", rent, Side::kDebit, "Section 20.11 contingent rent expensed as incurred");
  post(e, kBank, rent, Side::kCredit, "CPI / index contingent cash adjustment");
  return e;
}

// Credits a separate accumulated account and leaves the asset account alone, unlike the
// derecognition and remeasurement entries, which credit the asset directly.
JournalEntry depreciation(const AmortizationRow& row) {
  JournalEntry e = entry("ROU depreciation", row.period_label);
  post(e, "Depreciation expense", row.rou_depreciation, Side::kDebit, "Straight-line depreciation of ROU asset");
  post(e, "Accumulated depreciation — ROU", row.rou_depreciation, Side::kCredit, "Accumulated depreciation");
  return e;
}

}  // namespace

// Serves both as the title of the entry and as its narration when the row has no note. An absent
// type reads as a plain lease remeasurement.
std::string remeasurement_title(const std::optional<LeaseModificationType>& type) {
  return std::string("Remeasurement — ") + type_label(type);
}

// Expects the rows in period order, since each row's closing asset is the starting point for the
// next.
std::vector<JournalEntry> build_journals(const JournalSource& source) {
  std::vector<JournalEntry> journals;
  journals.reserve(1 + source.rows.size() * 2);
  journals.push_back(initial_recognition(source));
  Decimal carrying = source.initial_rou;
  for (const AmortizationRow& row : source.rows) {
    // Skipped rows also leave carrying untouched, so the first row from the take-on period starts
    // from the imported asset in initial_rou.
    if (source.take_on_period && row.period < *source.take_on_period) continue;
    Decimal asset_left = carrying;
    if (derecognises(row)) {
      // An absent modification type compares as unequal, so such a row is posted as a decrease in
      // scope.
      const bool terminated = row.modification_type == LeaseModificationType::kEarlyTermination;
      journals.push_back(terminated ? early_termination(row) : decrease_in_scope(row));
      // A row can both derecognise part of the asset and remeasure the rest. With 1000 carried and
      // 400 derecognised, the remeasurement may take at most 600 from the asset. If the
      // subtraction fails, nothing counts as left and a reduction goes entirely to the gain.
      const auto left = carrying.sub(*row.scope_derecognition_rou);
      asset_left = left.ok() ? *left : Decimal();
    }
    if (row.remeasurement_adjustment && at_least_a_cent_in_size(*row.remeasurement_adjustment)) {
      journals.push_back(remeasurement(row, asset_left));
    }
    if (has_payment(row)) journals.push_back(lease_payment(row));
    if (at_least_a_cent_in_size(row.contingent_rent)) journals.push_back(contingent_rent(row));
    // Posted for every row that is not skipped, even when its depreciation is zero.
    journals.push_back(depreciation(row));
    // Has to come last: the entries above need the amount from before this row.
    carrying = row.rou_carrying_amount;
  }
  return journals;
}

}  // namespace leasedesk
