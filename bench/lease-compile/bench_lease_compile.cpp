// Time of one lease calculation (compile_lease_input) for long monthly leases with a
// fixed annual escalation: 600 and 1200 periods, 1000 calculations each, plain and
// re-rated every five years.
// Run: build/bench/bench_lease_compile [calculations]

#include "engine/compile_lease.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using leasedesk::Decimal;
using leasedesk::LeaseInput;

// The first year counts in full, so the end date is 31 December of 2025 + years - 1: 50 years end
// on 2074-12-31, which makes 600 monthly periods.
LeaseInput escalating_lease(int years, leasedesk::PaymentTiming timing) {
  LeaseInput input;
  input.framework = leasedesk::AccountingFramework::kFullIfrs;
  input.contract.lease_number = "BENCH-1";
  input.contract.provider = "Bench Properties";
  input.contract.start_date = "2025-01-01";
  input.contract.contract_end_date = std::to_string(2025 + years - 1) + "-12-31";
  input.contract.asset_value = 25000000.0;
  input.financial.borrowing_rate_percent = 11.25;
  input.financial.payment_frequency = timing;
  input.financial.payment_interval = leasedesk::PaymentInterval::kMonthly;
  input.financial.payment_amount = Decimal::parse("48500.00").value();
  input.financial.payment_schedule = leasedesk::FixedAnnualEscalation{6.5};
  input.financial.rate_source = leasedesk::RateSource::kIncrementalBorrowing;
  input.initial_direct_costs = Decimal::parse("12500.00").value();
  return input;
}

// The same lease re-rated every five years (each a remeasurement over the rows left).
LeaseInput rerated_lease(int years, leasedesk::PaymentTiming timing) {
  LeaseInput input = escalating_lease(years, timing);
  // The bound is strict because a change at the end of the lease would fall after its last row:
  // with 50 years, year 50 would give period 601 of 600. The years used are 5 to 45, nine changes;
  // with 100 years, 5 to 95, nineteen.
  for (int year = 5; year < years; year += 5) {
    leasedesk::LeaseModification m;
    m.modification_type = leasedesk::LeaseModificationType::kFloatingRateChange;
    // Periods count from 1, so year 5 gives 5 * 12 + 1 = 61, the first month of the sixth year.
    m.effective_from_period = static_cast<std::uint32_t>(year * 12 + 1);
    m.new_payment_amount = Decimal::parse("52000.00").value();
    // The rate alternates between 10.5 (years 5, 15, 25) and 11.5 (years 10, 20, 30), so each
    // change differs from the rate before it, including the 11.25 the lease starts with.
    m.new_borrowing_rate_percent = 10.0 + (year % 10 == 0 ? 1.5 : 0.5);
    input.modifications.push_back(m);
  }
  return input;
}

// The untimed calculation serves two purposes: it stops the program with the engine's message if
// the input is refused, and its row count is the reference the timed ones are compared with.
void run(const char* label, const LeaseInput& input, int calculations) {
  // One calculation outside the clock: it must succeed.
  const auto check = leasedesk::compile_lease_input(input, 2);
  if (!check.ok()) {
    std::printf("%s: %s\n", label, check.error().c_str());
    std::exit(1);
  }
  std::size_t rows = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calculations; ++i) {
    // Read without a check of its own, because the same input and second argument have just
    // succeeded above. Summing the rows also makes use of the result.
    const auto lease = leasedesk::compile_lease_input(input, 2);
    rows += lease->result.amortization.size();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-44s %5zu rows  %5d calculations  %8.3f ms per calculation\n", label,
              check->result.amortization.size(), calculations, seconds * 1000.0 / calculations);
  // The total must be the reference count times the calculations: 1000 calculations of 600 rows
  // give 600,000. A mismatch ends the program with status 1 after the figure has been printed.
  if (rows != check->result.amortization.size() * static_cast<std::size_t>(calculations)) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  const int calculations = argc > 1 ? std::atoi(argv[1]) : 1000;
  std::printf("Lease calculation, monthly, 6.5%% annual escalation, 11.25%% borrowing rate (budget: 5 ms at 600 periods)\n");
  run("600 periods in arrears", escalating_lease(50, leasedesk::PaymentTiming::kArrears), calculations);
  run("600 periods in advance", escalating_lease(50, leasedesk::PaymentTiming::kAdvance), calculations);
  run("1200 periods in arrears", escalating_lease(100, leasedesk::PaymentTiming::kArrears), calculations);
  run("1200 periods in advance", escalating_lease(100, leasedesk::PaymentTiming::kAdvance), calculations);
  // The re-rated cases differ in timing: compare the 600-period one with the plain lease in
  // arrears, and the 1200-period one with the plain lease in advance.
  run("600 periods, re-rated every 5 years", rerated_lease(50, leasedesk::PaymentTiming::kArrears), calculations);
  run("1200 periods, re-rated every 5 years", rerated_lease(100, leasedesk::PaymentTiming::kAdvance), calculations);
  return 0;
}
