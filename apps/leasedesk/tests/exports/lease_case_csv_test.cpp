// The lease case CSV and the entity archive: a reviewed file byte for byte, then the
// rows that depend on what a record holds.
#include "exports/entity_archive.h"
#include "exports/lease_case_csv.h"

#include "exports_test_support.h"

#include <algorithm>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;

// Checks the text that build_lease_case_csv and build_entity_archive_csv return for records built
// in memory. One test compares a complete file with a stored fixture; the others change a plain
// lease and look at the rows that should follow. Rows are found either by splitting the text at
// its CRLF line ends and matching a label, or by searching for a fragment with its line ends
// included. Both ways see raw CSV, so quotes and guard apostrophes are part of the expected
// values.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find("\r\n", start);
    // On the last line end is npos, which is passed on as the count and takes the rest of the
    // text. A text that ends in CRLF therefore yields a final empty line.
    lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The value cell of a LEASE DETAILS row, or "(absent)".
std::string detail(const std::string& text, const std::string& label) {
  for (const auto& line : split_lines(text)) {
    // The label must start the line and be followed by a comma, so "Payment" does not match
    // "Payment interval". The first match in the whole text wins, and a row with an empty value
    // returns "", which differs from "(absent)".
    if (line.rfind(label + ",", 0) == 0) return line.substr(label.size() + 1);
  }
  return "(absent)";
}

// The base record of most tests here: full IFRS, with no calculated result. Tests that need result
// rows have to create the result themselves.
LeaseRecord plain_lease() {
  LeaseRecord lease = stored_lease("lease-1", "company-1", "LS-9");
  lease.input.contract.provider = "Lessor";
  return lease;
}

TEST(LeaseCaseCsv, TheFixtureLeaseGivesTheReviewedFileByteForByte) {
  const std::string expected = read_file(fixture_path("case_lease_expected.csv"));
  // Stops at an empty expected text, so the comparison is never made against nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(build_lease_case_csv(fixture_lease()), expected);
}

TEST(LeaseCaseCsv, ARecordWithoutAResultEndsWithTheSchedulePlaceholder) {
  const std::string text = build_lease_case_csv(plain_lease());
  const auto lines = split_lines(text);
  EXPECT_EQ(lines.front(), "LEASE EXPORT BUNDLE v1");
  EXPECT_EQ(lines[1], "LEASE DETAILS");
  // The placeholder row is padded to the width of its table: two cells and 13 trailing commas make
  // 15 columns. The modifications placeholder below has 9 trailing commas, which makes 11.
  EXPECT_EQ(lines.back(), "\xE2\x80\x94,No amortization schedule (expensed or not yet compiled)" + std::string(13, ','));
  EXPECT_EQ(detail(text, "Last updated"), "2025-01-01T00:00:00+00:00");
  // The treatment comes from the result, so a record without one has no such row at all.
  EXPECT_EQ(detail(text, "Treatment"), "(absent)");
  EXPECT_NE(text.find("\xE2\x80\x94,No modifications recorded" + std::string(9, ',') + "\r\n"), std::string::npos);
  EXPECT_EQ(text.find("INITIAL MEASUREMENT"), std::string::npos);
  // Lines are joined by CRLF, not ended by it, so the text stops right after its last cell.
  EXPECT_NE(text.substr(text.size() - 2), "\r\n");
}

TEST(LeaseCaseCsv, LeaseNumberAndOtherTypedTextsAreGuarded) {
  LeaseRecord lease = plain_lease();
  lease.input.contract.lease_number = "=1";
  lease.input.contract.provider = "@lessor";
  // A leading minus is guarded here because the text is more than a number; a plain "-2" would
  // stay as it is.
  lease.input.financial.ibr_justification = "-2% below prime";
  const std::string text = build_lease_case_csv(lease);
  EXPECT_EQ(detail(text, "Lease number"), "'=1");
  EXPECT_EQ(detail(text, "Provider"), "'@lessor");
  EXPECT_EQ(detail(text, "IBR justification"), "'-2% below prime");
  EXPECT_EQ(detail(text, "Lease ID"), "lease-1");
}

TEST(LeaseCaseCsv, DetailRowsFollowWhatTheRecordHolds) {
  struct Case {
    std::string name;
    std::function<void(LeaseRecord&)> change;
    std::vector<std::pair<std::string, std::string>> rows;  // label, value ("(absent)": no such row)
  };
  const auto allocation = [](LeaseRecord& l, bool with_annual) {
    // The result has to exist before its allocation is assigned, because plain_lease leaves the
    // optional empty.
    l.result.emplace();
    // The quarterly interval decides the row label, "% per quarter", and the rate is written with
    // ten decimals. The annual rate 10.03335 lies midway between 10.0333 and 10.0334 and goes to
    // the even digit 4; cutting it would give 10.0333.
    l.result->finance_charge_allocation =
        FinanceChargeAllocation{Decimal::parse("0.8").value(),
                                with_annual ? std::optional(Decimal::parse("10.03335").value()) : std::nullopt,
                                PaymentInterval::kQuarterly};
  };
  const std::vector<Case> cases = {
      {"capitalised without an allocation",
       [](LeaseRecord& l) {
         l.input.financial.rate_source = RateSource::kImplicitContract;
         // A default result is enough for the result rows to appear, with zeros for values:
         // Treatment reads "Capitalize", where a missing result has no such row.
         l.result.emplace();
       },
       {{"Discount rate (% p.a.)", "0.0000"},
        {"Contract-stated discount rate (% p.a.)", "(absent)"},
        {"Treatment", "Capitalize"},
        {"Initial ROU asset", "0.00"},
        {"Finance-charge allocation rate (% per month)", "(absent)"}}},
      {"an allocation without its annual rate",
       [&](LeaseRecord& l) { allocation(l, false); },
       {{"Discount rate (% p.a.)", "0.0000"},
        {"Finance-charge allocation rate (% per quarter)", "0.8000000000"},
        {"Effective annual equivalent (%)", "(absent)"}}},
      {"an annual rate rounded half to even",
       [&](LeaseRecord& l) { allocation(l, true); },
       {{"Effective annual equivalent (%)", "10.0334"}}},
      {"fixed annual escalation",
       [](LeaseRecord& l) { l.input.financial.payment_schedule = FixedAnnualEscalation{6.5}; },
       {{"Payment schedule", "Fixed annual escalation"}, {"Annual escalation (%)", "6.5000"}}},
      {"three known factors",
       [](LeaseRecord& l) { l.input.financial.payment_schedule = KnownIndexSchedule{{5, 4.5, 0.00005}}; },
       {{"Annual increase factors", "Y0 5.0000%; Y1 4.5000%; Y2 0.0001%"}}},
      {"no known factors",
       [](LeaseRecord& l) { l.input.financial.payment_schedule = KnownIndexSchedule{}; },
       {{"Annual increase factors", ""}}},
      {"custom entries",
       [](LeaseRecord& l) { l.input.financial.payment_schedule = CustomSchedule{{{1, Decimal::from_int(5), std::nullopt}, {2, {}, std::nullopt}}}; },
       {{"Payment schedule", "Custom period amounts"}, {"Custom payment entries", "2"}}},
      {"expensed as incurred",
       [](LeaseRecord& l) {
         // The framework stays full IFRS here, so these rows depend on the recorded expense basis
         // and not on the framework.
         l.input.sme_operating_lease_expense_basis = SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation;
       },
       {{"Expense recognition basis", "IFRS for SMEs Section 20.15(b) \xE2\x80\x94 as incurred"},
        {"Inflation structure rationale",
         "Payment increases are structured in line with expected general inflation to compensate the lessor for "
         "expected inflationary cost increases"}}},
      {"ownership transfer recorded with a useful life",
       [](LeaseRecord& l) {
         l.input.contract.ownership_transfer = true;
         l.input.contract.useful_life_months = 60;
       },
       {{"Ownership transfer", "YES"},
        {"Useful life (months)", "60"},
        {"ROU depreciation basis", "Useful life (60 months) \xE2\x80\x94 ownership transfer expected"}}},
      {"no transfer with a useful life",
       [](LeaseRecord& l) {
         // A recorded "no" differs from no answer: false prints "NO", while an unset value prints
         // "Not recorded".
         l.input.contract.ownership_transfer = false;
         l.input.contract.useful_life_months = 48;
       },
       {{"Ownership transfer", "NO"}, {"ROU depreciation basis", "Shorter of useful life (48 months) and lease term"}}},
      {"nothing recorded under full IFRS, whatever the SME answers say",
       [](LeaseRecord& l) { l.input.sme_test = SmeClassificationTest{true, true, 0, 0}; },
       {{"Ownership transfer", "Not recorded"}, {"ROU depreciation basis", "Lease term \xE2\x80\x94 useful life not recorded"}}},
      {"SME indicators of a transfer",
       [](LeaseRecord& l) {
         // The framework matters here. The same first answer is ignored under full IFRS in the
         // case above, but under IFRS for SMEs it counts as an expected transfer and, with no
         // useful life recorded, changes the depreciation wording.
         l.input.framework = AccountingFramework::kIfrsSme;
         l.input.sme_test = SmeClassificationTest{true, false, 0, 0};
       },
       {{"Accounting framework", "IFRS for SMEs"},
        {"ROU depreciation basis",
         "Lease term currently used \xE2\x80\x94 useful life required because ownership transfer is expected"}}},
      {"terms and labels",
       [](LeaseRecord& l) {
         l.input.financial.rate_source = RateSource::kImplicitCalculated;
         l.input.financial.payment_frequency = PaymentTiming::kAdvance;
         l.input.financial.payment_interval = PaymentInterval::kQuarterly;
         // A recorded zero is printed as "0" and not treated as missing.
         l.input.financial.deferred_period_months = 0;
         // The terminal cash flow is the residual and the balloon added before the cut to cents:
         // 0.005 + 0.006 = 0.011 gives 0.01. Cut one by one, both would be 0.00.
         l.input.financial.guaranteed_residual = Decimal::parse("0.005").value();
         l.input.financial.balloon_payment = Decimal::parse("0.006").value();
         // The double nearest to 2.675 lies just below it, so two decimals give 2.67.
         l.input.contract.asset_value = 2.675;
       },
       {{"Rate basis", "Rate implicit in the lease \xE2\x80\x94 calculated"},
        {"Payment frequency", "Advance"},
        {"Payment interval", "Quarterly"},
        {"Deferred period (months)", "0"},
        {"Terminal contractual cash flow", "0.01"},
        {"Guaranteed residual value", "0.00"},
        {"Asset value", "2.67"},
        {"Accounting framework", "Full IFRS (IFRS 16)"}}},
      {"legacy rate basis", [](LeaseRecord& l) { l.input.financial.rate_source.reset(); },
       {{"Rate basis", "Rate basis not recorded \xE2\x80\x94 legacy lease"}, {"IBR justification", "Not recorded"}}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh lease, so changes do not add up from one case to the next.
    LeaseRecord lease = plain_lease();
    c.change(lease);
    const std::string text = build_lease_case_csv(lease);
    for (const auto& [label, value] : c.rows) EXPECT_EQ(detail(text, label), value) << c.name << ": " << label;
  }
}

TEST(LeaseCaseCsv, ScheduleDatesNotesJournalsAndMaturity) {
  LeaseRecord lease = plain_lease();
  lease.input.contract.start_date = "2024-01-31";
  lease.result.emplace();
  AmortizationRow row;
  row.period = 1;
  row.period_label = "=Month 1";
  row.modification_note = "@note";
  lease.result->amortization = {row};
  // A note of nothing but white space counts as no note and gets the placeholder row.
  lease.result->disclosure_note = " \t\n ";
  lease.result->maturity_analysis = {{"Within one year", Decimal::parse("12.345").value()}};
  lease.result->disclosure_detail = LeaseDisclosureDetail{};  // its own list empty: the result's list is used
  std::string text = build_lease_case_csv(lease);
  // The period label is never guarded; the note is; 31 January + 1 month is 29 February.
  EXPECT_NE(text.find("\r\n1,=Month 1,2024-02-28,0.00,"), std::string::npos) << text;
  EXPECT_NE(text.find(",'@note,,\r\n"), std::string::npos);
  EXPECT_NE(text.find("DISCLOSURE NOTE\r\n\xE2\x80\x94,No disclosure note\r\n"), std::string::npos);
  EXPECT_NE(text.find("JOURNALS\r\n\xE2\x80\x94,No journals recorded\r\n\r\nCURRENT NON-CURRENT SPLIT"),
            std::string::npos);
  // With a default disclosure detail the split section has a reporting date row, here with an
  // empty value. Once the detail is removed further down, a status row appears in the section.
  EXPECT_NE(text.find("Reporting date,\r\nTotal liability,0.00"), std::string::npos);
  // The amount 12.345 is cut to 12.34, and the text ends without a line end.
  EXPECT_TRUE(text.ends_with("MATURITY ANALYSIS\r\nBucket,Lease liability\r\nWithin one year,12.34")) << text;

  // A start date that is not in year-month-day form leaves the date cell empty; the row keeps its
  // period, label and amounts.
  lease.input.contract.start_date = "31/01/2025";
  lease.result->disclosure_detail.reset();
  // The detail is already gone, so with this list empty as well there are no buckets left and the
  // placeholder is written.
  lease.result->maturity_analysis.clear();
  text = build_lease_case_csv(lease);
  EXPECT_NE(text.find("\r\n1,=Month 1,,0.00,"), std::string::npos);
  EXPECT_NE(text.find("Status,N/A \xE2\x80\x94 expensed lease (no lease liability to split)\r\nTotal liability,0.00\r\n"
                      "Current,0.00\r\nNon-current,0.00\r\n"),
            std::string::npos);
  EXPECT_TRUE(text.ends_with("Bucket,Lease liability\r\n\xE2\x80\x94,No maturity analysis"));
}

TEST(EntityArchive, CompanyDetailsThenEachLeaseInItsFrame) {
  const CompanyProfile company{"company-1", "=Acme Holdings", AccountingFramework::kIfrsSme, 2};
  LeasePortfolio portfolio;
  // Only three of the five leases belong to company-1. The one of company-2 and the one without a
  // company must be left out of both the rows and the count in "LEASES (3)".
  portfolio.leases = {stored_lease("lease-a", "company-1", "A-1"), stored_lease("lease-x", "company-2", "X-1"),
                      stored_lease("lease-b", "company-1", "B-1"), stored_lease("lease-n", std::nullopt, "N-1"),
                      stored_lease("lease-c", "company-1", "C-1")};
  const auto lines = split_lines(build_entity_archive_csv(company, portfolio));
  const std::vector<std::string> head = {"LEASE EXPORT BUNDLE v1",
                                         "ENTITY ARCHIVE",
                                         "",
                                         "ENTITY DETAILS",
                                         "Field,Value",
                                         "Entity ID,company-1",
                                         "Entity name,'=Acme Holdings",
                                         "Accounting framework,IFRS for SMEs",
                                         "Financial year-end month,2",
                                         "",
                                         "LEASES (3)",
                                         "LEASE 1 OF 3",
                                         "LEASE DETAILS",
                                         "Field,Value",
                                         "Lease ID,lease-a"};
  // Guards the iterator range below, which would run past the end if the archive were shorter than
  // the expected head.
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
  std::vector<std::string> frames;
  // The bounds keep the line before a separator and the two lines after it inside the vector. The
  // empty first part of each expected frame is the blank line before "---"; lease 1 has no
  // separator, so three leases give two frames.
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) {
    if (lines[i] == "---") frames.push_back(lines[i - 1] + "|" + lines[i + 1] + "|" + lines[i + 2]);
  }
  // A lease exported alone begins with this line, so the archive has to drop it from each lease it
  // includes.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LEASE EXPORT BUNDLE v1"), 1) << "only the first line names the bundle";
  EXPECT_EQ(frames, (std::vector<std::string>{"|LEASE 2 OF 3|LEASE DETAILS", "|LEASE 3 OF 3|LEASE DETAILS"}));
  const std::string text = build_entity_archive_csv(company, portfolio);
  EXPECT_EQ(text.find("lease-x"), std::string::npos);
  EXPECT_EQ(text.find("lease-n"), std::string::npos);
}

TEST(EntityArchive, ACompanyWithoutLeases) {
  const CompanyProfile company{"company-9", "Empty Co", AccountingFramework::kFullIfrs, 12};
  const std::string text = build_entity_archive_csv(company, LeasePortfolio{});
  // Without leases the count is still written, and one placeholder row takes the place of the
  // lease frames.
  EXPECT_TRUE(text.ends_with("Financial year-end month,12\r\n\r\nLEASES (0)\r\n\xE2\x80\x94,No leases linked to this entity"))
      << text;
  EXPECT_TRUE(text.starts_with("LEASE EXPORT BUNDLE v1\r\nENTITY ARCHIVE\r\n\r\nENTITY DETAILS\r\n"));
}

}  // namespace
}  // namespace leasedesk
