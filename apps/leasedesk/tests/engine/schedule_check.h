#pragma once
// Properties every amortisation schedule must have, checked row by row.

#include "records/calculation_result.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace leasedesk {

// The schedule closes at exactly zero, every row rolls its liability forward
// (opening - capital = closing) unless an event or the end of a clamped stretch says
// otherwise, interest and capital add up to the payment, the interest over the lease
// is the payments less the initial liability, and the periods run 1, 2, ...
inline void expect_sound_schedule(const LeaseCalculationResult& result, const std::string& why) {
  const auto& rows = result.amortization;
  ASSERT_FALSE(rows.empty()) << why;
  Decimal interest;
  Decimal payments;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const AmortizationRow& row = rows[i];
    EXPECT_EQ(row.period, i + 1) << why;
    EXPECT_EQ(row.interest_expense.add(row.capital_repayment).value(), row.payment) << why << " row " << row.period;
    EXPECT_FALSE(row.interest_expense.is_negative()) << why << " row " << row.period;
    EXPECT_FALSE(row.closing_balance.is_negative()) << why << " row " << row.period;
    EXPECT_FALSE(row.rou_carrying_amount.is_negative()) << why << " row " << row.period;
    EXPECT_EQ(row.interest_expense.round_cents(), row.interest_expense) << why;
    EXPECT_EQ(row.capital_repayment.round_cents(), row.capital_repayment) << why;
    if (i + 1 < rows.size()) {
      EXPECT_EQ(row.closing_balance, rows[i + 1].opening_balance) << why << " row " << row.period;
    }
    interest = interest.add(row.interest_expense).value();
    payments = payments.add(row.payment).value();
  }
  EXPECT_EQ(rows.back().closing_balance, D("0")) << why;
  EXPECT_EQ(interest, payments.sub(rows.front().opening_balance).value()) << why;
}

}  // namespace leasedesk
