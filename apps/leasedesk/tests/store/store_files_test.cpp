// The register and configuration files on real files: defaults of a missing file,
// reading never writing, the refusals with their prefixes, and the written form.
#include "store/app_config_store.h"
#include "store/register_store.h"
#include "store/store_files.h"
#include "store/workspace_store.h"

#include "../support/native_test_support.h"

#include <thread>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;

TEST(RegisterFile, MissingReadsAsTheDefaultRegisterAndStaysMissing) {
  TempDir dir;
  // register_file records a test failure when loading is refused, so this line also requires that
  // a missing file is no error.
  const LeasePortfolio portfolio = register_file(dir.path());
  EXPECT_EQ(portfolio.schema_version, 1u);
  EXPECT_EQ(portfolio.register_name, "Lease Register");
  EXPECT_TRUE(portfolio.leases.empty());
  EXPECT_FALSE(fs::exists(register_path(dir.path())));
}

TEST(RegisterFile, ReadsWhatTheTextHoldsOrRefusesWithThePrefix) {
  struct Case {
    std::string text;
    std::string outcome;  // register name read, or the start of the refusal
  };
  // An unknown member such as "owner" does not stop the reading, while text after the closing
  // brace, a repeated member or a map in place of the list does. The byte \xFF is not valid UTF-8
  // and is refused with the reading prefix, not the JSON one.
  for (const Case& c : {
           Case{R"({"leases": []})", "Lease Register"},
           Case{R"({"leases": [], "registerName": "Branches", "owner": "kept out"})", "Branches"},
           Case{R"({"leases": []} })", "Lease portfolio contains invalid JSON: "},
           Case{R"({"leases": [], "leases": []})", "Lease portfolio contains invalid JSON: "},
           Case{R"({"leases": {}})", "Lease portfolio contains invalid JSON: invalid type: map"},
           Case{R"({"registerName": null})", "Lease portfolio contains invalid JSON: "},
           Case{"{\"registerName\": \"\xFF\"}", "Cannot read lease portfolio: "},
       }) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    write_file(register_path(dir.path()), c.text);
    auto portfolio = load_lease_portfolio(dir.path());
    // A text that loads must give exactly the outcome as its name, so a case meant to be refused
    // also fails here if it is accepted.
    if (portfolio.ok()) EXPECT_EQ(portfolio->register_name, c.outcome);
    else EXPECT_TRUE(portfolio.error().starts_with(c.outcome)) << portfolio.error();
    EXPECT_EQ(read_file(register_path(dir.path())), c.text) << "reading never writes";
  }
}

TEST(RegisterFile, RefusalNamesTheLineAndColumn) {
  TempDir dir;
  write_file(register_path(dir.path()), "{\n  \"leases\": []\n}\nx");
  auto portfolio = load_lease_portfolio(dir.path());
  ASSERT_FALSE(portfolio.ok());
  EXPECT_NE(portfolio.error().find("line 4"), std::string::npos) << portfolio.error();
}

TEST(RegisterFile, SavedFormIsPrettySortedAndDropsUnknownMembers) {
  TempDir dir;
  // The members stand out of order here, with "owner" between the two known ones, so the saved
  // text can't match by merely repeating the input.
  write_file(register_path(dir.path()), R"({"leases": [], "owner": "dropped", "registerName": "Branches"})");
  LeasePortfolio portfolio = register_file(dir.path());
  portfolio.leases.push_back(stored_lease("lease-1", "company-1"));
  portfolio.leases.push_back(stored_lease("lease-2", std::nullopt));
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  const std::string text = read_file(register_path(dir.path()));
  EXPECT_TRUE(text.starts_with("{\n  \"leases\": [\n")) << text.substr(0, 40);
  EXPECT_FALSE(text.ends_with("\n"));
  EXPECT_EQ(text.find("owner"), std::string::npos);
  EXPECT_NE(text.find("\"companyId\": null"), std::string::npos) << "a lease of no company is written with null";
  EXPECT_EQ(register_file(dir.path()), portfolio);
  // The save goes through a temporary sibling, which must be gone once the save has succeeded.
  EXPECT_FALSE(fs::exists(dir.path() / "lease_register.tmp"));
}

TEST(RegisterFile, SavedBytesAreTheWholeTreePrintedAtEverySize) {
  // Leases are printed a few dozen at a time on several threads: the file must hold
  // them in register order, whole, at sizes on either side of a batch.
  TempDir dir;
  // 63, 64 and 65 lie around one multiple of 64, and 130 is two times 64 with 2 left over; 0
  // covers the empty list. The folder is shared, so each size replaces the file of the one before.
  for (const std::size_t size : {0u, 1u, 2u, 63u, 64u, 65u, 130u}) {
    SCOPED_TRACE(size);
    LeasePortfolio portfolio{3, "Branches \"Karoo\"", {}};
    for (std::size_t i = 0; i < size; ++i) {
      // Every fifth lease, from the first on, has no company. The lease numbers run down from
      // KRO-1000 while the ids run up, so output sorted by lease number would not match the
      // register order.
      LeaseRecord lease = stored_lease("lease-" + std::to_string(i), i % 5 == 0 ? std::nullopt : std::optional<std::string>("company-1"),
                                       "KRO-" + std::to_string(1000 - i));
      // Zero to six leading letters give neighbouring leases different lengths, and the accented
      // letter and line break bring in text beyond plain ASCII and a character that JSON must
      // escape.
      lease.input.contract.provider = std::string(i % 7, 'x') + "Mokoena Properties \u00e9\n";
      lease.input.financial.payment_amount = Decimal::from_int(12850 + static_cast<std::int64_t>(i));
      portfolio.leases.push_back(std::move(lease));
    }
    ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
    // The text printed from the whole register in one call is the reference for the file. Reading
    // it back afterwards shows that no value was lost on the way.
    EXPECT_EQ(read_file(register_path(dir.path())), register_to_pretty_json(portfolio));
    EXPECT_EQ(register_file(dir.path()), portfolio);
  }
}

TEST(RegisterFile, ConcurrentWritesOfOneTargetNeverInterleave) {
  // The atomic write's temporary sibling has a fixed name: without the atomic write's
  // lock per file two threads would write into one temporary file.
  TempDir dir;
  std::vector<std::thread> writers;
  // The threads only count failures, which needs an atomic; the expectation itself is made on the
  // main thread after the joins.
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        LeasePortfolio portfolio;
        // Each register holds 1 to 13 leases: thread 0 starts with 1, and thread 1 at i = 5 has (7
        // + 5) % 13 + 1 = 13. With such different lengths, mixed writes would be likely to leave
        // broken JSON.
        for (int k = 0; k <= (t * 7 + i) % 13; ++k) {
          portfolio.leases.push_back(stored_lease("lease-" + std::to_string(t) + "-" + std::to_string(k), "c"));
        }
        if (!save_lease_portfolio(dir.path(), portfolio).ok()) ++failures;
      }
    });
  }
  // All writers must have finished before the count and the file are read.
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  // Which write comes last depends on the scheduling, so the test asks only that the file loads
  // whole, not whose leases it holds.
  EXPECT_TRUE(load_lease_portfolio(dir.path()).ok());
}

TEST(AppConfigFile, DefaultsStoredValuesAndRefusals) {
  struct Case {
    std::optional<std::string> text;  // none: no file
    std::string outcome;              // "theme/currency/eula/version" read, or the start of the refusal
  };
  // Only "theme" is required: a file with just a currency is refused, while the other members fall
  // back to their defaults. Values are not checked against a list, as "rand" is read back as it
  // stands.
  for (const Case& c : {
           Case{std::nullopt, "light/ZAR/false/null"},
           Case{R"({"theme": "dark"})", "dark/ZAR/false/null"},
           Case{R"({"theme": "system", "defaultCurrency": "rand", "eulaAccepted": true, "eulaVersionAccepted": "3"})",
                "system/rand/true/3"},
           Case{R"({"theme": "light", "extra": [1, 2]})", "light/ZAR/false/null"},
           Case{R"({"defaultCurrency": "USD"})", "App config contains invalid JSON: missing field `theme`"},
           Case{R"({"theme": "a", "theme": "b"})", "App config contains invalid JSON: "},
           Case{R"({"theme": "dark", "eulaAccepted": "yes"})", "App config contains invalid JSON: invalid type"},
           Case{R"({"theme": "dark"} [])", "App config contains invalid JSON: "},
       }) {
    SCOPED_TRACE(c.text.value_or("(no file)"));
    TempDir dir;
    if (c.text) write_file(app_config_path(dir.path()), *c.text);
    auto config = load_app_config(dir.path());
    if (config.ok()) {
      // The four values are joined into one text so that a single comparison covers them; a
      // version that was never accepted is shown as "null".
      EXPECT_EQ(config->theme + "/" + config->default_currency + "/" + (config->eula_accepted ? "true" : "false") +
                    "/" + config->eula_version_accepted.value_or("null"),
                c.outcome);
    } else {
      EXPECT_TRUE(config.error().starts_with(c.outcome)) << config.error();
    }
    EXPECT_EQ(fs::exists(app_config_path(dir.path())), c.text.has_value()) << "reading never creates the file";
  }
}

TEST(AppConfigFile, WrittenWithMembersInKeyOrder) {
  TempDir dir;
  AppConfig config;
  config.theme = "dark";
  config.default_currency = "NAD";
  ASSERT_TRUE(write_app_config(dir.path(), config).ok());
  // The theme is set first but written last, because the order follows the keys. The version
  // without a value is written as null, not left out, and no line break ends the file.
  EXPECT_EQ(read_file(app_config_path(dir.path())),
            "{\n  \"defaultCurrency\": \"NAD\",\n  \"eulaAccepted\": false,\n  \"eulaVersionAccepted\": null,\n"
            "  \"theme\": \"dark\"\n}");
  EXPECT_EQ(load_app_config(dir.path()).value(), config);
}

}  // namespace
}  // namespace leasedesk
