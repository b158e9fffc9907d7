/*
 * Turns a modification payload into the record kept with a lease. The fields are copied, checked
 * and clamped, then tested against the rules of the modification's type, and only then is the
 * effective date turned into a period number. That number starts the renumbering of any stepped
 * payments, and a description is composed last, from the final figures. The first broken rule ends
 * the work with its sentence, and neither the payload nor the lease is altered.
 */
#include "commands/modification_rules.h"

#include "commands/lease_input_normalize.h"
#include "core/calendar.h"
#include "engine/lease_periods.h"
#include "engine/validation.h"
#include "records/enums.h"
#include "records/text.h"

#include <algorithm>
#include <cstdio>

namespace leasedesk {

namespace {

// An em dash in UTF-8 bytes with a space on each side, placed between the date and the figures.
constexpr const char* kEmDash = " \xE2\x80\x94 ";

// Rounds as printf does, so 6.256 with two places gives 6.26. Text beyond 63 characters would be
// cut; percentages between 0 and 100 stay far below that.
std::string fixed(double value, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

// Cuts instead of rounding: 1250.559 is shown as 1250.55.
std::string amount_text(const Decimal& amount) { return amount.to_fixed_cut(2); }

using Type = LeaseModificationType;

}  // namespace

// Entries with the same period keep the order they came in, which decides their place once they
// are renumbered.
std::vector<CustomPaymentEntry> sort_remaining_payments(std::vector<CustomPaymentEntry> entries) {
  std::stable_sort(entries.begin(), entries.end(),
                   [](const CustomPaymentEntry& a, const CustomPaymentEntry& b) { return a.period < b.period; });
  return entries;
}

// A partial termination of 12.5 percent at a rate of 6.5 reads as the label, the date, then "12.5%
// scope derecognised", the payment and "rate 6.50% p.a.". Missing optional values are written as
// an empty text or as zero, so the function can be called on an incomplete modification.
std::string default_modification_description(const LeaseModification& m) {
  std::string text = std::string(modification_type_label(m.modification_type)) + " effective " +
                     m.effective_date.value_or("");
  const std::string payment = amount_text(m.new_payment_amount);
  const std::string rate = fixed(m.new_borrowing_rate_percent.value_or(0.0), 2);
  switch (m.modification_type) {
    case Type::kFloatingRateChange:
      return text + kEmDash + "payment " + payment + ", rate " + rate + "% p.a.";
    case Type::kCpiIndexEscalation:
      return text + kEmDash + "payment " + payment + " (Day 1 rate retained)";
    case Type::kStructuralModification:
      return text + kEmDash + "payment " + payment + ", rate " + rate + "% p.a., new end " +
             m.new_contract_end_date.value_or("");
    case Type::kPartialTermination:
      return text + kEmDash + fixed(m.scope_decrease_percent.value_or(0.0), 1) + "% scope derecognised, payment " +
             payment + ", rate " + rate + "% p.a.";
    case Type::kScopeIncrease:
      return text + kEmDash + fixed(m.scope_increase_percent.value_or(0.0), 1) + "% additional scope, payment " +
             payment + ", rate " + rate + "% p.a.";
    case Type::kEarlyTermination:
      // A zero settlement is described like a missing one, with the label and date alone.
      if (!m.settlement_amount || m.settlement_amount->is_zero()) return text;
      // The sign gives the direction: -500 is described as a receivable of 500, and a positive
      // amount as a payable.
      if (m.settlement_amount->is_negative()) {
        return text + kEmDash + "settlement receivable " + amount_text(m.settlement_amount->abs());
      }
      return text + kEmDash + "settlement payable " + amount_text(*m.settlement_amount);
  }
  // Reached only by a value outside the listed types, since each case returns.
  return text;
}

tolvar::Result<LeaseModification> complete_modification(const LeaseModificationPayload& payload,
                                                        const LeaseInput& lease) {
  LeaseModification m;
  m.modification_type = payload.modification_type;
  m.effective_date = payload.effective_date;
  m.new_payment_amount = payload.new_payment_amount;
  m.new_borrowing_rate_percent = payload.new_borrowing_rate_percent;
  m.new_contract_end_date = payload.new_contract_end_date;
  m.scope_decrease_percent = payload.scope_decrease_percent;
  m.scope_increase_percent = payload.scope_increase_percent;
  m.settlement_amount = payload.settlement_amount;
  m.remaining_payments = payload.remaining_payments;
  m.description = payload.description;

  // Runs on the values as sent, because clamping afterwards could hide one that is not finite.
  if (auto percents = check_modification_percents(m); !percents) return tolvar::fail(percents.error());

  m.new_payment_amount = clamp_amount(m.new_payment_amount);
  if (m.new_borrowing_rate_percent) m.new_borrowing_rate_percent = std::clamp(*m.new_borrowing_rate_percent, 0.0, 100.0);
  if (m.settlement_amount) {
    // A settlement may be negative, so it is limited on both sides of zero; clamp_amount would
    // turn a receivable into 0.
    if (*m.settlement_amount > amount_ceiling()) m.settlement_amount = amount_ceiling();
    else if (*m.settlement_amount < amount_ceiling().negated()) m.settlement_amount = amount_ceiling().negated();
  }
  // Applies to the user's text only; a composed description is added later and is not cut here.
  m.description = std::string(truncate_chars(m.description, 300));

  const Type type = m.modification_type;
  // Comes after the clamp, so a payment of -50 has become 0 by now and is refused here.
  if (type != Type::kEarlyTermination && !(m.new_payment_amount > Decimal())) {
    return tolvar::fail("New payment amount must be greater than zero.");
  }
  // An empty list counts as no stepped payments and passes for any type.
  if (m.remaining_payments && !m.remaining_payments->empty() && type != Type::kStructuralModification) {
    return tolvar::fail("Stepped remaining payments are only supported on structural modifications / term extensions.");
  }
  // Both ends are excluded: 0 and 100 are refused, 0.5 and 99.5 pass.
  const auto within_open_percent = [](double p) { return p > 0.0 && p < 100.0; };
  switch (type) {
    case Type::kFloatingRateChange:
      if (!m.new_borrowing_rate_percent) return tolvar::fail("Floating rate change requires a new borrowing rate.");
      break;
    // Needs nothing beyond the positive payment checked above; a rate sent along is kept but not
    // required.
    case Type::kCpiIndexEscalation:
      break;
    case Type::kStructuralModification:
      if (!m.new_borrowing_rate_percent) return tolvar::fail("Structural modification requires a new borrowing rate.");
      if (!m.new_contract_end_date) return tolvar::fail("Structural modification requires a new contract end date.");
      break;
    case Type::kPartialTermination:
      if (!m.scope_decrease_percent) return tolvar::fail("Partial termination requires scope decrease percent.");
      if (!within_open_percent(*m.scope_decrease_percent)) {
        return tolvar::fail("Scope decrease percent must be greater than 0 and less than 100.");
      }
      if (!m.new_borrowing_rate_percent) return tolvar::fail("Partial termination requires a revised borrowing rate.");
      break;
    case Type::kScopeIncrease:
      if (!m.scope_increase_percent) return tolvar::fail("Scope increase requires scope increase percent.");
      if (!within_open_percent(*m.scope_increase_percent)) {
        return tolvar::fail("Scope increase percent must be greater than 0 and less than 100.");
      }
      if (!m.new_borrowing_rate_percent) return tolvar::fail("Scope increase requires a revised borrowing rate.");
      // An end date is refused rather than dropped, so the user learns that the term would not
      // change.
      if (m.new_contract_end_date) {
        return tolvar::fail(
            "Scope increase does not extend the lease term \xE2\x80\x94 omit the new contract end date. Use structural "
            "modification for term extensions.");
      }
      break;
    case Type::kEarlyTermination:
      // Whatever payment was sent is discarded; this type was exempted from the positive payment
      // check for that reason.
      m.new_payment_amount = Decimal();
      break;
  }

  auto start = parse_iso_date(lease.contract.start_date);
  if (!start) return tolvar::fail(start.error());
  auto effective = parse_iso_date(payload.effective_date);
  if (!effective) return tolvar::fail(effective.error());
  // The period is counted in the lease's payment intervals (1, 3 or 12 months); its
  // payment timing (advance or arrears) has no bearing on it.
  auto period = period_for_date(*start, *effective, lease.financial.payment_interval);
  if (!period) return tolvar::fail(period.error());
  // Set before the stepped payments are handled, as they are numbered from the same period.
  m.effective_from_period = *period;

  if (m.remaining_payments) {
    // Sorting must come first, because the loop then overwrites the periods the order depends on.
    m.remaining_payments = sort_remaining_payments(std::move(*m.remaining_payments));
    std::uint32_t next = *period;
    // Numbers run on without gaps or repeats. With an effective period of 5, entries sent as 7, 3,
    // 3 are sorted to 3, 3, 7 and become 5, 6, 7.
    for (CustomPaymentEntry& entry : *m.remaining_payments) entry.period = next++;
  }
  // Left until the end so the text quotes the clamped payment and rate. A description of white
  // space alone counts as none.
  if (is_blank(m.description)) m.description = default_modification_description(m);
  return m;
}

}  // namespace leasedesk
