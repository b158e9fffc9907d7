// The cell rules of the CSV files: quoting, the formula guard (also over a whole
// CSV text), amount and percent cells, and file name stems.
#include "exports/csv_cell_guard.h"
#include "exports/csv_text.h"
#include "records/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace leasedesk {
namespace {

TEST(CsvRow, QuotesOnlyCellsThatNeedIt) {
  struct Case {
    std::vector<std::string> cells;
    std::string line;
  };
  for (const Case& c : std::vector<Case>{
           {{"Provider", "Acme, Inc."}, "Provider,\"Acme, Inc.\""},
           {{"Rent \"Year 1\""}, "\"Rent \"\"Year 1\"\"\""},
           {{"line\nbreak", "cr\r"}, "\"line\nbreak\",\"cr\r\""},
           {{" spaced ", "a;b", "it's", "'=1"}, " spaced ,a;b,it's,'=1"},
           {{"", "x", ""}, ",x,"},
           {{""}, ""},
           {{}, ""},
       }) {
    EXPECT_EQ(csv_row(c.cells), c.line);
  }
  EXPECT_EQ(join_csv_lines({"a", "", "b"}), "a\r\n\r\nb");
  EXPECT_EQ(join_csv_lines({}), "");
}

TEST(GuardCsvText, PutsAnApostropheBeforeFormulaStarts) {
  struct Case {
    std::string text;
    std::string guarded;
  };
  for (const Case& c : std::vector<Case>{
           {"=SUM(A1)", "'=SUM(A1)"},
           {"+27 21 555 0100", "'+27 21 555 0100"},
           {"-5", "-5"},  // a plain number stays a number
           {"-500.00", "-500.00"},
           {"1234.5", "1234.5"},
           {" -5", "' -5"},
           {"-5 ", "'-5 "},
           {"-1e3", "'-1e3"},
           {"-.5", "'-.5"},
           {"-5.", "'-5."},
           {"--5", "'--5"},
           {"-5-", "'-5-"},
           {"-", "'-"},
           {"+5", "'+5"},
           {"\xE2\x80\x8B=1", "'\xE2\x80\x8B=1"},  // after a zero-width space
           {"\xEF\xBB\xBF+1", "'\xEF\xBB\xBF+1"},  // after a zero-width no-break space
           {" \xE2\x80\x8B\xEF\xBB\xBF @x", "' \xE2\x80\x8B\xEF\xBB\xBF @x"},
           {"\xE2\x80\x8B-500.00", "'\xE2\x80\x8B-500.00"},
           {"\xE2\x80\x8Bplain", "\xE2\x80\x8Bplain"},
           {"@cmd", "'@cmd"},
           {"\t\n=1", "'\t\n=1"},
           {"\xC2\xA0=1", "'\xC2\xA0=1"},  // a no-break space is white space too
           {"\xE2\x80\x94 dash", "\xE2\x80\x94 dash"},
           {"A=B", "A=B"},
           {"'=1", "'=1"},
           {"", ""},
           {"   ", "   "},
       }) {
    EXPECT_EQ(guard_csv_text(c.text), c.guarded) << c.text;
  }
}

// Texts built from the characters that decide the guard, without zero-width
// characters: the guard still gives exactly what the rule before them gave (an
// apostrophe when the first character after white space starts a formula), except
// that a plain number stays a number.
TEST(GuardCsvText, OrdinaryTextsAreGuardedAsBeforeAndPlainNumbersNever) {
  const std::vector<std::string> pieces = {"=", "+", "-", "@", " ", "\t", "\xC2\xA0", "0", "7", ".", "e",
                                           "A", "'", ",", "\"", "(", "\xE2\x80\x94"};
  const auto old_rule = [](const std::string& text) {
    const std::string_view rest = trim_white_space(text);
    const bool formula =
        !rest.empty() && (rest.front() == '=' || rest.front() == '+' || rest.front() == '-' || rest.front() == '@');
    return formula ? "'" + text : text;
  };
  std::uint64_t seed = 0x2545F4914F6CDD1DULL;
  const auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  int numbers = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t length = next() % 7;
    for (std::size_t i = 0; i < length; ++i) text += pieces[next() % pieces.size()];
    if (is_plain_number(text)) {
      ++numbers;
      EXPECT_EQ(guard_csv_text(text), text) << text;
    } else {
      EXPECT_EQ(guard_csv_text(text), old_rule(text)) << text;
    }
    EXPECT_EQ(guard_csv_text(guard_csv_text(text)), guard_csv_text(text)) << "guarding twice: " << text;
  }
  EXPECT_GT(numbers, 50) << "the generator reaches plain numbers";
}

TEST(CsvCells, AmountsAreCutAndPercentsRoundedFromTheStoredDouble) {
  const auto dec = [](std::string_view text) { return Decimal::parse(text).value(); };
  EXPECT_EQ(decimal_cell(dec("1234.567")), "1234.56");
  EXPECT_EQ(decimal_cell(dec("-0.5")), "-0.50");
  EXPECT_EQ(decimal_cell(dec("7")), "7.00");
  EXPECT_EQ(decimal_cell(dec("-0.004")), "0.00");
  EXPECT_EQ(decimal_cell(dec("9.12345678912"), 10), "9.1234567891");
  EXPECT_EQ(double_cell(2.675, 2), "2.67");  // stored just below 2.675
  EXPECT_EQ(double_cell(1.005, 2), "1.00");  // stored just below 1.005
  EXPECT_EQ(double_cell(0.125, 2), "0.12");  // an exact half goes to the even digit
  EXPECT_EQ(double_cell(11.25, 4), "11.2500");
  EXPECT_EQ(double_cell(-0.001, 2), "0.00");
  EXPECT_EQ(double_cell(1e30, 2), "1000000000000000019884624838656.00");
  EXPECT_EQ(optional_percent_text(std::nullopt), "");
  EXPECT_EQ(optional_percent_text(10.4), "10.40");
}

TEST(FileNameStem, KeepsLettersDigitsAndDashes) {
  struct Case {
    std::string text;
    std::string stem;
  };
  for (const Case& c : std::vector<Case>{
           {"  ", "Unnamed"},
           {"", "Unnamed"},
           {"LEASE/2024 #7", "LEASE_2024__7"},
           {"***", ""},
           {"B\xC3\xBCro-1", "B_ro-1"},
           {" LS-001/A ", "LS-001_A"},
           {"_a_", "a"},
           {"=1", "1"},
           {"x\xF0\x9F\x98\x80y", "x_y"},  // one underscore for a four-byte character
           {"a\xFF\xFE" "b", "a__b"},      // stray bytes count one each
       }) {
    EXPECT_EQ(file_name_stem(c.text), c.stem) << c.text;
  }
}

TEST(GuardCsvCells, GuardsEveryFormulaCellOfAWholeText) {
  struct Case {
    std::string text;
    std::string guarded;
  };
  for (const Case& c : std::vector<Case>{
           {"Date,Lease Reference,Event Type,Actor\r\n\"14 Dec 2026, 10:15\",=HYPERLINK(\"x\"),DELETE_LEASE,User",
            "Date,Lease Reference,Event Type,Actor\r\n\"14 Dec 2026, 10:15\",'=HYPERLINK(\"x\"),DELETE_LEASE,User"},
           {"a,\"=1,2\",b", "a,\"'=1,2\",b"},
           {"\" +1\"\n@x", "\"' +1\"\n'@x"},
           {"-\r-", "'-\r'-"},
           {"-500.00,\"-1\",\xE2\x80\x8B-2", "-500.00,\"-1\",'\xE2\x80\x8B-2"},
           {"\xEF\xBB\xBF=1,ok", "\xEF\xBB\xBF'=1,ok"},
           {"'=1,\"'-2\"", "'=1,\"'-2\""},
           {"\"\"\"=q\"\"\",x", "\"\"\"=q\"\"\",x"},  // the cell is "=q" with its quotes: not a formula
           {"a,b\r\n", "a,b\r\n"},
           {"\"=open", "\"'=open"},  // an unclosed quote runs to the end
           {"", ""},
           {",,", ",,"},
       }) {
    EXPECT_EQ(guard_csv_cells(c.text), c.guarded) << c.text;
    EXPECT_EQ(guard_csv_cells(c.guarded), c.guarded) << "guarding twice changes nothing: " << c.guarded;
  }
}

}  // namespace
}  // namespace leasedesk
