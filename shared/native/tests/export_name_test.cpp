// The proposed file name of an Excel export, cleaned from the page's suggestion.
#include "native/export_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

struct NameCase {
  std::string suggested;
  std::string proposed;
};

class XlsxExportName : public ::testing::TestWithParam<NameCase> {};

TEST_P(XlsxExportName, CleansTheSuggestion) {
  EXPECT_EQ(tolvar::xlsx_export_name(GetParam().suggested, "Vatdesk reconciliation"), GetParam().proposed);
}

const std::string k200(200, 'a');
const std::string k150(150, 'a');

INSTANTIATE_TEST_SUITE_P(
    Names, XlsxExportName,
    ::testing::Values(
        NameCase{"Vatdesk working paper - Acme  Trading FY2025.xlsx", "Vatdesk working paper - Acme Trading FY2025.xlsx"},
        NameCase{"a:b*c?.xlsx", "a b c.xlsx"},
        NameCase{"Report.XLSX", "Report.xlsx"},
        NameCase{"Report.Xlsx", "Report.Xlsx.xlsx"},
        NameCase{"Report.xlsx.xlsx", "Report.xlsx.xlsx"},
        NameCase{"Report.xls", "Report.xls.xlsx"},
        NameCase{"", "Vatdesk reconciliation.xlsx"},
        NameCase{"   ", "Vatdesk reconciliation.xlsx"},
        NameCase{".xlsx", "Vatdesk reconciliation.xlsx"},
        NameCase{"???", "Vatdesk reconciliation.xlsx"},
        NameCase{k200, k150 + ".xlsx"},
        // The 150th character is followed by more text: exactly the first 150, less the blank at the end.
        NameCase{std::string(149, 'b') + " tail", std::string(149, 'b') + ".xlsx"},
        NameCase{"Acme\tTrading \n FY2025", "Acme Trading FY2025.xlsx"},
        NameCase{"Acme\xC2\xA0\xC2\xA0Trading", "Acme Trading.xlsx"},               // no-break spaces
        NameCase{"Acme\x7F" "Trading\xC2\x85.xlsx", "Acme Trading.xlsx"},          // DEL, NEL
        NameCase{"\"x\"<y>|z\\w/v", "x y z w v.xlsx"},
        NameCase{"Caf\xC3\xA9 \xE2\x82\xAC 2025", "Caf\xC3\xA9 \xE2\x82\xAC 2025.xlsx"},
        // Characters, not bytes, are counted: 151 two-byte letters keep 150.
        NameCase{[] { std::string s; for (int i = 0; i < 151; ++i) s += "\xC3\xA9"; return s; }(),
                 [] { std::string s; for (int i = 0; i < 150; ++i) s += "\xC3\xA9"; return s + ".xlsx"; }()}));

TEST(XlsxExportNameDefault, EachProgramGivesItsOwnStem) {
  EXPECT_EQ(tolvar::xlsx_export_name(" .xlsx ", "Tax Computation"), "Tax Computation.xlsx");
  EXPECT_EQ(tolvar::xlsx_export_name("Acme/Farms: 2026_TaxWorkbook_2026.xlsx", "Tax Computation"),
            "Acme Farms 2026_TaxWorkbook_2026.xlsx");
}

}  // namespace

namespace {

using tolvar::ExportNameRule;

// Bidirectional controls are dropped wherever they stand, in every rule, so the name
// in the dialog is the name on disk; everything else is cleaned as before.
struct BidiCase {
  std::string suggested;
  std::string proposed;
  const char* why;
};

TEST(ExportNameBidiControls, AreDroppedSoTheShownNameIsTheWrittenName) {
  const BidiCase cases[] = {
      {"na\u202Eme.exe", "name.exe.xlsx", "right-to-left override hiding an extension"},
      {"\u202Axlsx.exe\u202C", "xlsx.exe.xlsx", "embedding and its pop"},
      {"a\u200Eb\u200Fc", "abc.xlsx", "left-to-right and right-to-left marks"},
      {"\u2066x\u2067y\u2068z\u2069", "xyz.xlsx", "isolates"},
      {"\u061Ca", "a.xlsx", "Arabic letter mark"},
      {"Report\u202E.xlsx", "Report.xlsx", "a control before the suffix does not keep it"},
      {"\u202E \u202E", "Vatdesk reconciliation.xlsx", "only controls and blanks gives the default"},
      {"A \u202D B", "A B.xlsx", "a control between blanks leaves one blank"},
      {"\u200D\u200C", "\u200D\u200C.xlsx", "joiners are not bidirectional controls"},
  };
  for (const BidiCase& c : cases) {
    EXPECT_EQ(tolvar::xlsx_export_name(c.suggested, "Vatdesk reconciliation"), c.proposed) << c.why;
  }
}

struct RuleCase {
  std::string suggested;
  std::string proposed;
};

// Weekly sheets printed as HTML: no stem limit, ".html" as the suffix.
TEST(ExportNameRules, APrintFileNameFromASheetId) {
  const ExportNameRule print{".html", "diesel-week-sheet"};
  const RuleCase cases[] = {
      {"ACME:T01/2026-W27?", "ACME T01 2026-W27.html"},
      {"  */:<>  ", "diesel-week-sheet.html"},
      {"", "diesel-week-sheet.html"},
      {"ACME-T01-2026-W27.html", "ACME-T01-2026-W27.html"},
      {"ACME.HTML", "ACME.html"},
      {"ACME.Html", "ACME.Html.html"},
      {"a\x01" "b\x7F" "c\xC2\x9F" "d", "a b c d.html"},
      {std::string(300, 'x'), std::string(300, 'x') + ".html"},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(tolvar::export_name(c.suggested, print), c.proposed) << c.suggested;
}

// The evidence workbook: at most 200 bytes of stem, cut between characters.
TEST(ExportNameRules, AWorkbookStemIsCutByBytesAtACharacterBoundary) {
  const ExportNameRule workbook{".xlsx", "Tolvar_Diesel_Evidence", 200, ExportNameRule::Unit::kBytes};
  std::string euros;  // three bytes each: 66 make 198 bytes, the 67th would pass 200
  for (int i = 0; i < 70; ++i) euros += "\xE2\x82\xAC";
  const RuleCase cases[] = {
      {"Report: Q1/2025?.xlsx", "Report Q1 2025.xlsx"},
      {".xlsx", "Tolvar_Diesel_Evidence.xlsx"},
      {"\"*?", "Tolvar_Diesel_Evidence.xlsx"},
      {"Pack.Xlsx", "Pack.Xlsx.xlsx"},
      {std::string(201, 'a'), std::string(200, 'a') + ".xlsx"},
      {std::string(200, 'a'), std::string(200, 'a') + ".xlsx"},
      {euros, euros.substr(0, 198) + ".xlsx"},
      {std::string(199, 'a') + " b", std::string(199, 'a') + ".xlsx"},
  };
  for (const RuleCase& c : cases) EXPECT_EQ(tolvar::export_name(c.suggested, workbook), c.proposed) << c.suggested;
}

TEST(ExportNameRules, AJsonBackupHasNoLimit) {
  const ExportNameRule backup{".json", "fuelbook-backup"};
  EXPECT_EQ(tolvar::export_name("backup.JSON", backup), "backup.json");
  EXPECT_EQ(tolvar::export_name(" .json ", backup), "fuelbook-backup.json");
  EXPECT_EQ(tolvar::export_name(std::string(400, 'b'), backup), std::string(400, 'b') + ".json");
}

// Ordinary names (letters, digits, spaces, dashes, dots, underscores, accented letters)
// come out of the generalised cleaning exactly as the Excel rule always gave them.
TEST(ExportNameRules, OrdinaryNamesAreUnchangedByTheGeneralRule) {
  const std::vector<std::string> pieces = {"Acme", "Trading", "FY2025", "-", "_", "2026", "Caf\xC3\xA9", "v1.2", "Q1"};
  std::uint32_t seed = 7;
  for (int n = 0; n < 500; ++n) {
    std::string name;
    const int words = 1 + static_cast<int>((seed = seed * 1103515245u + 12345u) >> 28) % 6;
    for (int w = 0; w < words; ++w) {
      seed = seed * 1103515245u + 12345u;
      if (w > 0) name += ' ';
      name += pieces[(seed >> 16) % pieces.size()];
    }
    if (n % 3 == 0) name += ".xlsx";
    std::string stem = name.size() >= 5 && name.substr(name.size() - 5) == ".xlsx" ? name.substr(0, name.size() - 5) : name;
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    EXPECT_EQ(tolvar::xlsx_export_name(name, "D"), stem + ".xlsx") << name;
    EXPECT_EQ(tolvar::export_name(name, {".xlsx", "D", 200, ExportNameRule::Unit::kBytes}), stem + ".xlsx") << name;
  }
}

// Over ordinary names, removing the controls changes nothing else: a name with
// controls put anywhere gives what the same name without them gives, and that
// carries no control.
TEST(ExportNameRules, ControlsAnywhereGiveTheNameWithoutThem) {
  const ExportNameRule kPrint{".html", "diesel-week-sheet"};
  const ExportNameRule kEvidence{".xlsx", "Tolvar_Diesel_Evidence", 200, ExportNameRule::Unit::kBytes};
  const std::vector<std::string> pieces = {"a", "Z", "7", " ", "  ", ":", "/", ".", ".xlsx", ".html", "-", "_",
                                           "\xC3\xA9", "\xE2\x82\xAC", "\t", "\xC2\xA0", "?", "W27"};
  const std::vector<std::string> controls = {"\u202E", "\u200E", "\u200F", "\u202A", "\u2066", "\u2069", "\u061C"};
  std::mt19937 random(53);
  for (int round = 0; round < 2000; ++round) {
    std::string plain;
    std::string marked;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      const std::string& piece = pieces[random() % pieces.size()];
      plain += piece;
      if (random() % 3 == 0) marked += controls[random() % controls.size()];
      marked += piece;
    }
    for (const auto* rule : {&kPrint, &kEvidence}) {
      const std::string expected = tolvar::export_name(plain, *rule);
      EXPECT_EQ(tolvar::export_name(marked, *rule), expected) << marked;
      for (const auto& control : controls) EXPECT_EQ(expected.find(control), std::string::npos);
    }
  }
}

}  // namespace
