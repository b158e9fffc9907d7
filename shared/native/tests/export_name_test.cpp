// The proposed file name of an Excel export, cleaned from the page's suggestion.
#include "native/export_name.h"

#include <gtest/gtest.h>

#include <string>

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
