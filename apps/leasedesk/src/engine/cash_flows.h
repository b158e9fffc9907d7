#pragma once
// The dated cash flows of a lease: the payment of each schedule period under a level,
// fixed annual escalation, known index or custom schedule, the rent-free deferral, and
// the terminal amount (balloon payment and residual values) at the end of the term.
// Period 0 is commencement; period p ends the p-th payment period.

#include "core/rates.h"
#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <string>
#include <vector>

namespace leasedesk {

inline constexpr const char* kKnownIndexWithoutFactors = "Known index schedule requires at least one year factor.";
inline constexpr const char* kKnownIndexMissingFactor = "Known index schedule is missing a required annual factor.";
inline constexpr const char* kEscalationNotFinite = "Fixed annual escalation percent must be a finite number.";
inline constexpr const char* kEscalationNegative = "Fixed annual escalation percent cannot be negative.";
inline constexpr const char* kCustomScheduleEmpty = "Custom payment schedule requires at least one cash-flow entry.";
inline constexpr const char* kCustomPeriodZeroInArrears =
    "Custom cash-flow period 0 is only valid for payments in advance.";
inline constexpr const char* kCustomAmountNegative = "Custom cash-flow amounts cannot be negative.";

// The payment of schedule period u (from 0) before any deferral: `paymentAmount`,
// raised once per completed lease year (u / payments per year) by the fixed
// escalation or by the known index factors of years 1, 2, ... (the factor of year 0
// is never applied), rounded to cents after every step when asked.
tolvar::Result<Decimal> scheduled_payment(const LeaseInput& input, std::uint32_t period, bool round_each_step);

// Balloon payment plus guaranteed residual value, plus the unguaranteed residual
// value when asked (each 0 when absent).
tolvar::Result<Decimal> terminal_amount(const LeaseInput& input, bool include_unguaranteed);

// The schedule periods of the input's term: its start and contract end dates are read
// (their sentences returned) and the term in months divided by the months per period,
// rounded up, at least 1.
tolvar::Result<std::uint32_t> lease_schedule_periods(const LeaseInput& input);

// The lease's cash flows for `periods` schedule periods, in period order, after the
// checks of the schedule, the deferral and the terminal amounts (first failure
// returned). A period payment or custom amount below one cent is not added; the
// terminal amount is its own flow at the last period. The liability leaves the
// unguaranteed residual value out; the implicit rate takes it in.
tolvar::Result<std::vector<CashFlow>> lease_cash_flows(const LeaseInput& input, std::uint32_t periods,
                                                       bool include_unguaranteed);
// The same with the periods of the input's own term.
tolvar::Result<std::vector<CashFlow>> lease_cash_flows(const LeaseInput& input, bool include_unguaranteed);

// The payments of schedule periods from..to (inclusive, u from 0) without deferral,
// built with one multiplication per lease year rather than one per year per period;
// the figures are those of scheduled_payment.
tolvar::Result<std::vector<Decimal>> scheduled_payments(const LeaseInput& input, std::uint32_t from, std::uint32_t to,
                                                        bool round_each_step);

}  // namespace leasedesk
