// The CSV formula guard every CSV writer shares: the table of cases the page's guard
// (shared/web/src/csvGuard.ts) is held to as well, and ordinary texts left exactly as
// the rule before the invisible leads gave them.
#include "native/csv_guard.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/source_path.h"
#include "native/testing/xorshift.h"
#include "native/white_space.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tolvar {
namespace {

TEST(CsvGuard, EveryCaseOfTheSharedTable) {
  const auto path = tolvar::testing::source_path(__FILE__).parent_path() / "csv_guard_cases.json";
  auto cases = parse_json_strict(tolvar::testing::read_file(path));
  ASSERT_TRUE(cases.ok()) << cases.error();
  ASSERT_GE(cases->size(), 50u);
  for (const Json& c : *cases) {
    const std::string text = c["text"].get<std::string>();
    EXPECT_EQ(guard_csv_text(text), c["guarded"].get<std::string>()) << c["why"].get<std::string>() << ": " << text;
    EXPECT_EQ(guard_csv_text(guard_csv_text(text)), guard_csv_text(text)) << "guarding twice: " << text;
  }
}

// Texts of ordinary characters, tabs and CRs among them: guarded exactly when the
// first character after leading white space starts a formula, unless a plain number.
TEST(CsvGuard, OrdinaryTextsKeepTheirRule) {
  const std::vector<std::string> pieces = {"=", "+", "-", "@", " ", "\t", "\r", "\xC2\xA0", "0", "7", ".", "e",
                                           "A", "'", ",", "\"", "(", "\xE2\x80\x94", "\xE3\x80\x80"};
  const auto rule = [](const std::string& text) {
    const std::string rest = trim_unicode_white_space(text);
    const bool formula =
        !rest.empty() && (rest.front() == '=' || rest.front() == '+' || rest.front() == '-' || rest.front() == '@');
    return formula && !is_plain_number(text) ? "'" + text : text;
  };
  tolvar::testing::XorShift random(0x9E3779B97F4A7C15ULL);
  const auto next = [&random] { return random.next(); };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t length = next() % 7;
    for (std::size_t i = 0; i < length; ++i) text += pieces[next() % pieces.size()];
    EXPECT_EQ(guard_csv_text(text), rule(text)) << text;
  }
}

}  // namespace
}  // namespace tolvar
