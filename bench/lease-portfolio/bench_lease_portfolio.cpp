// Time of the consolidated disclosure and of loading the register with every saved
// result verified, for one company of 1,000 sealed leases (varied terms, intervals,
// timings, expensed leases and CPI modifications) in a register file on disk.
// Budget: each under 1 s. Run: build/bench/bench_lease_portfolio [leases] [runs] [keep-folder]
// (with a folder, the register and a workspace whose active company owns its leases
// are written there and kept: a data folder the test host can serve, see
// testhost_bench.mjs).

#include "core/calendar.h"
#include "portfolio/portfolio_snapshot.h"
#include "portfolio/snapshot_json.h"
#include "sealing/register_view.h"
#include "sealing/sealing.h"
#include "store/register_store.h"
#include "store/workspace_store.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace leasedesk;
namespace fs = std::filesystem;

// The same profile supplies the leases' framework, the context they are sealed in and the company
// they are verified for, so a change here reaches all three together.
const CompanyProfile kCompany{"company-bench", "Bench Holdings (Pty) Ltd", AccountingFramework::kFullIfrs, 2};

// All variety comes from the caller's generator, and some draws happen only on certain branches.
// Adding, removing or reordering a draw therefore changes the leases that follow, and figures from
// before and after are no longer for the same register.
LeaseInput varied_lease(int n, std::mt19937_64& rng) {
  const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); };
  LeaseInput input;
  input.framework = kCompany.accounting_framework;
  input.contract.lease_number = "BENCH-" + std::to_string(n);
  input.contract.provider = "Bench Properties";
  const CalendarDate start{date::year{between(2018, 2026)}, date::month{static_cast<unsigned>(between(1, 12))},
                           date::day{1}};
  // Both bounds are included, so 0 to 6 gives monthly (70%), 7 and 8 quarterly (20%) and 9 annual
  // (10%).
  const int interval = between(0, 9);
  const PaymentInterval kind = interval < 7   ? PaymentInterval::kMonthly
                               : interval < 9 ? PaymentInterval::kQuarterly
                                              : PaymentInterval::kAnnually;
  const int step = kind == PaymentInterval::kMonthly ? 1 : kind == PaymentInterval::kQuarterly ? 3 : 12;
  const bool expensed = between(0, 9) < 2;
  // The term is rounded up to whole payment periods: 25 months paid quarterly become 3 * ((25 + 2)
  // / 3) = 27. Expensed leases take 12 months, which all three steps divide evenly.
  const int months = expensed ? 12 : step * ((between(24, 120) + step - 1) / step);
  input.contract.start_date = format_iso_date(start);
  // The last day is the one before the next period would start: 12 months from 2018-01-01 reach
  // 2019-01-01, so the lease ends on 2018-12-31.
  input.contract.contract_end_date = format_iso_date(add_days(*add_months_clamped(start, months), -1));
  input.contract.asset_value = 2500000.0;
  input.financial.borrowing_rate_percent = between(7000, 15000) / 1000.0;
  input.financial.payment_frequency = between(0, 1) == 0 ? PaymentTiming::kAdvance : PaymentTiming::kArrears;
  input.financial.payment_interval = kind;
  // The amount is drawn in cents per month, 1,000.00 to 50,000.00, and multiplied by the months in
  // a period, so a quarterly lease pays 3,000.00 to 150,000.00. The largest product, 60,000,000,
  // fits an int.
  input.financial.payment_amount = Decimal::from_parts(false, between(100000, 5000000) * step, 2).value();
  input.financial.payment_schedule = LevelSchedule{};
  if (!expensed && between(0, 4) == 0) input.financial.payment_schedule = FixedAnnualEscalation{between(0, 800) / 100.0};
  input.financial.rate_source = RateSource::kIncrementalBorrowing;
  if (expensed) input.ifrs16_exemptions = LeasePolicy{true, false};
  // About one in six of the leases that are not expensed is drawn, and it is changed if it has
  // more than six periods. The change falls halfway: 24 monthly periods give period 12. The new
  // payment is 5% above the starting one, rounded to cents.
  if (!expensed && between(0, 5) == 0 && months / step > 6) {
    LeaseModification m;
    m.modification_type = LeaseModificationType::kCpiIndexEscalation;
    m.effective_from_period = static_cast<std::uint32_t>(months / step / 2);
    m.new_payment_amount = input.financial.payment_amount.mul(Decimal::parse("1.05").value()).value().round_cents();
    input.modifications.push_back(m);
  }
  return input;
}

// CPU time of this (single-threaded) process: on a busy machine the wall clock also
// counts the time other processes had the core.
struct Clock {
  // Both readings are taken by the member initialisers, so constructing a Clock, or assigning a
  // new one, starts a lap.
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  double cpu = cpu_seconds();

  static double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
};

struct Lap {
  double wall;
  double cpu;
};

// Reading a lap leaves the start untouched, so several laps can be taken from one Clock, each
// counted from the same beginning.
Lap since(const Clock& start) {
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count(),
          Clock::cpu_seconds() - start.cpu};
}

// The member pointer picks wall or cpu time, and each is sorted separately, so the two medians may
// come from different runs. An even count gives the upper middle value: the third smallest of
// four. There must be at least one lap.
double median(std::vector<Lap> laps, double Lap::*part) {
  std::vector<double> v;
  for (const Lap& lap : laps) v.push_back(lap.*part);
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  // mkdtemp replaces the X's inside this string, so afterwards it holds the path of the folder
  // made; dir must be taken from it after that call.
  std::string pattern = (fs::temp_directory_path() / "bench-lease-portfolio-XXXXXX").string();
  const bool keep = argc > 3;
  if (keep) {
    pattern = argv[3];
    fs::create_directories(pattern);
  } else if (::mkdtemp(pattern.data()) == nullptr) {
    return 1;
  }
  const fs::path dir = pattern;

  // A fixed seed gives the same leases on each run with the same standard library, so timings can
  // be compared.
  std::mt19937_64 rng(20250228);
  LeasePortfolio portfolio;
  const LeaseCalculationContext context = context_for_company(kCompany);
  // n counts attempts, not leases: a refused one leaves a gap in the ids, and the loop goes on
  // until the register holds the requested count.
  for (int n = 0; portfolio.leases.size() < static_cast<std::size_t>(count); ++n) {
    const std::string id = "lease-" + std::to_string(1700000000000 + n);
    auto sealed = seal_lease_result(id, varied_lease(n, rng), context, tolvar::system_time());
    if (!sealed) continue;  // a combination the engine refuses, as it would for a user
    // The record keeps the input that sealing returned, beside its result and provenance, under
    // the id that was passed to sealing.
    portfolio.leases.push_back(
        LeaseRecord{id, kCompany.id, sealed->input, sealed->result, sealed->provenance, std::nullopt, "2025-03-01T00:00:00+00:00"});
  }
  if (auto saved = save_lease_portfolio(dir, portfolio); !saved) {
    std::printf("cannot save the register: %s\n", saved.error().c_str());
    return 1;
  }
  if (keep) {
    WorkspaceState workspace;
    // The leases carry this company's id, so making it the active one is what lets the kept folder
    // open on them.
    workspace.active_company_id = kCompany.id;
    workspace.companies.push_back(kCompany);
    if (auto saved = save_workspace(dir, workspace); !saved) {
      std::printf("cannot save the workspace: %s\n", saved.error().c_str());
      return 1;
    }
  }
  // The name must match the file the store writes, since file_size throws when the file does not
  // exist.
  const double megabytes = static_cast<double>(fs::file_size(dir / "lease_register.json")) / (1024.0 * 1024.0);

  std::vector<Lap> load_only;
  std::vector<Lap> load_verify;
  std::vector<Lap> disclosure;
  std::vector<Lap> built;
  std::size_t blocked = 0;
  std::size_t included = 0;
  std::size_t reply_bytes = 0;
  const CalendarDate reporting_date = parse_iso_date("2025-02-28").value();
  for (int run = 0; run < runs; ++run) {
    // What get_leases does: load the register and verify every saved result.
    Clock start;
    auto loaded = load_lease_portfolio(dir);
    if (!loaded) return 1;
    // The clock keeps running after this lap, so the next one includes the load; the difference
    // between the two is the verification.
    load_only.push_back(since(start));
    const LeasePortfolioView view = verify_company_leases(std::move(*loaded), kCompany);
    load_verify.push_back(since(start));
    blocked = view.blocking_lease_ids.size();

    // What generate_consolidated_disclosure does: load, verify, project, total, hash, write.
    start = Clock();
    // The first copy was moved into the verification, and the disclosure is timed from the file
    // anyway, so the register is read again.
    auto reloaded = load_lease_portfolio(dir);
    if (!reloaded) return 1;
    auto snapshot = build_portfolio_snapshot(kCompany.id, reporting_date, kCompany, reloaded->leases);
    if (!snapshot) {
      std::printf("disclosure failed: %s\n", snapshot.error().c_str());
      return 1;
    }
    // The text is written before the lap is taken, so its cost belongs to the disclosure's figure.
    reply_bytes = write_portfolio_snapshot(*snapshot).size();
    disclosure.push_back(since(start));
    included = snapshot->included_count;

    // The disclosure's own share, on the register already in memory.
    start = Clock();
    if (!build_portfolio_snapshot(kCompany.id, reporting_date, kCompany, reloaded->leases)) return 1;
    built.push_back(since(start));
  }
  // With an error code remove_all reports a failure instead of throwing, so a folder that cannot
  // be deleted does not lose the figures.
  std::error_code ignored;
  if (!keep) fs::remove_all(dir, ignored);

  std::printf("leases: %zu (register %.1f MB, %zu blocked after loading), median of %d runs\n",
              portfolio.leases.size(), megabytes, blocked, runs);
  const auto line = [](const char* what, const std::vector<Lap>& laps) {
    std::printf("%-62s cpu %.3f s  wall %.3f s\n", what, median(laps, &Lap::cpu), median(laps, &Lap::wall));
  };
  line("register load (read and parse the file)", load_only);
  line("register load with verification (get_leases)", load_verify);
  line("consolidated disclosure (load, verify, project, total, write)", disclosure);
  line("  of which verify, project, total and hash (register in memory)", built);
  // The verdict looks at the cpu medians of the verified load and the whole disclosure, not at
  // wall time. A miss is printed but the exit status stays 0, so a script has to read the text.
  std::printf("%zu leases included, reply %.1f KB; budget 1 s each (cpu): %s\n", included,
              static_cast<double>(reply_bytes) / 1024.0,
              median(load_verify, &Lap::cpu) < 1.0 && median(disclosure, &Lap::cpu) < 1.0 ? "met" : "MISSED");
  return 0;
}
