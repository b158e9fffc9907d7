/*
 * Splits a payment between interest and capital and rolls the liability balance forward.
 * amortization_step works on balances rounded to cents; exact_amortization_step starts from its
 * row, computes an unrounded balance alongside and replaces the row's figures when the two drift
 * apart. straight_line_amounts is independent of both and rounds running totals instead of single
 * shares.
 */
#include "engine/amortization_step.h"

#include "engine/checked.h"

#include <algorithm>

namespace leasedesk {

tolvar::Result<AmortizationStep> amortization_step(const Decimal& opening, const Decimal& payment,
                                                   const Decimal& periodic_rate, bool final_period, bool floor) {
  AmortizationStep step;
  if (final_period) {
    step.capital = opening.round_cents();
    // Interest is the residual here and the rate is not used: opening 990.10 and payment 1000.00
    // give interest 9.90.
    ASSIGN_OR_RETURN(const Decimal interest, payment.sub(step.capital));
    step.interest = interest.round_cents();
    step.closing = Decimal();
    return step;
  }
  ASSIGN_OR_RETURN(const Decimal interest, opening.mul(periodic_rate));
  step.interest = interest.round_cents();
  ASSIGN_OR_RETURN(const Decimal capital, payment.sub(step.interest));
  step.capital = capital.round_cents();
  ASSIGN_OR_RETURN(const Decimal closing, opening.sub(step.capital));
  step.closing = closing.round_cents();
  // Opening 100.00, payment 150.00 and rate 0.01 first give closing -49.00; the floor then sets
  // closing 0.01, capital 99.99 and interest 50.01, so the two parts still add up to the payment.
  if (floor && opening > Decimal() && step.closing <= Decimal()) {
    step.closing = std::min(opening, kCent);
    ASSIGN_OR_RETURN(const Decimal floored_capital, opening.sub(step.closing));
    step.capital = floored_capital.round_cents();
    ASSIGN_OR_RETURN(const Decimal floored_interest, payment.sub(step.capital));
    step.interest = floored_interest.round_cents();
  }
  if (step.closing.is_negative()) step.closing = Decimal().round_cents();
  return step;
}

tolvar::Result<ExactAmortizationStep> exact_amortization_step(const Decimal& opening, const Decimal& exact_opening,
                                                              const Decimal& payment, const Decimal& periodic_rate,
                                                              bool final_period, bool floor) {
  ExactAmortizationStep exact;
  ASSIGN_OR_RETURN(exact.step, amortization_step(opening, payment, periodic_rate, final_period, floor));
  ASSIGN_OR_RETURN(const Decimal exact_interest, exact_opening.mul(periodic_rate));
  ASSIGN_OR_RETURN(const Decimal grown, exact_opening.add(exact_interest));
  ASSIGN_OR_RETURN(exact.exact_closing, grown.sub(payment));
  if (final_period) return exact;
  const Decimal target = exact.exact_closing.round_cents();
  ASSIGN_OR_RETURN(const Decimal drift, exact.step.closing.sub(target));
  // A closing of 500.02 against a target of 500.03 is kept; 500.00 is not.
  if (drift.abs() <= kCent || target <= Decimal()) return exact;
  // Measured from the rounded opening so that opening less capital meets the new closing: opening
  // 600.00, payment 105.00 and target 500.03 give capital 99.97 and interest 5.03.
  ASSIGN_OR_RETURN(const Decimal capital, opening.sub(target));
  ASSIGN_OR_RETURN(const Decimal interest, payment.sub(capital.round_cents()));
  if (interest.is_negative() && !exact_interest.is_negative()) return exact;
  exact.step.closing = target;
  exact.step.capital = capital.round_cents();
  exact.step.interest = interest.round_cents();
  return exact;
}

tolvar::Result<std::vector<Decimal>> straight_line_amounts(const Decimal& total, std::uint32_t periods) {
  std::vector<Decimal> amounts;
  // Returning early also keeps the division below away from zero.
  if (periods == 0) return amounts;
  amounts.reserve(periods);
  ASSIGN_OR_RETURN(const Decimal each, total.div(Decimal::from_uint(periods)));
  Decimal posted;
  for (std::uint32_t k = 1; k <= periods; ++k) {
    ASSIGN_OR_RETURN(const Decimal cumulative, each.mul(Decimal::from_uint(k)));
    // Rounding the running total stops cent errors from piling up: 10.00 over 6 has totals 1.67,
    // 3.33, 5.00 and so on, giving 1.67, 1.66, 1.67.
    ASSIGN_OR_RETURN(const Decimal amount, cumulative.round_cents().sub(posted));
    amounts.push_back(amount.round_cents());
    ASSIGN_OR_RETURN(const Decimal next, posted.add(amounts.back()));
    posted = next.round_cents();
  }
  return amounts;
}

}  // namespace leasedesk
