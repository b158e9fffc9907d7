// The files an import writes, byte for byte: a fixed import into a saved data folder
// leaves the register stored in fixtures/ (lease ids numbered by first appearance and
// the save times blanked, as both come from the system clock), and its reply carries
// the register view get_leases gives of that register.
#include "companies/company_state.h"
#include "lib/leasedesk_program.h"
#include "lib/start_up.h"
#include "native/clock.h"
#include "native/testing/files.h"
#include "native/testing/source_path.h"
#include "native/testing/temp_dir.h"
#include "records/lease_record.h"
#include "sealing/register_view.h"
#include "shell/context.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include "import_sheet_support.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace leasedesk {
namespace {

namespace fs = std::filesystem;
using tolvar::OrderedJson;

const fs::path kTests = tolvar::testing::source_path(__FILE__).parent_path().parent_path();
const fs::path kSavedFolder = kTests / "commands" / "fixtures" / "leases_saved_before_contractual_payments";
const fs::path kExpectedRegister = kTests / "import" / "fixtures" / "imported_register.json";

// The register text with what the system clock chose replaced: each lease id by its
// number of first appearance, each save time by one placeholder.
std::string without_clock(const std::string& text) {
  static const std::regex updated(R"re("updatedAt": "[^"]*")re");
  std::string out = std::regex_replace(text, updated, R"("updatedAt": "<saved>")");
  static const std::regex lease_id("lease-[0-9]+");
  std::map<std::string, std::string> numbered;
  std::string renamed;
  auto at = out.cbegin();
  for (std::sregex_iterator it(out.cbegin(), out.cend(), lease_id), end; it != end; ++it) {
    renamed.append(at, (*it)[0].first);
    auto [entry, added] = numbered.try_emplace(it->str(), "lease-" + std::to_string(numbered.size() + 1));
    renamed += entry->second;
    at = (*it)[0].second;
  }
  renamed.append(at, out.cend());
  return renamed;
}

TEST(ImportRegisterBytes, AFixedImportWritesTheStoredRegisterAndRepliesWithItsView) {
  tolvar::testing::TempDir dir;
  fs::copy(kSavedFolder, dir.path(), fs::copy_options::recursive);
  const tolvar::FixedClock clock(std::chrono::system_clock::from_time_t(1765790142));  // 2025-12-15T09:15:42Z
  tolvar::shell::Program program = describe_leasedesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.data_dir_override = dir.path(), .clock = &clock}};
  ASSERT_TRUE(start_up(ctx).ok());
  const WorkspaceState workspace = copy_workspace(ctx.state<CompanyState>()).value();

  // Trimmed numbers, an amount with cents, take-on differences above a cent (warned),
  // another rate and an amount with more digits than the file's number form keeps.
  const std::vector<std::vector<std::string>> rows = {
      testing::valid_row(" IMP-1 ", "1234.5", "1000"),
      testing::valid_row("IMP-2"),
      {"IMP-3", "Harbour Fleet (Pty) Ltd", "2025-03-01", "2030-02-28", "2026-06-30", "812345.678901234567",
       "799000.10", "11.25"},
  };
  const OrderedJson args = {{"request",
                             {{"activeCompanyId", workspace.active_company_id},
                              {"xlsxContent", testing::import_workbook(rows)}}}};
  auto reply = program.find_command("import_leases")->wire(ctx, args);
  ASSERT_TRUE(reply.ok()) << reply.error().dump();

  const std::string written = tolvar::testing::read_file(register_path(dir.path()));
  EXPECT_EQ(without_clock(written), tolvar::testing::read_file(kExpectedRegister));

  auto stored = read_register(written);
  ASSERT_TRUE(stored.ok()) << stored.error();
  const CompanyProfile& company = workspace.companies.front();
  ASSERT_EQ(company.id, workspace.active_company_id);
  const std::string view = write_portfolio_response(verify_company_leases(*stored, company));
  const std::string& text = reply->text;
  const std::string lead = R"({"importedCount":3,"warnings":[)";
  ASSERT_TRUE(text.starts_with(lead)) << text.substr(0, 200);
  const std::size_t portfolio = text.find(R"(],"portfolio":)");
  ASSERT_NE(portfolio, std::string::npos);
  EXPECT_EQ(text.substr(portfolio + 14), view + "}");
  // Each row's warnings, in row order.
  const std::string warnings = text.substr(lead.size(), portfolio - lead.size());
  EXPECT_NE(warnings.find("Row 2: liability_at_import (1234.5)"), std::string::npos) << warnings;
  EXPECT_LT(warnings.find("Row 2:"), warnings.find("Row 4:")) << warnings;
}

}  // namespace
}  // namespace leasedesk
