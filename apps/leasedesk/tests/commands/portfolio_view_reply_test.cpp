// The register view written in one pass from the file is byte for byte the view the
// register's records give when loaded whole, verified and written.
#include "commands/portfolio_view_reply.h"

#include "native/testing/files.h"
#include "native/testing/source_path.h"
#include "native/testing/temp_dir.h"
#include "sealing/register_view.h"
#include "store/register_store.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

namespace fs = std::filesystem;

// The register of leases saved before contractual payments, copied into `dir` and loaded.
LeasePortfolio copied_fixture(const tolvar::testing::TempDir& dir) {
  const fs::path fixture = tolvar::testing::source_path(__FILE__).parent_path() / "fixtures" / "leases_saved_before_contractual_payments";
  fs::copy_file(fixture / "lease_register.json", dir.path() / "lease_register.json");
  auto portfolio = load_lease_portfolio(dir.path());
  EXPECT_TRUE(portfolio.ok()) << portfolio.error();
  return portfolio.ok() ? *portfolio : LeasePortfolio{};
}

TEST(PortfolioViewReply, OnePassGivesTheBytesOfTheWholeRead) {
  tolvar::testing::TempDir dir;
  const LeasePortfolio portfolio = copied_fixture(dir);
  ASSERT_FALSE(portfolio.leases.empty());
  std::vector<std::string> companies{"no-such-company"};
  for (const LeaseRecord& lease : portfolio.leases) {
    if (lease.company_id) companies.push_back(*lease.company_id);
  }
  for (const std::string& id : companies) {
    for (const auto framework : {AccountingFramework::kFullIfrs, AccountingFramework::kIfrsSme}) {
      const CompanyProfile company{id, "Company", framework, 2};
      const std::string whole = write_portfolio_response(verify_company_leases(portfolio, company));
      auto streamed = read_portfolio_view_text(dir.path(), company);
      ASSERT_TRUE(streamed.ok()) << streamed.error();
      EXPECT_EQ(streamed->text, whole) << id;
      EXPECT_EQ(portfolio_view_text(portfolio, company).text, whole) << id;
    }
  }
  // A damaged register is refused with the loader's own sentence.
  tolvar::testing::write_file(dir.path() / "lease_register.json", "{\"leases\": [1,]}");
  auto refused = read_portfolio_view_text(dir.path(), CompanyProfile{companies[0], "C", AccountingFramework::kFullIfrs, 2});
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), load_lease_portfolio(dir.path()).error());
}

// Many more leases than workers, some of another company and some whose id no longer
// matches their seal: the view still lists the company's leases in register order, with
// the blocked ones named in that order, byte for byte as the whole read writes it.
TEST(PortfolioViewReply, ManyLeasesKeepRegisterOrder) {
  tolvar::testing::TempDir dir;
  const LeasePortfolio saved = copied_fixture(dir);
  ASSERT_FALSE(saved.leases.empty());
  const std::string company_id = *saved.leases.front().company_id;
  LeasePortfolio many = saved;
  many.leases.clear();
  for (int copy = 0; copy < 30; ++copy) {
    for (const LeaseRecord& lease : saved.leases) {
      LeaseRecord changed = lease;
      if (copy > 0) changed.id = lease.id + "-" + std::to_string(copy);
      if (copy % 4 == 3) changed.company_id = "another-company";
      many.leases.push_back(std::move(changed));
    }
  }
  ASSERT_TRUE(save_lease_portfolio(dir.path(), many).ok());
  const CompanyProfile company{company_id, "Company", AccountingFramework::kFullIfrs, 2};
  const std::string whole = write_portfolio_response(verify_company_leases(many, company));
  for (int run = 0; run < 3; ++run) {
    auto streamed = read_portfolio_view_text(dir.path(), company);
    ASSERT_TRUE(streamed.ok()) << streamed.error();
    ASSERT_EQ(streamed->text, whole);
    ASSERT_EQ(portfolio_view_text(many, company).text, whole);
  }
}

// One unreadable lease deep in a register of many more leases than workers, wherever it
// falls among them: the one pass gives up without waiting forever, and the register is
// refused with the loader's own sentence.
TEST(PortfolioViewReply, AnUnreadableLeaseAmongManyIsRefusedAsTheLoaderRefusesIt) {
  tolvar::testing::TempDir dir;
  const LeasePortfolio saved = copied_fixture(dir);
  ASSERT_FALSE(saved.leases.empty());
  const LeaseRecord first = saved.leases.front();
  LeasePortfolio many = saved;
  many.leases.clear();
  for (int copy = 0; copy < 200; ++copy) {
    LeaseRecord changed = first;
    changed.id = "lease-" + std::to_string(copy);
    many.leases.push_back(std::move(changed));
  }
  ASSERT_TRUE(save_lease_portfolio(dir.path(), many).ok());
  const fs::path file = dir.path() / "lease_register.json";
  const std::string text = tolvar::testing::read_file(file);
  const CompanyProfile company{*first.company_id, "Company", AccountingFramework::kFullIfrs, 2};
  for (const int broken : {0, 7, 63, 150, 199}) {
    std::string damaged = text;
    const std::string id = "\"lease-" + std::to_string(broken) + "\"";
    const auto at = damaged.find(id);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, id.size(), std::to_string(broken));
    tolvar::testing::write_file(file, damaged);
    const auto loaded = load_lease_portfolio(dir.path());
    ASSERT_FALSE(loaded.ok()) << broken;
    auto refused = read_portfolio_view_text(dir.path(), company);
    ASSERT_FALSE(refused.ok()) << broken;
    EXPECT_EQ(refused.error(), loaded.error()) << broken;
  }
}

}  // namespace
}  // namespace leasedesk
