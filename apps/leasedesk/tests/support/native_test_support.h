#pragma once
// Shared pieces of leasedesk's native tests: the shared temporary folder and file
// reads, and the shared program fixture after the start-up hook.

#include "lib/leasedesk_program.h"
#include "lib/start_up.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/program_fixture.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace leasedesk::testing {

namespace fs = std::filesystem;

using tolvar::testing::read_file;
using tolvar::testing::TempDir;
using tolvar::testing::write_file;

inline tolvar::Json read_json_file(const fs::path& path) {
  auto parsed = tolvar::parse_json_strict(read_file(path));
  EXPECT_TRUE(parsed.ok()) << path << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? *parsed : tolvar::Json();
}

// The program as it runs, in a temporary app data folder, after its start-up hook.
class ProgramFixture : public tolvar::testing::ProgramFixture {
 protected:
  ProgramFixture()
      : tolvar::testing::ProgramFixture({.describe = describe_leasedesk, .queued_dialogs = false, .start_up = true}) {}

  fs::path file(std::string_view name) const { return dir.path() / name; }
};

}  // namespace leasedesk::testing

#include "records/lease_record.h"
#include "store/register_store.h"

namespace leasedesk::testing {

// A stored lease with no result, enough for the register commands.
inline LeaseRecord stored_lease(std::string id, std::optional<std::string> company_id, std::string number = {}) {
  LeaseRecord lease;
  lease.id = std::move(id);
  lease.company_id = std::move(company_id);
  lease.input.contract.lease_number = number.empty() ? lease.id : std::move(number);
  lease.input.contract.start_date = "2025-01-01";
  lease.input.contract.contract_end_date = "2027-12-31";
  lease.updated_at = "2025-01-01T00:00:00+00:00";
  return lease;
}

inline LeasePortfolio register_file(const fs::path& dir) {
  auto portfolio = load_lease_portfolio(dir);
  EXPECT_TRUE(portfolio.ok()) << (portfolio.ok() ? "" : portfolio.error());
  return portfolio.ok() ? *portfolio : LeasePortfolio{};
}

inline std::vector<std::string> lease_ids(const LeasePortfolio& portfolio) {
  std::vector<std::string> ids;
  for (const auto& lease : portfolio.leases) ids.push_back(lease.id);
  return ids;
}

}  // namespace leasedesk::testing

namespace leasedesk::testing {

// A three-year monthly lease as the page sends it, with no modifications.
inline tolvar::OrderedJson lease_input_json(std::string lease_number = "LSE-001", double asset_value = 450000.0) {
  return tolvar::OrderedJson::parse(R"({
    "framework": "fullIfrs",
    "contract": {"leaseNumber": "", "provider": "Cape Office Parks (Pty) Ltd", "startDate": "2025-01-01",
                 "contractEndDate": "2027-12-31", "assetValue": 0},
    "financial": {"borrowingRatePercent": 11.25, "paymentFrequency": "arrears", "paymentInterval": "monthly",
                  "paymentAmount": 15000, "rateSource": "incrementalBorrowing"},
    "modifications": []
  })")
      .patch(tolvar::OrderedJson::array({{{"op", "replace"}, {"path", "/contract/leaseNumber"}, {"value", lease_number}},
                                         {{"op", "replace"}, {"path", "/contract/assetValue"}, {"value", asset_value}}}));
}

}  // namespace leasedesk::testing

namespace leasedesk::testing {

// A twelve-month lease under the short-term exemption (expensed).
inline tolvar::OrderedJson short_term_input_json(std::string lease_number = "STL-001", double asset_value = 54000.0) {
  tolvar::OrderedJson input = lease_input_json(std::move(lease_number), asset_value);
  input["contract"]["contractEndDate"] = "2025-12-31";
  input["financial"]["paymentAmount"] = 4500;
  input["ifrs16Exemptions"] = {{"shortTermExemption", true}, {"lowValueExemption", false}};
  return input;
}

}  // namespace leasedesk::testing

#include "core/decimal.h"

namespace leasedesk::testing {

// A register and workspace saved by an earlier build, copied from a fixture folder
// before the program starts on them.
class SavedFolderFixture : public ProgramFixture {
 protected:
  explicit SavedFolderFixture(fs::path saved_folder) : saved_folder_(std::move(saved_folder)) {}

  void SetUp() override {
    for (const char* name : {"lease_register.json", "tolvar_workspace.json"}) {
      fs::copy_file(saved_folder_ / name, dir.path() / name);
    }
    ProgramFixture::SetUp();
  }

  // The lease of that number in a get_leases view.
  tolvar::OrderedJson listed(const tolvar::OrderedJson& view, const std::string& number) {
    for (const auto& lease : view["leases"]) {
      if (lease["input"]["contract"]["leaseNumber"] == number) return lease;
    }
    ADD_FAILURE() << number << " not listed";
    return {};
  }

 private:
  fs::path saved_folder_;
};

// An amount of a reply (a string or a number) as an exact decimal.
inline Decimal decimal_of(const tolvar::OrderedJson& value) {
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  auto parsed = Decimal::parse(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? *parsed : Decimal();
}

}  // namespace leasedesk::testing
