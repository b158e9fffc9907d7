#pragma once
// The financial terms of a lease input (its `financial` member): the borrowing
// rate, payment timing and interval, the regular payment, the shape of the payment
// stream, the basis of the discount rate and the optional amounts that the
// implicit rate and the terminal cash flows need.

#include "core/decimal.h"
#include "records/enums.h"
#include "records/json_read.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace leasedesk {

// One payment of a custom schedule or of a modification's remaining payments.
struct CustomPaymentEntry {
  std::uint32_t period = 0;
  Decimal amount;
  // Kept for the audit trail only; no calculation reads it.
  std::optional<std::string> payment_date;

  bool operator==(const CustomPaymentEntry&) const = default;
};

// Every payment period pays the regular payment.
struct LevelSchedule {
  bool operator==(const LevelSchedule&) const = default;
};
// The payment rises by `annual_percent` once a year.
struct FixedAnnualEscalation {
  double annual_percent = 0.0;
  bool operator==(const FixedAnnualEscalation&) const = default;
};
// Yearly increases in percent, known in advance; entry i belongs to lease year i (from 0).
struct KnownIndexSchedule {
  std::vector<double> annual_increase_percents;
  bool operator==(const KnownIndexSchedule&) const = default;
};
// The payments given period by period.
struct CustomSchedule {
  std::vector<CustomPaymentEntry> entries;
  bool operator==(const CustomSchedule&) const = default;
};

// Told apart by the member `kind` in JSON; the default is level.
using PaymentSchedule = std::variant<LevelSchedule, FixedAnnualEscalation, KnownIndexSchedule, CustomSchedule>;

struct FinancialTerms {
  // Annual rate in percent (8.5 means 8.5 %).
  double borrowing_rate_percent = 0.0;
  // JSON key `paymentFrequency`: the timing, not the number of payments a year.
  PaymentTiming payment_frequency = PaymentTiming::kAdvance;
  PaymentInterval payment_interval = PaymentInterval::kMonthly;
  Decimal payment_amount;
  PaymentSchedule payment_schedule;
  // None in leases stored before the basis was recorded.
  std::optional<RateSource> rate_source;
  std::optional<Decimal> cash_price_of_asset;
  std::optional<Decimal> balloon_payment;
  std::optional<Decimal> guaranteed_residual;
  std::optional<Decimal> unguaranteed_residual;
  // None or 0 means no deferral.
  std::optional<std::uint32_t> deferred_period_months;
  std::optional<std::string> ibr_justification;

  bool operator==(const FinancialTerms&) const = default;
};

// Readers (object or array form). The first four members are required; an absent
// `paymentSchedule` is level, while a `paymentSchedule` of null is refused.
Result<FinancialTerms> read_financial_terms(const Json& value);
// The object tagged by `kind` (snake_case keys `annual_percent` and
// `annual_increase_percents` also read), or the array [kind, member].
Result<PaymentSchedule> read_payment_schedule(const Json& value);
Result<CustomPaymentEntry> read_custom_payment_entry(const Json& value);
Result<std::vector<CustomPaymentEntry>> read_custom_payment_entries(const Json& value);

// Compact form: all 12 members of the terms always (none as null); a schedule
// `kind` first, then its member; an entry's `paymentDate` only when present.
void write_compact(std::string& out, const FinancialTerms& terms);
void write_compact(std::string& out, const PaymentSchedule& schedule);
void write_compact(std::string& out, const CustomPaymentEntry& entry);
// Value-tree form: the same members, keys in byte order.
Json to_json_value(const FinancialTerms& terms);
Json to_json_value(const PaymentSchedule& schedule);
Json to_json_value(const CustomPaymentEntry& entry);

PaymentScheduleKind schedule_kind(const PaymentSchedule& schedule);

}  // namespace leasedesk
