// Leases taken on in mid-life whose payments are not level: after the import the rows
// pay what the contract says, at the rate that makes those payments worth the
// liability at import; a level lease keeps its level payment; balances that no rate
// can carry fall back to the level payment with a note saying so.

#include "expensed_lease_generator.h"
#include "modification_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

// 72 monthly payments in arrears from 2024-03-01 at 10.5%, starting at 25,000.00 and
// rising 8% a year: 25,000.00, 27,000.00, 29,160.00, 31,492.80, 34,012.22, 36,733.20.
LeaseInput escalating_lease() {
  LeaseInput input = standard_lease();
  input.contract.start_date = "2024-03-01";
  input.contract.contract_end_date = "2030-02-28";
  input.contract.asset_value = 2'500'000.0;
  input.financial.borrowing_rate_percent = 10.5;
  input.financial.payment_amount = D("25000.00");
  input.financial.payment_schedule = FixedAnnualEscalation{8.0};
  return input;
}

const char* const kYearly[] = {"25000.00", "27000.00", "29160.00", "31492.80", "34012.22", "36733.20"};

LeaseInput taken_on(LeaseInput input, const char* date, const char* liability, const char* rou) {
  input.migration = LeaseMigration{date, D(liability), D(rou)};
  return input;
}

// The monthly rate at which `payments` (the first at the end of the first month) are
// worth `liability`, by plain double bisection.
double rate_carrying(const std::vector<double>& payments, double liability) {
  double lo = 0.0;
  double hi = 1.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = (lo + hi) / 2;
    double value = 0;
    double factor = 1;
    for (double payment : payments) {
      factor /= 1 + mid;
      value += payment * factor;
    }
    (value > liability ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

Decimal maturity_total(const LeaseCalculationResult& result) {
  Decimal total;
  for (const MaturityBucket& bucket : result.maturity_analysis) total = total.add(bucket.lease_liability).value();
  return total;
}

TEST(ContractualTakeOn, EscalatingLeaseKeepsItsPaymentsAfterTheImport) {
  // Taken on in period 21 (November 2025) at 1,500,000.00: rows 21 to 72 pay the
  // contractual amounts of their year.
  const LeaseInput input = taken_on(escalating_lease(), "2025-11-15", "1500000.00", "1350000.00");
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const LeaseCalculationResult& result = lease->result;
  const auto& rows = result.amortization;
  ASSERT_EQ(rows.size(), 72u);
  EXPECT_EQ(rows[20].opening_balance, D("1500000.00"));
  EXPECT_EQ(rows[20].modification_note, "Historical import — liability 1500000.00, ROU 1350000.00 at 2025-11-15");
  std::vector<double> remaining;
  for (std::uint32_t p = 21; p <= 72; ++p) {
    EXPECT_EQ(rows[p - 1].payment, D(kYearly[(p - 1) / 12])) << p;
    remaining.push_back(std::stod(kYearly[(p - 1) / 12]));
  }
  expect_sound_modified_schedule(result, "escalating take-on", 21);

  // Every row before the last charges one monthly rate: the one at which the payments
  // still due are worth the liability at import.
  const double rate = rate_carrying(remaining, 1'500'000.00);
  EXPECT_GT(rate, 0.0);
  for (std::uint32_t p = 21; p < 72; ++p) {
    const double expected = std::round(std::stod(rows[p - 1].opening_balance.to_fixed_cut(2)) * rate * 100) / 100;
    EXPECT_NEAR(std::stod(rows[p - 1].interest_expense.to_fixed_cut(2)), expected, 0.011) << p;
  }

  // At 2026-02-28 (the first year-end after the import) rows 25 to 72 are still due:
  // 12 x (29,160.00 + 31,492.80 + 34,012.22 + 36,733.20).
  ASSERT_TRUE(result.disclosure_detail.has_value());
  EXPECT_EQ(result.disclosure_detail->reporting_date, "2026-02-28");
  EXPECT_EQ(maturity_total(result), D("1576778.64"));

  // The payment journals credit the bank with the contractual payments.
  Decimal bank;
  for (const JournalEntry& entry : result.journals) {
    if (entry.period_label != "Period 61") continue;
    for (const JournalLine& line : entry.lines) {
      if (line.account == "Bank / Creditors") bank = bank.add(line.credit).value();
    }
  }
  EXPECT_EQ(bank, D("36733.20"));
}

TEST(ContractualTakeOn, Table) {
  struct Case {
    const char* name;
    LeaseInput input;
    std::uint32_t take_on_period;
    bool contractual;  // rows pay the lease's own cash flows after the take-on
    const char* note;
  };
  LeaseInput custom = with_term_months(standard_lease(), 12);
  custom.financial.payment_schedule = CustomSchedule{{{1, D("500.00"), std::nullopt},
                                                      {4, D("4000.00"), std::nullopt},
                                                      {7, D("2500.00"), std::nullopt},
                                                      {9, D("300.00"), std::nullopt},
                                                      {12, D("8000.00"), std::nullopt}}};
  LeaseInput indexed = in_advance(with_term_months(standard_lease(), 36));
  indexed.financial.payment_schedule = KnownIndexSchedule{{0.0, 5.5, 6.25}};
  LeaseInput balloon = escalating_lease();
  balloon.financial.balloon_payment = D("200000.00");
  const std::vector<Case> cases = {
      {"escalation, rate above the borrowing rate", taken_on(escalating_lease(), "2025-11-15", "1400000.00", "0.00"),
       21, true, "Historical import — liability 1400000.00, ROU 0.00 at 2025-11-15"},
      {"escalation with a balloon", taken_on(balloon, "2027-03-01", "1150000.00", "900000.00"), 37, true,
       "Historical import — liability 1150000.00, ROU 900000.00 at 2027-03-01"},
      {"custom schedule", taken_on(custom, "2024-05-10", "10000.00", "9500.00"), 5, true,
       "Historical import — liability 10000.00, ROU 9500.00 at 2024-05-10"},
      {"known index in advance", taken_on(indexed, "2025-02-01", "21000.00", "20000.00"), 14, true,
       "Historical import — liability 21000.00, ROU 20000.00 at 2025-02-01"},
      // Rows 21 to 72 pay 1,684,778.64 in all: no rate of at least 0.000001 makes them
      // worth 1,800,000.00. The level payment at 10.5% carries it over 52 periods.
      {"escalation worth less than the liability: level payment",
       taken_on(escalating_lease(), "2025-11-15", "1800000.00", "1350000.00"), 21, false,
       "Historical import — liability 1800000.00, ROU 1350000.00 at 2025-11-15; no periodic rate between 0.000001 "
       "and 5 makes the remaining contractual payments worth the liability at import, so a level payment of "
       "43234.17 replaces them"},
  };
  for (const Case& c : cases) {
    const auto lease = compile(c.input);
    ASSERT_TRUE(lease.ok()) << c.name << ": " << lease.error();
    const auto reference = compile([&] {
      LeaseInput plain = c.input;
      plain.migration.reset();
      return plain;
    }());
    ASSERT_TRUE(reference.ok()) << c.name;
    const auto& rows = lease->result.amortization;
    const auto& plain_rows = reference->result.amortization;
    ASSERT_EQ(rows.size(), plain_rows.size()) << c.name;
    EXPECT_EQ(rows[c.take_on_period - 1].modification_note, c.note) << c.name;
    expect_sound_modified_schedule(lease->result, c.name, c.take_on_period);
    for (std::uint32_t p = 1; p < c.take_on_period; ++p) {
      EXPECT_EQ(rows[p - 1].payment, plain_rows[p - 1].payment) << c.name << " row " << p;
    }
    bool level_seen = true;
    for (std::uint32_t p = c.take_on_period; p <= rows.size(); ++p) {
      if (c.contractual) {
        EXPECT_EQ(rows[p - 1].payment, plain_rows[p - 1].payment) << c.name << " row " << p;
      } else if (p < rows.size()) {
        level_seen = level_seen && rows[p - 1].payment == rows[c.take_on_period - 1].payment;
      }
    }
    EXPECT_TRUE(level_seen) << c.name;
  }
}

TEST(ContractualTakeOn, LevelLeaseKeepsTheLevelPayment) {
  // 24 monthly payments of 1,000.00 at 12% taken on in period 7 at 10,000.00: the
  // rows from the take-on pay the level payment that carries 10,000.00 over the 18
  // periods left, 609.82, whatever the contract said.
  LeaseInput input = with_term_months(standard_lease(), 24);
  input.migration = LeaseMigration{"2024-07-15", D("10000.00"), D("9000.00")};
  const auto lease = compile(input);
  ASSERT_TRUE(lease.ok()) << lease.error();
  const auto& rows = lease->result.amortization;
  EXPECT_EQ(rows[6].modification_note, "Historical import — liability 10000.00, ROU 9000.00 at 2024-07-15");
  for (std::uint32_t p = 7; p < 24; ++p) EXPECT_EQ(rows[p - 1].payment, D("609.82")) << p;
  expect_sound_modified_schedule(lease->result, "level take-on", 7);
}


TEST(ContractualTakeOn, GeneratedTakeOnsPayTheirContractAndClose) {
  // Escalating, indexed and custom leases taken on at a random period with a liability
  // below the payments still due: the rows from the take-on pay what the lease without
  // the take-on pays, and the liability runs down to 0.00.
  std::mt19937 rng(2106);
  int contractual = 0;
  for (int i = 0; i < 300; ++i) {
    LeaseInput input = generated_expensed_lease(rng);
    if (std::holds_alternative<LevelSchedule>(input.financial.payment_schedule)) continue;
    input.framework = AccountingFramework::kFullIfrs;
    input.ifrs16_exemptions.reset();
    input.sme_test.reset();
    input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kStraightLine;
    const auto plain = compile(input);
    ASSERT_TRUE(plain.ok()) << i << ": " << plain.error();
    const auto& plain_rows = plain->result.amortization;
    const std::uint32_t period = std::uniform_int_distribution<std::uint32_t>(
        1, static_cast<std::uint32_t>(plain_rows.size()))(rng);
    Decimal still_due;
    for (std::uint32_t p = period; p <= plain_rows.size(); ++p) {
      still_due = still_due.add(plain_rows[p - 1].payment).value();
    }
    const Decimal liability =
        still_due.mul(D(std::uniform_int_distribution<int>(0, 1)(rng) == 0 ? "0.93" : "0.7")).value().round_cents();
    if (liability < D("1.00")) continue;
    // The import date is the first day of the take-on period.
    const std::uint32_t months = months_per_interval(input.financial.payment_interval);
    LeaseInput dated = with_term_months(standard_lease(), static_cast<int>((period - 1) * months) + 1);
    std::string import_date = dated.contract.contract_end_date.substr(0, 8) + "01";
    input.migration = LeaseMigration{import_date, liability, D("1000.00")};
    const auto lease = compile(input);
    ASSERT_TRUE(lease.ok()) << i << ": " << lease.error();
    const auto& rows = lease->result.amortization;
    ASSERT_EQ(rows.size(), plain_rows.size()) << i;
    ASSERT_TRUE(rows[period - 1].modification_note.has_value()) << i << " take-on in period " << period;
    if (rows[period - 1].modification_note->find("no periodic rate") != std::string::npos) continue;
    ++contractual;
    for (std::uint32_t p = period; p <= rows.size(); ++p) {
      EXPECT_EQ(rows[p - 1].payment, plain_rows[p - 1].payment) << i << " row " << p;
    }
    expect_sound_modified_schedule(lease->result, "generated take-on " + std::to_string(i), period);
  }
  EXPECT_GT(contractual, 100);
}

}  // namespace
}  // namespace leasedesk
