// The workspace rules: framework texts, the checks of a new company in their order,
// removal, the active-company lookup, and ids that stay unique.
#include "companies/companies.h"
#include "companies/ids.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace leasedesk {
namespace {

// Runs the workspace functions on small in-memory states and compares the whole outcome: the
// result, the exact refusal text and the state left behind. with_companies builds the starting
// states of the company tests: ids company-1, company-2 and on in the order of the names, year-end
// month 12, the first company active, and no active id for an empty list. Ids are unique across
// the process, so tests that make them share that state; the one test that expects a fixed id
// therefore sets its clock years ahead of the system clock.
WorkspaceState with_companies(std::initializer_list<const char*> names) {
  WorkspaceState workspace;
  int n = 0;
  for (const char* name : names) {
    workspace.companies.push_back({"company-" + std::to_string(++n), name, AccountingFramework::kFullIfrs, 12});
  }
  if (!workspace.companies.empty()) workspace.active_company_id = workspace.companies.front().id;
  return workspace;
}

TEST(FrameworkText, ReadsTheSpellingsThePageMaySend) {
  struct Case {
    std::string text;
    std::optional<AccountingFramework> framework;
  };
  const std::string unknown = "Unknown framework '";
  // Case, outer blanks and the choice of space, hyphen or underscore between words do not matter.
  // In the last row a two-byte letter stands before IFRS16: a parser that dropped bytes outside
  // ASCII would accept it, so the row requires that such bytes count as part of the text.
  for (const Case& c : {Case{"fullIfrs", AccountingFramework::kFullIfrs}, Case{"  IFRS-16  ", AccountingFramework::kFullIfrs},
                        Case{"Full_IFRS", AccountingFramework::kFullIfrs}, Case{"full ifrs", AccountingFramework::kFullIfrs},
                        Case{"ifrsSme", AccountingFramework::kIfrsSme}, Case{"IFRS for SMEs", AccountingFramework::kIfrsSme},
                        Case{"ifrs_sme", AccountingFramework::kIfrsSme}, Case{"ifrs17", std::nullopt},
                        Case{"", std::nullopt}, Case{"IFRS 16 ", AccountingFramework::kFullIfrs},
                        Case{"\xC3\x89IFRS16", std::nullopt}}) {
    auto parsed = parse_framework_text(c.text);
    if (c.framework) {
      ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
      EXPECT_EQ(*parsed, *c.framework) << c.text;
    } else {
      ASSERT_FALSE(parsed.ok()) << c.text;
      EXPECT_EQ(parsed.error(), unknown + c.text +
                                    "'. Use 'fullIfrs' (Full IFRS / IFRS 16) or 'ifrsSme' (IFRS for SMEs).");
    }
  }
}

TEST(AddCompany, ChecksInOrderAndChangesNothingWhenRefused) {
  struct Case {
    WorkspaceState workspace;
    std::string name;
    std::uint32_t month;
    std::string refusal;
  };
  // Five companies is the full workspace, so any further one meets the limit.
  const auto five = with_companies({"A", "B", "C", "D", "E"});
  // Rows that break two rules at once show which check comes first, by the sentence that returns.
  // A blank name with month 13 gives the name sentence, and so does an empty name in a full
  // workspace; a full workspace with month 13 gives the limit, and a duplicate name with month 13
  // gives the duplicate. No row sets the limit against the duplicate.
  for (const Case& c : {
           Case{with_companies({"A"}), "   ", 13, "Company name is required."},
           Case{five, "Brand New", 13, "Maximum of 5 company profiles allowed."},
           Case{five, "", 3, "Company name is required."},
           Case{with_companies({"ACME (PTY) LTD"}), "  Acme (Pty) Ltd ", 13, "A company with this name already exists."},
           Case{with_companies({"A"}), "B", 0, "Financial year-end month must be between 1 and 12."},
           Case{with_companies({"A"}), "B", 13, "Financial year-end month must be between 1 and 12."},
       }) {
    // The call works on a copy, which leaves c.workspace as the reference for the comparison at
    // the end of the loop.
    WorkspaceState workspace = c.workspace;
    auto added = add_company(workspace, c.name, AccountingFramework::kFullIfrs, c.month, tolvar::system_time());
    ASSERT_FALSE(added.ok()) << c.name;
    EXPECT_EQ(added.error(), c.refusal) << c.name;
    EXPECT_EQ(workspace, c.workspace);
  }
}

TEST(AddCompany, StoresTheTrimmedNameCutToTwoHundredCharactersActivatesAndRecords) {
  WorkspaceState workspace = with_companies({"Karoo Logistics"});
  // Later than any id this process made from the system clock, so the id is the clock's own count.
  using namespace std::chrono;
  const tolvar::FixedClock clock(sys_days(year{2031} / March / 2) + hours{8} + minutes{30} + milliseconds{250});
  std::string long_name;
  // Characters of two bytes and one byte alternate, so a cut counted in bytes gives a different
  // name from one counted in characters.
  for (int i = 0; i < 250; ++i) long_name += (i % 2 == 0) ? "\xC3\xA9" : "a";  // é and a, 250 characters
  auto added = add_company(workspace, "  " + long_name + "\t", AccountingFramework::kIfrsSme, 12, clock);
  ASSERT_TRUE(added.ok()) << added.error();
  // The first 200 characters are 100 pairs of three bytes each, hence 300 bytes; a limit of 200
  // bytes would stop after 133 characters.
  EXPECT_EQ(added->name, long_name.substr(0, 300)) << "200 characters: 100 two-byte and 100 one-byte";
  EXPECT_EQ(added->accounting_framework, AccountingFramework::kIfrsSme);
  EXPECT_EQ(added->financial_year_end_month, 12u);
  ASSERT_EQ(workspace.companies.size(), 2u);
  EXPECT_EQ(workspace.companies.back(), *added);
  EXPECT_EQ(workspace.active_company_id, added->id);
  // 2 March 2031 is day 22,340 since the epoch; times 86,400 seconds, plus 30,600 for 08:30, that
  // is 1,930,206,600 seconds, and the 250 milliseconds supply the last three digits.
  EXPECT_EQ(added->id, "company-1930206600250");
  ASSERT_EQ(workspace.audit_log.size(), 1u);
  EXPECT_EQ(workspace.audit_log[0].timestamp, "2031-03-02T08:30:00.250+00:00");
  EXPECT_EQ(workspace.audit_log[0].action_type, AuditActionType::kCreateEntity);
  EXPECT_EQ(workspace.audit_log[0].target_id, added->id);
  EXPECT_EQ(workspace.audit_log[0].description, "Created new entity " + added->name);
  // A same-named company differs only beyond A-Z: accepted.
  EXPECT_TRUE(add_company(workspace, "KAROO LOGISTICS\xC3\xA9", AccountingFramework::kFullIfrs, 1, clock).ok());
}

// One workspace shrinks step by step, so each expectation depends on the removals before it. The
// active id stays while another company is removed, passes to a remaining company when its own
// goes, and the single company left at the end is refused.
TEST(RemoveCompany, KeepsOrderAndMovesTheActiveCompany) {
  WorkspaceState workspace = with_companies({"A", "B", "C"});
  workspace.active_company_id = "company-2";
  ASSERT_TRUE(remove_company(workspace, "company-3").ok());
  EXPECT_EQ(workspace.active_company_id, "company-2");
  ASSERT_TRUE(remove_company(workspace, "company-2").ok());
  EXPECT_EQ(workspace.active_company_id, "company-1");
  EXPECT_EQ(remove_company(workspace, "company-1").error(), "Cannot delete the last remaining entity.");
  WorkspaceState two = with_companies({"A", "B"});
  // An unknown id needs a workspace of two here, since with one company the refusal about the last
  // entity could answer instead.
  EXPECT_EQ(remove_company(two, "company-9").error(), "Company 'company-9' not found.");
  EXPECT_EQ(two, with_companies({"A", "B"}));
}

TEST(RemoveCompanyLeases, KeepsEveryOtherLeaseInOrder) {
  LeasePortfolio portfolio;
  for (auto [id, company] : std::initializer_list<std::pair<const char*, const char*>>{
           {"l1", "c1"}, {"l2", "c2"}, {"l3", nullptr}, {"l4", "c1"}, {"l5", "c2"}}) {
    LeaseRecord lease;
    lease.id = id;
    // A null company leaves company_id unset on l3, and a lease without a company must survive the
    // removal of c1's leases.
    if (company) lease.company_id = company;
    portfolio.leases.push_back(lease);
  }
  // The return value is the number of leases removed, here l1 and l4.
  EXPECT_EQ(remove_company_leases(portfolio, "c1"), 2u);
  std::vector<std::string> ids;
  for (const auto& lease : portfolio.leases) ids.push_back(lease.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"l2", "l3", "l5"}));
}

TEST(FindCompanyProfile, IsTheActiveCompanyByExactId) {
  WorkspaceState workspace = with_companies({"A", "B"});
  workspace.active_company_id = "company-2";
  EXPECT_EQ(find_company_profile(workspace)->name, "B");
  // Only the case differs from an existing id, which is enough for the lookup to fail.
  workspace.active_company_id = "COMPANY-2";
  EXPECT_EQ(find_company_profile(workspace).error(), "Active company profile not found.");
}

TEST(Ids, MillisecondsSinceTheEpochUniqueWithinTheProcess) {
  // Taken before any id is made, so it is a lower bound for every count. There is no upper bound
  // to test, because ids made faster than one a millisecond have to run ahead of the clock.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch()).count();
  std::set<std::string> ids;
  std::vector<std::thread> makers;
  std::mutex guard;
  for (int t = 0; t < 4; ++t) {
    makers.emplace_back([&] {
      for (int i = 0; i < 500; ++i) {
        // Lease and company ids alternate and lose their prefix below, so the set reaches 2000
        // only if both kinds never share a count. The id is made before the lock is taken, which
        // lets the four threads race in the id functions; the mutex guards the set alone.
        std::string id = (i % 2 == 0) ? new_lease_id(tolvar::system_time()) : new_company_id(tolvar::system_time());
        std::lock_guard<std::mutex> hold(guard);
        ids.insert(id.substr(id.find('-') + 1));
      }
    });
  }
  // The set is read without the mutex from here on, which is sound only after every maker has been
  // joined.
  for (auto& maker : makers) maker.join();
  EXPECT_EQ(ids.size(), 2000u) << "no two ids share a count, even in one millisecond";
  for (const std::string& count : ids) {
    // A count of milliseconds has 13 digits from 2001 until the year 2286.
    EXPECT_EQ(count.size(), 13u);
    EXPECT_GE(std::stoll(count), before);
  }
  const std::string id = new_company_id(tolvar::system_time());
  EXPECT_TRUE(id.starts_with("company-"));
  EXPECT_TRUE(new_lease_id(tolvar::system_time()).starts_with("lease-"));
}

TEST(Ids, MoveOnWhileTheIdIsTaken) {
  std::vector<std::string> asked;
  // The callback answers whether a candidate is taken. It adds the candidate first and counts
  // afterwards, so candidates one to three are refused with sizes 1, 2 and 3, and the fourth is
  // accepted.
  const std::string id = new_lease_id(tolvar::system_time(), [&](std::string_view candidate) {
    asked.emplace_back(candidate);
    return asked.size() <= 3;  // the first three are in use
  });
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(id, asked.back());
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), 4u);
}

}  // namespace
}  // namespace leasedesk
