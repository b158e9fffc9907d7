#pragma once
// A plain lease input for the engine tests, changed case by case: 12 monthly payments
// of 1000.00 in arrears at 12% a year under IFRS 16, from 2024-01-01 to 2024-12-31.

#include "engine/compile_lease.h"
#include "records/lease_input.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace leasedesk {

inline LeaseInput standard_lease() {
  LeaseInput input;
  input.framework = AccountingFramework::kFullIfrs;
  input.contract.lease_number = "L-001";
  input.contract.provider = "Acme Leasing";
  input.contract.start_date = "2024-01-01";
  input.contract.contract_end_date = "2024-12-31";
  input.contract.asset_value = 100000.0;
  input.financial.borrowing_rate_percent = 12.0;
  input.financial.payment_frequency = PaymentTiming::kArrears;
  input.financial.payment_interval = PaymentInterval::kMonthly;
  input.financial.payment_amount = D("1000.00");
  input.financial.payment_schedule = LevelSchedule{};
  input.financial.rate_source = RateSource::kIncrementalBorrowing;
  return input;
}

// The same lease expensed under the short-term exemption (IFRS 16).
inline LeaseInput short_term(LeaseInput input) {
  input.ifrs16_exemptions = LeasePolicy{true, false};
  return input;
}

inline LeaseInput in_advance(LeaseInput input) {
  input.financial.payment_frequency = PaymentTiming::kAdvance;
  return input;
}

// The same lease over `months` months from 2024-01-01 (the end is the last day of the
// last month).
inline LeaseInput with_term_months(LeaseInput input, int months) {
  const int end_month0 = 0 + months - 1;  // months after January 2024
  const int year = 2024 + end_month0 / 12;
  const int month = end_month0 % 12 + 1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int day = kDays[month - 1];
  if (month == 2 && (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))) day = 29;
  char text[40];  // room for any int in each field, as the compiler checks
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  input.contract.contract_end_date = text;
  return input;
}

// The lease calculated at two decimals, as the program calculates it.
inline tolvar::Result<CompiledLease> compile(const LeaseInput& input) { return compile_lease_input(input, 2); }

// The same, for a lease that must calculate: a refusal fails the test and gives an empty
// result.
inline CompiledLease compile_ok(const LeaseInput& input) {
  auto compiled = compile(input);
  EXPECT_TRUE(compiled.ok()) << (compiled.ok() ? "" : compiled.error());
  return compiled.ok() ? std::move(compiled).value() : CompiledLease{};
}

}  // namespace leasedesk
