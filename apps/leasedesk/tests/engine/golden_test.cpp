// Golden results: representative leases calculated end to end, their compact result
// JSON compared byte for byte with reviewed fixtures in golden/. Each fixture pairs
// `<name>.input.json` ({"financialYearEndMonth": m, "input": {...}}) with
// `<name>.result.json` (the compact result and a final newline).
//
// After a deliberate change of the results, rewrite the result files with
//   LEASEDESK_UPDATE_GOLDEN=1 build/tests/leasedesk_tests --gtest_filter='Golden*'
// and review every changed figure (golden/README.md) before committing them.

#include "native/testing/source_path.h"
#include "engine/compile_lease.h"
#include "journal_text.h"
#include "native/json_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace leasedesk {
namespace {

const std::filesystem::path kGoldenDir = tolvar::testing::source_path(__FILE__).parent_path() / "golden";

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool updating() {
  const char* flag = std::getenv("LEASEDESK_UPDATE_GOLDEN");
  return flag != nullptr && std::string(flag) == "1";
}

// The calculated result of a fixture as compact JSON with a final newline.
std::string calculated(const std::string& name) {
  const std::string text = read_text(kGoldenDir / (name + ".input.json"));
  const auto tree = tolvar::parse_json_strict(text);
  EXPECT_TRUE(tree.ok()) << name << ": " << (tree.ok() ? "" : tree.error());
  if (!tree.ok()) return {};
  const auto input = read_lease_input(tree->at("input"));
  EXPECT_TRUE(input.ok()) << name << ": " << (input.ok() ? "" : input.error());
  if (!input.ok()) return {};
  const auto month = tree->at("financialYearEndMonth").get<std::uint32_t>();
  const auto lease = compile_lease_input(*input, month);
  EXPECT_TRUE(lease.ok()) << name << ": " << (lease.ok() ? "" : lease.error());
  if (!lease.ok()) return {};
  if (lease->result.classification.treatment == Treatment::kCapitalize) {
    expect_balanced(lease->result.journals, name);
  }
  std::string out;
  write_calculation_result(lease->result, out);
  return out + "\n";
}

class Golden : public ::testing::TestWithParam<const char*> {};

TEST_P(Golden, ResultMatchesTheReviewedFixture) {
  const std::string name = GetParam();
  const std::string actual = calculated(name);
  ASSERT_FALSE(actual.empty());
  const std::filesystem::path expected_path = kGoldenDir / (name + ".result.json");
  if (updating()) {
    std::ofstream(expected_path, std::ios::binary | std::ios::trunc) << actual;
    GTEST_SKIP() << "rewrote " << expected_path << ": review it before committing";
  }
  ASSERT_TRUE(std::filesystem::exists(expected_path)) << expected_path;
  EXPECT_TRUE(actual == read_text(expected_path)) << name << " differs from " << expected_path;
}

INSTANTIATE_TEST_SUITE_P(Leases, Golden,
                         ::testing::Values("level_arrears", "advance", "sme_finance", "implicit_rate", "expensed",
                                           "two_modifications"));

}  // namespace
}  // namespace leasedesk
