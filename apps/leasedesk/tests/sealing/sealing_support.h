#pragma once
// Helpers of the sealing tests: a company context, a clock that reads a chosen time,
// stored records built from a seal, and the register file written to and read from a
// temporary folder exactly as the store does it.

#include "../engine/lease_fixture.h"
#include "native/file_write.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "records/lease_record.h"
#include "sealing/sealing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace leasedesk::sealing_test {

inline const LeaseCalculationContext kCompany{"company-7", 2, AccountingFramework::kFullIfrs};
inline const LeaseCalculationContext kSmeCompany{"company-sme", 6, AccountingFramework::kIfrsSme};

// 2026-08-03T09:15:42.678Z
inline tolvar::FixedClock august_clock() {
  using namespace std::chrono;
  return tolvar::FixedClock(sys_days(year{2026} / 8 / 3) + hours(9) + minutes(15) + seconds(42) + milliseconds(678));
}

// The record the store keeps for a seal.
inline LeaseRecord stored_record(const std::string& id, const LeaseCalculationContext& context,
                                 const SealedLeaseCalculation& sealed) {
  return LeaseRecord{id, context.company_id, sealed.input, sealed.result, sealed.provenance, std::nullopt,
                     "2026-08-03T09:15:42.678+00:00"};
}

inline SealedLeaseCalculation seal_ok(const std::string& id, const LeaseInput& input,
                                      const LeaseCalculationContext& context) {
  auto sealed = seal_lease_result(id, input, context, august_clock());
  EXPECT_TRUE(sealed.ok()) << id << ": " << (sealed.ok() ? "" : sealed.error());
  return sealed.ok() ? std::move(*sealed) : SealedLeaseCalculation{};
}

// A folder of its own under the system's temporary folder, and whole-file reads.
using TempFolder = tolvar::testing::TempDir;
inline std::string read_text(const std::filesystem::path& path) { return tolvar::testing::read_file(path); }

// Writes `lease_register.json` into `folder` as the store saves it.
inline void write_register(const std::filesystem::path& folder, const LeasePortfolio& portfolio) {
  auto written = tolvar::write_json_atomically(folder / "lease_register.json", register_to_json_value(portfolio));
  ASSERT_TRUE(written.ok()) << written.error();
}

// Reads `lease_register.json` from `folder` as the store loads it.
inline LeasePortfolio read_register(const std::filesystem::path& folder) {
  auto portfolio = read_lease_portfolio_text(read_text(folder / "lease_register.json"));
  EXPECT_TRUE(portfolio.ok()) << (portfolio.ok() ? "" : portfolio.error());
  return portfolio.ok() ? std::move(*portfolio) : LeasePortfolio{};
}

}  // namespace leasedesk::sealing_test
