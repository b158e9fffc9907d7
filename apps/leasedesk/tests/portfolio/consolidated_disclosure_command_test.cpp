// generate_consolidated_disclosure through its handler on a real data folder: a
// dozen varied leases saved and modified by the commands themselves, totals that are
// the sums of the lease rows to the cent, controls that hold, years that chain, an
// IFRS for SMEs company beside it, a sealed amount changed on disk, and the refusals.
#include "core/decimal.h"
#include "native/sha256.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <map>
#include <regex>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

Decimal amount_of(const OrderedJson& value) {
  // Amounts come as exact strings, the split and bands as numbers.
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  // Parsing decimal text keeps the sums exact: a number such as 13350.55 is taken by its printed
  // digits, where adding doubles could drift by fractions of a cent. Text that does not parse
  // fails the test and counts as zero.
  auto parsed = Decimal::parse(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? *parsed : Decimal();
}

Decimal plus(const Decimal& a, const Decimal& b) { return a.add(b).value(); }

// Mind the names: interval, such as "monthly", goes into paymentInterval, while timing, "arrears"
// or "advance", goes into paymentFrequency. The rate of 11.25 and the asset value are the same for
// each lease built here, so the leases differ by dates, payment and rhythm unless a test changes
// the input.
OrderedJson lease(std::string number, std::string start, std::string end, double payment,
                  std::string interval = "monthly", std::string timing = "arrears") {
  return {{"framework", "fullIfrs"},
          {"contract",
           {{"leaseNumber", number},
            {"provider", "Cape Office Parks (Pty) Ltd"},
            {"startDate", start},
            {"contractEndDate", end},
            {"assetValue", 2500000}}},
          {"financial",
           {{"borrowingRatePercent", 11.25},
            {"paymentFrequency", timing},
            {"paymentInterval", interval},
            {"paymentAmount", payment},
            {"rateSource", "incrementalBorrowing"}}},
          {"modifications", OrderedJson::array()}};
}

// Sets exactly one of the two exemptions: true claims the short-term one, false the low-value one.
// The input is taken by value, so the caller's lease is not changed.
OrderedJson exempt(OrderedJson input, bool short_term) {
  input["ifrs16Exemptions"] = {{"shortTermExemption", short_term}, {"lowValueExemption", !short_term}};
  return input;
}

class ConsolidatedDisclosure : public ProgramFixture {
 protected:
  void SetUp() override {
    // The base must be set up first, because make_company already runs commands.
    ProgramFixture::SetUp();
    // A year-end in February tests the leap day: the year ends on 2024-02-29 but on 2025-02-28.
    company = make_company("Karoo Holdings", "fullIfrs", 2);
  }

  // Leaves the new company active. Saving for another company or reporting on it needs
  // set_active_company first, because a report for a company that is not active is refused.
  std::string make_company(const std::string& name, const std::string& framework, int month) {
    const std::string id =
        ok("create_company", {{"name", name}, {"framework", framework}, {"financialYearEndMonth", month}})["id"];
    ok("set_active_company", {{"id", id}});
    return id;
  }

  // Saves a new lease of the active company and answers its id.
  std::string save(const OrderedJson& input, const std::string& for_company) {
    const OrderedJson view =
        ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", for_company}, {"input", input}}}});
    // The reply lists leases and does not point out the new one, so it is found by its number.
    // Lease numbers must therefore differ within a company.
    for (const auto& l : view["leases"]) {
      if (l["input"]["contract"]["leaseNumber"] == input["contract"]["leaseNumber"]) {
        EXPECT_EQ(l["resultReadiness"]["code"], "verifiedCurrent") << input["contract"]["leaseNumber"];
        return l["id"];
      }
    }
    ADD_FAILURE() << "saved lease not listed";
    return {};
  }

  void modify(const std::string& id, const OrderedJson& modification) {
    // Works on the fixture's February company, which must be the active one. The command answers
    // with the lease list, where the changed lease has to be verified again after its result was
    // recalculated.
    const OrderedJson view = ok("modify_lease", {{"request",
                                                  {{"leaseId", id}, {"activeCompanyId", company},
                                                   {"modification", modification}}}});
    for (const auto& l : view["leases"]) {
      if (l["id"] == id) {
        EXPECT_EQ(l["resultReadiness"]["code"], "verifiedCurrent") << l["resultReadiness"].dump();
      }
    }
  }

  // The twelve leases of the February year-end company.
  void save_the_dozen() {
    // The leases are placed around the year from 2024-03-01 to 2025-02-28. This one runs through
    // the whole year and starts on the first day of a financial year, so its schedule rows match
    // whole reporting years.
    ids["CAP-RUN"] = save(lease("CAP-RUN", "2023-03-01", "2028-02-29", 15000), company);
    ids["CAP-NEW"] = save(lease("CAP-NEW", "2024-07-01", "2029-06-30", 18250, "monthly", "advance"), company);
    // Calendar quarters do not end with February, so the year-end falls inside a payment period.
    ids["CAP-QTR"] = save(lease("CAP-QTR", "2022-01-01", "2026-12-31", 42000, "quarterly"), company);
    ids["CAP-ANN"] = save(lease("CAP-ANN", "2021-04-01", "2031-03-31", 120000, "annually", "advance"), company);
    // Starts after the 2025 year-end, so it has future payments but no liability yet. CAP-ENDED
    // below is the opposite: it is over before that year begins.
    ids["CAP-LATER"] = save(lease("CAP-LATER", "2025-06-01", "2030-05-31", 9000), company);
    ids["CAP-ENDED"] = save(lease("CAP-ENDED", "2021-01-01", "2023-12-31", 7000), company);
    OrderedJson escalating = lease("CAP-ESC", "2024-01-01", "2028-12-31", 11000);
    escalating["financial"]["paymentSchedule"] = {{"kind", "fixedAnnualEscalation"}, {"annualPercent", 6.5}};
    ids["CAP-ESC"] = save(escalating, company);
    // Starts on the 15th, so its periods never line up with a month-end. The first change falls in
    // the year to February 2025, the second in the year after.
    ids["CAP-CPI"] = save(lease("CAP-CPI", "2023-09-15", "2027-09-14", 12500), company);
    modify(ids["CAP-CPI"], {{"modificationType", "cpiIndexEscalation"}, {"effectiveDate", "2024-09-15"},
                            {"newPaymentAmount", 12900}});
    modify(ids["CAP-CPI"], {{"modificationType", "cpiIndexEscalation"}, {"effectiveDate", "2025-09-15"},
                            {"newPaymentAmount", 13350.55}});
    ids["CAP-FLOAT"] = save(lease("CAP-FLOAT", "2022-06-01", "2027-05-31", 16000, "monthly", "advance"), company);
    // Changes the payment and the borrowing rate together, inside the year to February 2025, where
    // the CPI changes above touch the payment alone.
    modify(ids["CAP-FLOAT"], {{"modificationType", "floatingRateChange"}, {"effectiveDate", "2024-06-01"},
                              {"newPaymentAmount", 16400}, {"newBorrowingRatePercent", 12.75}});
    ids["EXP-SHORT"] = save(exempt(lease("EXP-SHORT", "2024-06-01", "2025-05-31", 4500), true), company);
    ids["EXP-LOW"] = save(exempt(lease("EXP-LOW", "2023-01-01", "2025-12-31", 850), false), company);
    // Ends on the 2025 reporting date itself, which tests the boundary between a running and a
    // finished lease.
    ids["EXP-DONE"] =
        save(exempt(lease("EXP-DONE", "2024-03-01", "2025-02-28", 3000, "quarterly", "advance"), true), company);
  }

  // An empty company means the fixture's own. The active company is not switched here, so the
  // caller must have done that.
  tolvar::shell::Reply report(const std::string& date, const std::string& for_company = {}) {
    return call("generate_consolidated_disclosure",
                {{"request", {{"companyId", for_company.empty() ? company : for_company}, {"reportingDate", date}}}});
  }
  OrderedJson disclose(const std::string& date, const std::string& for_company = {}) {
    auto reply = report(date, for_company);
    EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : OrderedJson();
  }
  OrderedJson refusal(const std::string& date, const std::string& for_company = {}) {
    auto reply = report(date, for_company);
    EXPECT_FALSE(reply.ok());
    return reply.ok() ? OrderedJson() : reply.error();
  }

  // The saved record of a lease as the register holds it.
  OrderedJson stored(const std::string& number) {
    // Goes through get_leases, so the lease has to belong to the company that is active at the
    // time.
    const OrderedJson view = ok("get_leases");
    for (const auto& l : view["leases"]) {
      if (l["input"]["contract"]["leaseNumber"] == number) return l;
    }
    ADD_FAILURE() << number << " not stored";
    return {};
  }

  std::string company;
  std::map<std::string, std::string> ids;
};

// Every total of the snapshot is the sum of its lease rows, to the cent.
void expect_totals_are_row_sums(const OrderedJson& s) {
  // The principal is totalled here like the other columns, but it has no part in the roll-forward
  // checked further down, which works with interest and payments.
  for (const std::string key :
       {"opening", "additions", "interest", "remeasurements", "payments", "principal", "derecognition", "closing"}) {
    Decimal sum;
    for (const auto& d : s["leaseDetail"]) sum = plus(sum, amount_of(d["liability"][key]));
    EXPECT_EQ(amount_of(s["liabilityMovement"][key]), sum) << "liability " << key;
  }
  for (const std::string key : {"opening", "additions", "adjustments", "depreciation", "derecognition", "closing"}) {
    Decimal sum;
    for (const auto& d : s["leaseDetail"]) sum = plus(sum, amount_of(d["netLeaseAsset"][key]));
    EXPECT_EQ(amount_of(s["netLeaseAssetMovement"][key]), sum) << "asset " << key;
  }
  Decimal current;
  Decimal non_current;
  for (const auto& d : s["leaseDetail"]) {
    current = plus(current, amount_of(d["liability"]["current"]));
    non_current = plus(non_current, amount_of(d["liability"]["nonCurrent"]));
  }
  EXPECT_EQ(amount_of(s["liabilitySplit"]["current"]), current);
  EXPECT_EQ(amount_of(s["liabilitySplit"]["nonCurrent"]), non_current);
  // The split divides the closing balance, so its total must equal the closing figure of the
  // movement table. Checking it against its own parts alone would miss a split made on another
  // balance.
  EXPECT_EQ(amount_of(s["liabilitySplit"]["total"]), amount_of(s["liabilityMovement"]["closing"]));
  EXPECT_EQ(plus(current, non_current), amount_of(s["liabilityMovement"]["closing"]));

  // Bands are matched by label and not by position. A total band that no row carries is compared
  // with zero, so it cannot hold an amount of unknown origin.
  const auto bands_match = [](const OrderedJson& totals, const OrderedJson& rows, const char* member) {
    for (const auto& band : totals) {
      Decimal sum;
      for (const auto& d : rows) {
        for (const auto& b : d[member]) {
          if (b["label"] == band["label"]) sum = plus(sum, amount_of(b["leaseLiability"]));
        }
      }
      EXPECT_EQ(amount_of(band["leaseLiability"]), sum) << member << " " << band["label"];
    }
  };
  bands_match(s["maturityAnalysis"], s["leaseDetail"], "maturityAnalysis");
  // The member has a different name in the rows than in the totals, though the amount inside a
  // band is called leaseLiability in both tables.
  bands_match(s["expenseCommitmentMaturity"], s["expenseDetail"], "commitmentMaturity");
  Decimal expense;
  for (const auto& d : s["expenseDetail"]) expense = plus(expense, amount_of(d["periodExpense"]));
  EXPECT_EQ(amount_of(s["expensePeriodTotal"]), expense);
}

// Every lease's own roll-forward and split hold, and every portfolio control is zero.
void expect_controls_hold(const OrderedJson& s) {
  for (const auto& d : s["leaseDetail"]) {
    const OrderedJson& l = d["liability"];
    const OrderedJson& a = d["netLeaseAsset"];
    SCOPED_TRACE(d["leaseNumber"].get<std::string>());
    // Payments and derecognition are reported as positive amounts and subtracted. Remeasurements
    // are added, so one that lowers the liability must come as a negative amount.
    EXPECT_EQ(amount_of(l["opening"]).add(amount_of(l["additions"])).value().add(amount_of(l["interest"])).value()
                  .add(amount_of(l["remeasurements"])).value().sub(amount_of(l["payments"])).value()
                  .sub(amount_of(l["derecognition"])).value(),
              amount_of(l["closing"]));
    EXPECT_EQ(plus(amount_of(l["current"]), amount_of(l["nonCurrent"])), amount_of(l["closing"]));
    // For the asset, depreciation and derecognition come off, while adjustments are added with
    // their own sign.
    EXPECT_EQ(amount_of(a["opening"]).add(amount_of(a["additions"])).value().add(amount_of(a["adjustments"])).value()
                  .sub(amount_of(a["depreciation"])).value().sub(amount_of(a["derecognition"])).value(),
              amount_of(a["closing"]));
    // A row's controls hold one flag, blocking, and otherwise amounts, each of which must be zero.
    // Looping over the members means a control added later is checked too.
    for (const auto& [key, value] : d["controls"].items()) {
      if (key == "blocking") {
        EXPECT_EQ(value, false);
      } else {
        EXPECT_TRUE(amount_of(value).is_zero()) << key;
      }
    }
  }
  for (const auto& d : s["expenseDetail"]) {
    EXPECT_EQ(d["controlsBlocking"], false);
    EXPECT_TRUE(amount_of(d["commitmentTotalDifference"]).is_zero());
  }
  for (const auto& [key, value] : s["controls"].items()) {
    // The portfolio controls can hold several flags, so they are told apart by type and not by
    // name. A true flag or an amount other than zero fails.
    if (value.is_boolean()) {
      EXPECT_EQ(value, false) << key;
    } else {
      EXPECT_TRUE(amount_of(value).is_zero()) << key;
    }
  }
}

// Returns a reference into the snapshot, so the caller must keep the snapshot alive as long as the
// row is used. A lease that is not found fails the test and gives a static null value, which keeps
// the reference valid.
const OrderedJson& detail_of(const OrderedJson& s, const char* list, const std::string& number) {
  for (const auto& d : s[list]) {
    if (d["leaseNumber"] == number) return d;
  }
  ADD_FAILURE() << number << " not in " << list;
  static const OrderedJson none;
  return none;
}

TEST_F(ConsolidatedDisclosure, ADozenVariedLeasesAddUpToTheCent) {
  save_the_dozen();
  const std::string register_before = read_file(register_path(dir.path()));
  const OrderedJson s = disclose("2025-02-28");
  EXPECT_EQ(read_file(register_path(dir.path())), register_before) << "reporting writes nothing";

  EXPECT_EQ(s["companyName"], "Karoo Holdings");
  // The year opens on the day after the previous year-end, 2024-02-29.
  EXPECT_EQ(s["periodStart"], "2024-03-01");
  EXPECT_EQ(s["selectedCount"], 12);
  EXPECT_EQ(s["includedCount"], 12);
  EXPECT_EQ(s["excludedCount"], 0);
  EXPECT_EQ(s["scopeComplete"], true);
  // The nine CAP leases carry a liability and an asset. The three exempt EXP leases appear as
  // expense instead, and 9 + 3 gives the twelve included.
  EXPECT_EQ(s["leaseDetail"].size(), 9u);
  EXPECT_EQ(s["expenseDetail"].size(), 3u);
  expect_totals_are_row_sums(s);
  expect_controls_hold(s);
  // Sums also agree when all of them are zero. A floor under the closing balance, and a
  // remeasurement other than zero below, show that real amounts were added up.
  EXPECT_GT(amount_of(s["liabilityMovement"]["closing"]), Decimal::from_int(1000000));
  EXPECT_GT(amount_of(s["liabilityMovement"]["remeasurements"]).abs(), Decimal()) << "the modifications remeasured";

  // Each row against the lease's saved schedule.
  const OrderedJson running = stored("CAP-RUN")["result"]["amortization"];
  const OrderedJson& run = detail_of(s, "leaseDetail", "CAP-RUN");
  EXPECT_EQ(amount_of(run["liability"]["opening"]), amount_of(running[11]["closingBalance"])) << "period 12 ends 2024-02-29";
  EXPECT_EQ(amount_of(run["liability"]["closing"]), amount_of(running[23]["closingBalance"])) << "period 24 ends 2025-02-28";
  Decimal interest;
  // Row p holds period p + 1, so rows 12 to 23 are periods 13 to 24, the months from March 2024 to
  // February 2025.
  for (int p = 12; p < 24; ++p) interest = plus(interest, amount_of(running[p]["interestExpense"]));
  EXPECT_EQ(amount_of(run["liability"]["interest"]), interest);

  const OrderedJson fresh = stored("CAP-NEW")["result"];
  const OrderedJson& fresh_row = detail_of(s, "leaseDetail", "CAP-NEW");
  // The lease starts on 2024-07-01, inside the year, so its whole initial liability and asset must
  // show as additions.
  EXPECT_EQ(amount_of(fresh_row["liability"]["additions"]), amount_of(fresh["initialLeaseLiability"]));
  EXPECT_EQ(amount_of(fresh_row["netLeaseAsset"]["additions"]), amount_of(fresh["initialRouAsset"]));
  // The saved lease has a disclosure of its own. The two reports must give the same closing
  // balance and split for the same lease.
  EXPECT_EQ(amount_of(fresh_row["liability"]["closing"]), amount_of(fresh["disclosureDetail"]["liabilitySplit"]["total"]));
  EXPECT_EQ(amount_of(fresh_row["liability"]["current"]), amount_of(fresh["disclosureDetail"]["liabilitySplit"]["current"]));
  EXPECT_EQ(amount_of(fresh_row["netLeaseAsset"]["closing"]),
            amount_of(fresh["disclosureDetail"]["rouMovement"]["atReportingDate"]));

  const OrderedJson& later = detail_of(s, "leaseDetail", "CAP-LATER");
  EXPECT_TRUE(amount_of(later["liability"]["closing"]).is_zero());
  // Nine payments of 9000 fall in the twelve months after the reporting date, 81000 in all. The
  // band shows them undiscounted, although the closing liability is still zero.
  EXPECT_EQ(amount_of(later["maturityAnalysis"][0]["leaseLiability"]), Decimal::from_int(9000 * 9)) << "Jun 2025 - Feb 2026";
  const OrderedJson& ended = detail_of(s, "leaseDetail", "CAP-ENDED");
  // A lease that ended before the year still counts as included, with zero at both ends.
  EXPECT_TRUE(amount_of(ended["liability"]["opening"]).is_zero());
  EXPECT_TRUE(amount_of(ended["liability"]["closing"]).is_zero());

  // From June 2024 to February 2025 nine payments of 4500 fall in the year: 40500.
  EXPECT_EQ(amount_of(detail_of(s, "expenseDetail", "EXP-SHORT")["periodExpense"]), Decimal::from_int(40500));
  EXPECT_EQ(amount_of(detail_of(s, "expenseDetail", "EXP-LOW")["cashPayments"]), Decimal::from_int(850 * 12));

  // The hash is the SHA-256 of the reply with the hash emptied.
  OrderedJson unhashed = s;
  unhashed["snapshotHash"] = "";
  // OrderedJson keeps its members in the order they were added, so dump gives the same text that
  // the hash was taken over. Another member order would give another hash.
  EXPECT_EQ(s["snapshotHash"], "sha256:" + tolvar::sha256_fingerprint(unhashed.dump()));
  // Asking again must give the same hash, so nothing that changes between two calls, such as the
  // time of the report, may enter the snapshot.
  EXPECT_EQ(disclose("2025-02-28")["snapshotHash"], s["snapshotHash"]);
}

TEST_F(ConsolidatedDisclosure, EachYearOpensWhereTheLastClosed) {
  save_the_dozen();
  OrderedJson previous;
  // The dates must be consecutive year-ends, because each opening is compared with the closing of
  // the run before. They reach from a year in which several leases have not started to one in
  // which several have ended, yet all twelve stay included.
  for (const std::string date : {"2023-02-28", "2024-02-29", "2025-02-28", "2026-02-28", "2027-02-28"}) {
    SCOPED_TRACE(date);
    const OrderedJson s = disclose(date);
    EXPECT_EQ(s["includedCount"], 12);
    expect_totals_are_row_sums(s);
    expect_controls_hold(s);
    // The first year has no predecessor, so its opening balance is not compared with anything.
    if (!previous.is_null()) {
      EXPECT_EQ(amount_of(s["liabilityMovement"]["opening"]), amount_of(previous["liabilityMovement"]["closing"]));
      EXPECT_EQ(amount_of(s["netLeaseAssetMovement"]["opening"]), amount_of(previous["netLeaseAssetMovement"]["closing"]));
    }
    previous = s;
  }
}

TEST_F(ConsolidatedDisclosure, AnSmeCompanyBesideItReportsOnlyItsOwnLeases) {
  save_the_dozen();
  const std::string sme = make_company("Fynbos Traders", "ifrsSme", 6);
  const auto sme_lease = [](OrderedJson input, bool finance) {
    input["framework"] = "ifrsSme";
    // One flag moves all the indicators together: 80 and 95 percent with a transfer of ownership
    // for a finance lease, 30 and 40 percent without it for an operating one. The first kind lands
    // in leaseDetail, the second in expenseDetail.
    input["smeTest"] = {{"transfersOwnership", finance},
                        {"bargainPurchaseOption", false},
                        {"leaseTermPercentOfLife", finance ? 80 : 30},
                        {"pvPercentOfFairValue", finance ? 95 : 40}};
    return input;
  };
  save(sme_lease(lease("SME-FIN", "2023-07-01", "2028-06-30", 21000), true), sme);
  save(sme_lease(lease("SME-QTR", "2025-01-01", "2032-12-31", 30000, "quarterly", "advance"), true), sme);
  save(sme_lease(lease("SME-OP", "2024-01-01", "2026-12-31", 6000), false), sme);

  // make_company left the SME company active, so it can be reported without a switch. Its year
  // ends in June, so the year here begins on 2024-07-01 and SME-QTR starts inside it.
  const OrderedJson s = disclose("2025-06-30", sme);
  EXPECT_EQ(s["framework"], "ifrsSme");
  EXPECT_EQ(s["selectedCount"], 3);
  EXPECT_EQ(s["includedCount"], 3);
  // The SME report has three maturity bands, and the rows must use the same three as the totals
  // for the sums by label to work.
  EXPECT_EQ(s["maturityAnalysis"].size(), 3u);
  EXPECT_EQ(s["expenseCommitmentMaturity"].size(), 3u);
  EXPECT_EQ(s["leaseDetail"].size(), 2u);
  EXPECT_EQ(s["expenseDetail"].size(), 1u);
  for (const auto& d : s["leaseDetail"]) EXPECT_EQ(d["maturityAnalysis"].size(), 3u);
  expect_totals_are_row_sums(s);
  expect_controls_hold(s);

  // The February company's report is the same as before the SME leases were added.
  ok("set_active_company", {{"id", company}});
  EXPECT_EQ(disclose("2025-02-28")["selectedCount"], 12);
}

TEST_F(ConsolidatedDisclosure, AChangedSealedAmountTakesTheLeaseOutOfTheReport) {
  save_the_dozen();
  const OrderedJson before = disclose("2025-02-28");
  // A reference into the report made before the change. It is used further down to show what the
  // report lost.
  const OrderedJson& run = detail_of(before, "leaseDetail", "CAP-RUN");

  // One interest amount of CAP-RUN changed by a cent in the register file.
  tolvar::Json file = read_json_file(register_path(dir.path()));
  bool changed = false;
  for (auto& l : file["leases"]) {
    if (l["id"] != ids["CAP-RUN"]) continue;
    // Row 14 is period 15, May 2024, which lies inside the reported year. The changed cent would
    // therefore enter the interest total if the lease were still used.
    const double interest = l["result"]["amortization"][14]["interestExpense"].get<double>();
    l["result"]["amortization"][14]["interestExpense"] = interest + 0.01;
    changed = true;
  }
  ASSERT_TRUE(changed);
  // This rewrites the whole file with new spacing, yet the other eleven leases still pass. The
  // check on a result must therefore depend on its values and not on the layout of the file.
  write_file(register_path(dir.path()), file.dump(2));

  const OrderedJson after = disclose("2025-02-28");
  // One bad lease does not refuse the report. It is made from the rest, marked as incomplete, and
  // the lease is listed with its reason.
  EXPECT_EQ(after["scopeComplete"], false);
  EXPECT_EQ(after["includedCount"], 11);
  ASSERT_EQ(after["excluded"].size(), 1u);
  const OrderedJson& out = after["excluded"][0];
  EXPECT_EQ(out["leaseId"], ids["CAP-RUN"]);
  // The code tells why the report left the lease out, and readinessCode tells what is wrong with
  // the lease itself.
  EXPECT_EQ(out["code"], "notVerifiedCurrent");
  EXPECT_EQ(out["readinessCode"], "resultIntegrityFailure");
  EXPECT_FALSE(out["reason"].get<std::string>().empty());
  for (const auto& d : after["leaseDetail"]) EXPECT_NE(d["leaseNumber"], "CAP-RUN") << "no figure of it is used";
  // The total after the change plus the row that fell out must give the total before it. This
  // shows that exactly this lease was removed and that no other figure moved.
  EXPECT_EQ(plus(amount_of(after["liabilityMovement"]["closing"]), amount_of(run["liability"]["closing"])),
            amount_of(before["liabilityMovement"]["closing"]));
  EXPECT_EQ(plus(amount_of(after["liabilityMovement"]["interest"]), amount_of(run["liability"]["interest"])),
            amount_of(before["liabilityMovement"]["interest"]));
  expect_totals_are_row_sums(after);
  expect_controls_hold(after);
  EXPECT_NE(after["snapshotHash"], before["snapshotHash"]);
}

TEST_F(ConsolidatedDisclosure, RefusalsAreErrorObjectsAndWriteNothing) {
  save_the_dozen();
  const std::string other = make_company("Other", "fullIfrs", 2);
  // make_company made the other company active, so the first one is switched back. The first case
  // below then fails because the company does not match, while its date would be valid for both.
  ok("set_active_company", {{"id", company}});
  const auto before = read_file(register_path(dir.path()));
  struct Case {
    std::string company_id;
    std::string date;
    std::string message;
  };
  // The dates fail one at a time: 30 February does not exist, 27 February is in the right month
  // but not its last day, and 31 March is a last day but in the wrong month.
  for (const Case& c : {
           Case{other, "2025-02-28", "Reporting request company_id does not match the active company."},
           Case{company, "2025-02-30", "Invalid date '2025-02-30'. Use YYYY-MM-DD."},
           Case{company, "2025-02-27",
                "Selected year-end date must be the last calendar day of the financial year-end month."},
           Case{company, "2025-03-31", "Selected year-end date must fall in month 2 (financial year-end month)."},
       }) {
    // The whole error object is compared, so a further member or a different wording fails as
    // well.
    EXPECT_EQ(refusal(c.date, c.company_id),
              (OrderedJson{{"code", "portfolioReportingBlocked"}, {"message", c.message}}))
        << c.date;
  }
  // This must be checked before the next line overwrites the register with damaged text.
  EXPECT_EQ(read_file(register_path(dir.path())), before);
  write_file(register_path(dir.path()), "{\"leases\": [");
  const OrderedJson broken = refusal("2025-02-28");
  EXPECT_EQ(broken["code"], "portfolioReportingBlocked");
  // A damaged register is refused with the same code as a bad request, so the message alone tells
  // them apart. What follows the prefix comes from the parser and is not fixed here.
  EXPECT_TRUE(broken["message"].get<std::string>().starts_with("Lease portfolio contains invalid JSON: "))
      << broken.dump();
}

}  // namespace
}  // namespace leasedesk
