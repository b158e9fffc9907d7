// The readers of one import row: cells to text, header names, dates in every form
// people type them, the order of the dates, amounts and the rate, each with the
// exact message of what it refuses.
#include "import/import_dates.h"
#include "import/import_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <limits>

namespace leasedesk {
namespace {

using tolvar::xlsx::Cell;
using tolvar::xlsx::CellKind;
using tolvar::xlsx::DateSystem;

// The text goes into the cell's text field and the number stays 0.0, so the failure message of a
// text case shows the text followed by 0.
Cell text_cell(std::string text) { return Cell{0, 0, CellKind::kText, std::move(text), 0.0, false}; }
// The kind defaults to a plain number; passing kDateNumber makes the same value a date-formatted
// cell. The text stays empty, since the value travels in the number field.
Cell number_cell(double value, CellKind kind = CellKind::kNumber) { return Cell{0, 0, kind, {}, value, false}; }

// Folds a Result into one string, so that a table can hold values and refusals in the same column.
// The "error: " prefix keeps a message from passing for a value that happens to read the same.
template <class T>
std::string outcome(const tolvar::Result<T>& result) {
  if (!result.ok()) return "error: " + result.error();
  if constexpr (std::is_same_v<T, Decimal>) {
    // Compared through its digits, so trailing zeros count: 450000.00 and 450000 are different
    // outcomes here.
    return result->to_string();
  } else if constexpr (std::is_same_v<T, double>) {
    // A stream at its default precision writes six significant digits, which gives 8.5 for 8.5 and
    // 85 for 85.0. Two rates that differ beyond the sixth digit would look equal, so a longer
    // expected value needs a higher precision.
    std::ostringstream out;
    out << *result;
    return out.str();
  } else {
    // Reached for the date reader, whose value is already text in the YYYY-MM-DD form.
    return *result;
  }
}

TEST(ImportCellText, EachKindOfCell) {
  struct Case {
    Cell cell;
    // A plain number is turned into a date when this is set; a kDateNumber cell is converted
    // without it.
    bool date_column;
    // Sets the day from which serials count: 43830 in the 1904 system and 45292 in the 1900 system
    // are both 2024-01-01, 1462 days apart.
    DateSystem system;
    std::string text;
  };
  const double infinity = std::numeric_limits<double>::infinity();
  // Serial 45292.75 loses its time of day, while 9999 and 100000 lie just outside the serial range
  // and stay numbers even in a date column. A plain number is written with at most two decimals
  // and no trailing zeros: 1234.567 gives 1234.57, 8.50 gives 8.5, and 0.125, an exact tie in
  // binary, gives 0.12. Negative zero loses its sign and infinity becomes empty. A date-formatted
  // number that is no serial keeps its third decimal. An error cell gives empty text although it
  // carries #DIV/0!.
  const Case cases[] = {
      {text_cell("\xC2\xA0 LSE-1 \t"), false, DateSystem::k1900, "LSE-1"},
      {text_cell("2024-01-15T00:00:00"), true, DateSystem::k1900, "2024-01-15T00:00:00"},
      {number_cell(45292), true, DateSystem::k1900, "2024-01-01"},
      {number_cell(45292.75), true, DateSystem::k1900, "2024-01-01"},
      {number_cell(43830), true, DateSystem::k1904, "2024-01-01"},
      {number_cell(45292), false, DateSystem::k1900, "45292"},
      {number_cell(9999), true, DateSystem::k1900, "9999"},
      {number_cell(100000), true, DateSystem::k1900, "100000"},
      {number_cell(45000.00), false, DateSystem::k1900, "45000"},
      {number_cell(8.50), false, DateSystem::k1900, "8.5"},
      {number_cell(1234.567), false, DateSystem::k1900, "1234.57"},
      {number_cell(0.125), false, DateSystem::k1900, "0.12"},
      {number_cell(0), false, DateSystem::k1900, "0"},
      {number_cell(-0.0), false, DateSystem::k1900, "0"},
      {number_cell(infinity), false, DateSystem::k1900, ""},
      {number_cell(45292, CellKind::kDateNumber), false, DateSystem::k1900, "2024-01-01"},
      {number_cell(43830, CellKind::kDateNumber), false, DateSystem::k1904, "2024-01-01"},
      {number_cell(0.5, CellKind::kDateNumber), true, DateSystem::k1900, "0.5"},
      {number_cell(1234.567, CellKind::kDateNumber), false, DateSystem::k1900, "1234.567"},
      {Cell{0, 0, CellKind::kBoolean, {}, 0.0, true}, false, DateSystem::k1900, "true"},
      {Cell{0, 0, CellKind::kBoolean, {}, 0.0, false}, false, DateSystem::k1900, "false"},
      {Cell{0, 0, CellKind::kError, "#DIV/0!", 0.0, false}, false, DateSystem::k1900, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell_text(c.cell, c.date_column, c.system), c.text) << c.cell.text << c.cell.number;
  }
}

TEST(ImportCellText, HeaderNames) {
  const std::vector<Cell> cells = {text_cell("Lease Number"), text_cell(" LEASE-NUMBER "), text_cell("lease_number"),
                                   text_cell("Lease  Number"), text_cell("Start-Date"), text_cell("ROUA at import"),
                                   text_cell("Ünit Price"), number_cell(12.5), text_cell("   ")};
  std::vector<const Cell*> header;
  // The header is a list of pointers into cells, so cells must outlive it and must not grow after
  // this loop.
  for (const Cell& cell : cells) header.push_back(&cell);
  // A null pointer stands for a column without a cell. It gives an empty name and is not dropped,
  // so positions in the result still match the columns.
  header.push_back(nullptr);
  // Each separator becomes an underscore of its own, so two spaces give lease__number, a different
  // name from lease_number. The Ü keeps its case while the P of Price is lowered, a number cell
  // gives its digits, and repeated names are kept.
  EXPECT_EQ(normalize_header_names(header),
            (std::vector<std::string>{"lease_number", "lease_number", "lease_number", "lease__number", "start_date",
                                      "roua_at_import", "Ünit_price", "12.5", "", ""}));
}

TEST(ImportDates, EveryWrittenForm) {
  struct Case {
    const char* text;
    const char* result;
  };
  // The dash is spelled as its UTF-8 bytes, which must match the message byte for byte.
  const char* ambiguous = "error: Row 4: start_date (Ambiguous date '01/02/2024' \xE2\x80\x94 could be DD/MM or MM/DD; use YYYY-MM-DD)";
  // Numeric dates with the year last are read day first. 15/01/2024 is clear because 15 cannot be
  // a month, and 07/07/24 because both readings agree, but 01/02/2024 is refused because both
  // readings exist and differ. 12/31/2024 is refused too, not swapped into month-first order. The
  // two-digit year 24 becomes 2024. Digits alone count as a serial when in range: 45292 does, 9999
  // does not and gets the longer message with the hint.
  const Case cases[] = {
      {"2024-01-15", "2024-01-15"},
      {" 2024-1-5 ", "2024-01-05"},
      {"2024/01/15", "2024-01-15"},
      {"15/01/2024", "2024-01-15"},
      {"15-01-2024", "2024-01-15"},
      {"15 January 2024", "2024-01-15"},
      {"January 15, 2024", "2024-01-15"},
      {"Jan 15 2024", "2024-01-15"},
      {"15-01-24", "2024-01-15"},
      {"07/07/24", "2024-07-07"},
      {"13/05/2024", "2024-05-13"},
      {"02/02/2024", "2024-02-02"},
      {"1/2/75", "error: Row 4: start_date (Ambiguous date '1/2/75' \xE2\x80\x94 could be DD/MM or MM/DD; use YYYY-MM-DD)"},
      {"31/04/2024", "error: Row 4: start_date (Invalid date '31/04/2024')"},
      {"04/31/2024", "error: Row 4: start_date (Invalid date '04/31/2024')"},
      {"02/30/2024", "error: Row 4: start_date (Invalid date '02/30/2024')"},
      {"12/31/2024", "error: Row 4: start_date (Invalid date '12/31/2024')"},
      {"45292", "2024-01-01"},
      {"01/02/2024", ambiguous},
      {"05/13/2024", "error: Row 4: start_date (Invalid date '05/13/2024')"},
      {"31/02/2024", "error: Row 4: start_date (Invalid date '31/02/2024')"},
      {"2024-02-30", "error: Row 4: start_date (Invalid date '2024-02-30')"},
      {"2024/02/30", "error: Row 4: start_date (Invalid date '2024/02/30')"},
      {"2024/x/01", "error: Row 4: start_date (Invalid date '2024/x/01')"},
      {"Jan-15-2024", "error: Row 4: start_date (Unrecognised date 'Jan-15-2024')"},
      {"15-Jan-2024", "error: Row 4: start_date (Unrecognised date '15-Jan-2024')"},
      {"15/01", "error: Row 4: start_date (Unrecognised date '15/01')"},
      {"15 Foo 2024", "error: Row 4: start_date (Invalid date '15 Foo 2024')"},
      {"30 February 2024", "error: Row 4: start_date (Invalid date '30 February 2024')"},
      {"15.01.2024", "error: Row 4: start_date (Invalid date '15.01.2024'. Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.)"},
      {"9999", "error: Row 4: start_date (Invalid date '9999'. Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.)"},
      {"soon", "error: Row 4: start_date (Invalid date 'soon'. Use YYYY-MM-DD or an unambiguous DD/MM/YYYY.)"},
  };
  // The row number and the field name come back inside the message, which is why the refusals
  // begin with "Row 4: start_date".
  for (const Case& c : cases) EXPECT_EQ(outcome(read_import_date(4, "start_date", c.text)), c.result) << c.text;
}

TEST(ImportDates, SerialsAndMonthNames) {
  // The range runs from 10000 up to, but not including, 100000. The fraction is cut off, not
  // rounded: 99999.9 is still day 99999, and 9999.99 does not climb to 10000.
  EXPECT_EQ(serial_date_text(10000), "1927-05-18");
  EXPECT_EQ(serial_date_text(99999.9), "2173-10-13");
  EXPECT_EQ(serial_date_text(9999.99), std::nullopt);
  EXPECT_EQ(serial_date_text(100000), std::nullopt);
  // Comparisons with NaN are false, so a range check made of two rejections would let it through;
  // it has to end as no date.
  EXPECT_EQ(serial_date_text(std::nan("")), std::nullopt);
  for (const char* word : {"Jan", "january", "JANUARY", " jan "}) EXPECT_EQ(month_from_name(word), 1u) << word;
  EXPECT_EQ(month_from_name("Sept"), 9u);
  EXPECT_EQ(month_from_name("dec."), 12u);
  EXPECT_EQ(month_from_name("ja"), std::nullopt);
  EXPECT_EQ(month_from_name("June"), 6u);
  EXPECT_EQ(month_from_name("Juno"), 6u) << "only the first three letters count";
  // Two letters are too few, which here also avoids a choice between June and July.
  EXPECT_EQ(month_from_name("Ju"), std::nullopt);
}

TEST(ImportDates, TheOrderOfTheThreeDates) {
  struct Case {
    const char* start;
    const char* taken_on;
    const char* end;
    const char* error;
  };
  // Both ends of the term count as inside it. The sixth case breaks two rules at once, as the
  // start and the import date both lie after the end, and the message about start and end wins.
  // With x and y both unreadable the import date is named, so it is read before the end date.
  const Case cases[] = {
      {"2024-01-01", "2026-06-30", "2028-12-31", ""},
      {"2024-01-01", "2024-01-01", "2028-12-31", ""},
      {"2024-01-01", "2028-12-31", "2028-12-31", ""},
      {"2024-01-01", "2029-01-01", "2028-12-31", "Row 3: Import date falls outside lease term"},
      {"2024-01-01", "2023-12-31", "2028-12-31", "Row 3: Import date falls outside lease term"},
      {"2029-01-01", "2029-01-01", "2028-12-31", "Row 3: start_date must be on or before end_date"},
      {"+12024-01-01", "2024-01-01", "2028-12-31", "Row 3: Invalid start_date"},
      {"2024-01-01", "x", "y", "Row 3: Invalid import_date"},
      {"2024-01-01", "2024-01-01", "y", "Row 3: Invalid end_date"},
  };
  for (const Case& c : cases) {
    const auto checked = check_import_dates(3, c.start, c.taken_on, c.end);
    EXPECT_EQ(checked.ok() ? "" : checked.error(), c.error) << c.start << " " << c.taken_on << " " << c.end;
  }
}

TEST(ImportAmounts, AmountsAndRates) {
  struct Case {
    const char* text;
    const char* result;
  };
  // One leading currency mark and the commas are dropped before parsing, wherever the commas
  // stand, so 1.234,56 reads as 1.23456. A lone R leaves nothing and counts as missing, while a
  // second R or an inner blank makes the amount invalid, as does a number too large for Decimal.
  // The euro sign is a literal of its own because its last hex escape would otherwise swallow the
  // digit 1.
  const Case amounts[] = {
      {"R450,000.00", "450000.00"},
      {" r$ 450000 ", "450000"},
      {"\xE2\x82\xAC" "1,234.5", "1234.5"},
      {"\xC2\xA3-12.345", "-12.345"},
      {"4.5e5", "450000"},
      {"1.234,56", "1.23456"},
      {"0", "0"},
      {"R", "error: Row 2: Missing liability_at_import"},
      {" R R ", "error: Row 2: Invalid liability_at_import"},
      {"45 000.00", "error: Row 2: Invalid liability_at_import"},
      {"ZAR 100", "error: Row 2: Invalid liability_at_import"},
      {"1_000", "error: Row 2: Invalid liability_at_import"},
      {"1.2.3", "error: Row 2: Invalid liability_at_import"},
      {"1e", "error: Row 2: Invalid liability_at_import"},
      {"99999999999999999999999999999999", "error: Row 2: Invalid liability_at_import"},
  };
  // Zero and negative amounts pass this reader. The sign rules are applied by read_import_row,
  // which refuses a liability of 0 or -5.
  for (const Case& c : amounts) EXPECT_EQ(outcome(read_import_amount(2, "liability_at_import", c.text)), c.result) << c.text;

  // The percent sign and commas are dropped, so 8,5% reads as 85 and a lone % or comma counts as
  // missing. Zero is a valid rate; a negative one is not, nor is one that is not finite, such as
  // inf or the overflowing 1e400.
  const Case rates[] = {
      {"8.5%", "8.5"},         {"8,5%", "85"},         {" 0 ", "0"},          {"+7.25", "7.25"},
      {"%", "error: Row 2: Missing interest_rate"},     {",", "error: Row 2: Missing interest_rate"},
      {"-1", "error: Row 2: Invalid interest rate"},    {"ten", "error: Row 2: Invalid interest rate"},
      {"inf", "error: Row 2: Invalid interest rate"},   {"1e400", "error: Row 2: Invalid interest rate"},
      {"8 .5", "error: Row 2: Invalid interest rate"},
  };
  for (const Case& c : rates) EXPECT_EQ(outcome(read_import_rate(2, c.text)), c.result) << c.text;
}

}  // namespace
}  // namespace leasedesk
