/*
 * Turns the floating-point numbers of a lease input into named pass or fail answers, and decimals
 * into one canonical text. The checks share one conversion, finite_decimal, whose error text is
 * put behind the field's name. validate_lease_numbers runs them over the whole input and hands
 * back the first failure unchanged, so the order of its steps decides which message the user sees.
 */
#include "engine/validation.h"

#include <variant>

namespace leasedesk {

namespace {

std::string named_reason(std::string_view name, const std::string& reason) {
  std::string sentence(name);
  sentence += ' ';
  sentence += reason;
  return sentence;
}

}  // namespace

tolvar::Status named_finite_check(double value, std::string_view name) {
  auto converted = finite_decimal(value);
  if (!converted) return tolvar::fail(named_reason(name, converted.error()));
  return {};
}

tolvar::Result<std::string> named_decimal_text(double value, std::string_view name) {
  auto converted = finite_decimal(value);
  if (!converted) return tolvar::fail(named_reason(name, converted.error()));
  return canonical_decimal_text(*converted);
}

std::string canonical_decimal_text(const Decimal& value) {
  // Zero is answered before normalizing, so 0 and 0.00 both give the same text.
  if (value.is_zero()) return "0";
  return value.normalized().to_string();
}

// The number is the zero-based position, so the first entry of a schedule is named Y0.
std::string known_index_name(std::size_t index) { return "Known index increase for Y" + std::to_string(index); }

tolvar::Status check_modification_percents(const LeaseModification& modification) {
  if (modification.new_borrowing_rate_percent) {
    auto s = named_finite_check(*modification.new_borrowing_rate_percent, "Modification borrowing rate percent");
    if (!s) return s;
  }
  if (modification.scope_decrease_percent) {
    auto s = named_finite_check(*modification.scope_decrease_percent, "Scope decrease percent");
    if (!s) return s;
  }
  if (modification.scope_increase_percent) {
    auto s = named_finite_check(*modification.scope_increase_percent, "Scope increase percent");
    if (!s) return s;
  }
  return {};
}

tolvar::Status validate_lease_numbers(const LeaseInput& input) {
  if (auto s = named_finite_check(input.contract.asset_value, "Asset value"); !s) return s;
  if (auto s = named_finite_check(input.financial.borrowing_rate_percent, "Borrowing rate percent"); !s) return s;
  // Payment amounts are already decimals, so they need only the sign check and no conversion.
  if (input.financial.payment_amount.is_negative()) return tolvar::fail(kNegativePaymentAmount);
  // This is a separate pass from the percents below: a negative payment in the second modification
  // is reported before a bad percent in the first.
  for (const LeaseModification& m : input.modifications) {
    if (m.new_payment_amount.is_negative()) return tolvar::fail(kNegativeModificationPayment);
  }
  // A schedule holds one alternative at a time. Kinds other than these two pass through with no
  // percent checked here.
  if (const auto* escalation = std::get_if<FixedAnnualEscalation>(&input.financial.payment_schedule)) {
    if (auto s = named_finite_check(escalation->annual_percent, "Fixed annual escalation percent"); !s) return s;
  } else if (const auto* index = std::get_if<KnownIndexSchedule>(&input.financial.payment_schedule)) {
    for (std::size_t i = 0; i < index->annual_increase_percents.size(); ++i) {
      if (auto s = named_finite_check(index->annual_increase_percents[i], known_index_name(i)); !s) return s;
    }
  }
  if (input.sme_test) {
    if (auto s = named_finite_check(input.sme_test->lease_term_percent_of_life,
                                    "SME lease-term percent of economic life");
        !s) {
      return s;
    }
    if (auto s = named_finite_check(input.sme_test->pv_percent_of_fair_value,
                                    "SME present-value percent of fair value");
        !s) {
      return s;
    }
  }
  for (const LeaseModification& m : input.modifications) {
    if (auto s = check_modification_percents(m); !s) return s;
  }
  return {};
}

}  // namespace leasedesk
