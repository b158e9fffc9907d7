// The calculation result and its disclosure detail.

#include "records/calculation_result.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

using records_test::expect_canonical;
using records_test::expect_round_trips;
using records_test::parse;
using records_test::read_fixture;
using records_test::refusal;

// Passes JSON through the read_ functions and back through to_compact_json and to_json_value, and
// compares values, text and refusal messages. Most bad input is made from good input: a test takes
// a valid text, adds, replaces or erases one member, and reads it again. refusal<> gives the error
// text, or "(accepted)" when the reader takes the input, so one comparison serves both outcomes.
// Compact text has a fixed member order, while the value tree sorts its keys.
constexpr const char* kRow =
    R"({"period":1,"periodLabel":"Period 1","openingBalance":100,"payment":10,"interestExpense":1,)"
    R"("capitalRepayment":9,"closingBalance":91,"rouDepreciation":5,"rouCarryingAmount":95})";

// kRow with `members` added.
std::string row_with(const std::string& members) {
  std::string text = kRow;
  // Drops the closing brace so the members can follow. They are passed without a leading comma,
  // and a name already in kRow is not caught here, which the duplicate key case below relies on.
  text.pop_back();
  return text + "," + members + "}";
}

TEST(CalculationResult, FixturesAreCanonicalAndRoundTrip) {
  for (const char* name : {"calculation_result.json", "calculation_result_expensed.json"}) {
    SCOPED_TRACE(name);
    const std::string text = read_fixture(name);
    expect_canonical<&read_calculation_result>(text);
    expect_round_trips<&read_calculation_result>(text);
  }
}

TEST(CalculationResult, FixtureValues) {
  const auto result = records_test::read_ok<&read_calculation_result>(parse(read_fixture("calculation_result.json")));
  EXPECT_EQ(result.classification.treatment, Treatment::kCapitalize);
  EXPECT_EQ(result.classification.rationale.size(), 2u);
  // The characters outside ASCII have to survive reading unchanged.
  EXPECT_NE(result.classification.rationale[1].find("≥ 90% — finance"), std::string::npos);
  ASSERT_TRUE(result.finance_charge_allocation.has_value());
  EXPECT_EQ(result.finance_charge_allocation->annual_effective_rate_percent->to_string(), "10.381289");
  // Fatal on a wrong size, because the rows are indexed up to 2 below.
  ASSERT_EQ(result.amortization.size(), 4u);
  EXPECT_EQ(result.amortization[0].modification_note, std::nullopt);
  EXPECT_EQ(result.amortization[1].modification_type,
            std::optional<LeaseModificationType>(LeaseModificationType::kCpiIndexEscalation));
  // An explicit zero is kept as a value and is not the same as an absent member.
  EXPECT_EQ(result.amortization[2].scope_recognition_rou->to_string(), "0");
  // A settlement may be negative.
  EXPECT_EQ(result.amortization[2].termination_settlement->to_string(), "-1250.4");
  EXPECT_EQ(result.journals[0].period_label, std::nullopt);
  EXPECT_EQ(result.journals[1].lines.size(), 3u);
  // The escaped line break in the JSON arrives as a real newline, after 49 bytes of text.
  EXPECT_EQ(result.vat_guidance.find('\n'), 49u);
  ASSERT_TRUE(result.disclosure_detail.has_value());
  // The detail repeats figures held elsewhere in the result, and the two copies have to agree.
  EXPECT_EQ(result.disclosure_detail->maturity_analysis, result.maturity_analysis);
  EXPECT_EQ(result.disclosure_detail->rou_movement.additions, result.initial_rou_asset);
}

TEST(CalculationResult, ExpensedLeaseOmitsOptionalMembers) {
  const auto result =
      records_test::read_ok<&read_calculation_result>(parse(read_fixture("calculation_result_expensed.json")));
  const std::string compact = to_compact_json(result);
  EXPECT_NE(compact.find(R"("amortization":[])"), std::string::npos);
  // The closing brace in the pattern shows that this is the last member, so no optional member
  // follows it.
  EXPECT_NE(compact.find(R"("maturityAnalysis":[]})"), std::string::npos);
  EXPECT_NE(compact.find(R"("initialLeaseLiability":0.0,"initialRouAsset":0.0)"), std::string::npos);
  // Absent optional members are left out of the text rather than written as null.
  EXPECT_EQ(compact.find("financeChargeAllocation"), std::string::npos);
  EXPECT_EQ(compact.find("disclosureDetail"), std::string::npos);
  // The value tree of the register file: keys in byte order.
  const Json tree = to_json_value(result);
  std::vector<std::string> keys;
  for (auto it = tree.begin(); it != tree.end(); ++it) keys.push_back(it.key());
  // Here vatGuidance comes last, whereas the compact text above ends with maturityAnalysis.
  EXPECT_EQ(keys, (std::vector<std::string>{"amortization", "classification", "disclosureNote", "initialLeaseLiability",
                                            "initialRouAsset", "journals", "maturityAnalysis", "vatGuidance"}));
}

TEST(AmortizationRow, OptionalMembersAndDefaults) {
  const AmortizationRow row = records_test::read_ok<&read_amortization_row>(parse(kRow));
  // kRow has no contingentRent, which reads as zero rather than as absent.
  EXPECT_TRUE(row.contingent_rent.is_zero());
  EXPECT_EQ(row.modification_note, std::nullopt);
  // contingentRent and modificationNote are written although kRow lacks them, as 0.0 and null; the
  // other absent members are omitted. Whole numbers gain a decimal part, so 100 is written as
  // 100.0.
  EXPECT_EQ(to_compact_json(row),
            R"({"period":1,"periodLabel":"Period 1","openingBalance":100.0,"payment":10.0,"contingentRent":0.0,)"
            R"("interestExpense":1.0,"capitalRepayment":9.0,"closingBalance":91.0,"rouDepreciation":5.0,)"
            R"("rouCarryingAmount":95.0,"modificationNote":null})");

  // Covers four things at once: an amount given as a string, a null that reads as absent, an
  // unknown member with nested content, and two members in the reverse of the order they are
  // written in.
  const std::string scoped =
      row_with(R"("scopeRecognitionRou":12.5,"scopeRecognitionLiability":"13.00","modificationType":null,"x":[{}])");
  const AmortizationRow with_scope = records_test::read_ok<&read_amortization_row>(parse(scoped));
  EXPECT_EQ(with_scope.modification_type, std::nullopt);
  EXPECT_EQ(
      to_compact_json(with_scope),
      R"({"period":1,"periodLabel":"Period 1","openingBalance":100.0,"payment":10.0,"contingentRent":0.0,)"
      R"("interestExpense":1.0,"capitalRepayment":9.0,"closingBalance":91.0,"rouDepreciation":5.0,)"
      R"("rouCarryingAmount":95.0,"modificationNote":null,"scopeRecognitionLiability":13.0,"scopeRecognitionRou":12.5})");
  expect_round_trips<&read_amortization_row>(scoped);

  const Json tree = to_json_value(with_scope);
  // Checking the first and last key is enough to tell the sorted tree from the compact text, which
  // starts with period.
  EXPECT_EQ(tree.begin().key(), "capitalRepayment");
  EXPECT_EQ(std::prev(tree.end()).key(), "scopeRecognitionRou");
}

TEST(AmortizationRow, Refusals) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // The duplicate is refused while parsing, before the row reader runs. kRow without its brace is
  // 174 characters, the comma is 175, and the second "period" ends at 183, so editing kRow moves
  // that column. With several members missing, the error names period. Enum spellings are
  // case-sensitive. The array form takes 11 to 19 elements, and 10 and 20 fall just outside.
  const Case cases[] = {
      {row_with(R"("period":4294967295)"), "(unparsable) duplicate key \"period\" at line 1, column 183"},
      {R"({"periodLabel":"P","openingBalance":1})", "missing field `period`"},
      {row_with(R"("modificationType":"CpiIndexEscalation")"),
       "unknown variant `CpiIndexEscalation`, expected one of `floatingRateChange`, `cpiIndexEscalation`, "
       "`structuralModification`, `partialTermination`, `scopeIncrease`, `earlyTermination`"},
      {R"([1,"Period 1",100,10,0,1,9,91,5,95])",
       "invalid length 10, expected struct AmortizationRow with at least 11 elements"},
      {R"([1,"Period 1",100,10,0,1,9,91,5,95,null,null,null,null,null,null,null,null,null,null])",
       "invalid length 20, expected struct AmortizationRow with at most 19 elements"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_amortization_row>(c.json), c.expected) << c.json;
  // contingentRent takes 0 when absent but null is refused (the decimal layer words it).
  EXPECT_NE(refusal<&read_amortization_row>(row_with(R"("contingentRent":null)")), "(accepted)");

  // The whole-number limits of `period`.
  auto period = [](const std::string& value) {
    std::string text = kRow;
    // The text "period":1 is 10 characters long, and its closing quote keeps the search from
    // stopping at periodLabel. The value goes in as raw text, so an oversized or fractional number
    // reaches the reader as written.
    text.replace(text.find("\"period\":1"), 10, "\"period\":" + value);
    return refusal<&read_amortization_row>(text);
  };
  // 4294967295 is 2^32 - 1, the largest 32-bit unsigned value; the next line is one more.
  EXPECT_EQ(period("4294967295"), "(accepted)");
  EXPECT_EQ(period("4294967296"), "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(period("-1"), "invalid value: integer `-1`, expected u32");
  EXPECT_EQ(period("1.5"), "invalid type: floating point `1.5`, expected u32");

  // Thirteen elements: the eleven required ones and two optional ones. The remaining places may be
  // left off the end, but contingentRent needs its place here, unlike in the object form.
  auto array = read_amortization_row(parse(R"([2,"Period 2",100,10,0,1,9,91,5,95,"note",-3,"earlyTermination"])"));
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->modification_note, std::optional<std::string>("note"));
  EXPECT_EQ(array->remeasurement_adjustment->to_string(), "-3");
}

TEST(CalculationResult, Refusals) {
  const std::string full = records_test::minified(read_fixture("calculation_result_expensed.json"));
  auto without = [&](const std::string& key) {
    // Parsed afresh on each call, so one erased member does not carry over into the next check.
    Json tree = parse(full);
    tree.erase(key);
    return refusal<&read_calculation_result>(tolvar::write_json_compact(tree));
  };
  EXPECT_EQ(without("maturityAnalysis"), "missing field `maturityAnalysis`");
  EXPECT_EQ(without("journals"), "missing field `journals`");
  EXPECT_EQ(without("vatGuidance"), "missing field `vatGuidance`");
  EXPECT_EQ(without("disclosureNote"), "missing field `disclosureNote`");
  EXPECT_EQ(without("classification"), "missing field `classification`");

  auto with = [&](const std::string& pointer, const Json& value) {
    Json tree = parse(full);
    // Assigning through a pointer creates the member if it is missing, which lets the cases below
    // add financeChargeAllocation to a lease that has none.
    tree[Json::json_pointer(pointer)] = value;
    return refusal<&read_calculation_result>(tolvar::write_json_compact(tree));
  };
  EXPECT_EQ(with("/classification/treatment", "Expense"),
            "unknown variant `Expense`, expected `capitalize` or `expense`");
  // The reader checks the form of the term and not its sense, so zero months pass.
  EXPECT_EQ(with("/classification/leaseTermMonths", 0), "(accepted)");
  EXPECT_EQ(with("/classification/rationale", "one"), "invalid type: string \"one\", expected a sequence");
  // Null is refused where a string is required, while the three optional members that follow
  // accept it as absent.
  EXPECT_EQ(with("/journals/0/lines/1/account", nullptr), "invalid type: null, expected a string");
  EXPECT_EQ(with("/journals/0/periodLabel", nullptr), "(accepted)");
  EXPECT_EQ(with("/financeChargeAllocation", nullptr), "(accepted)");
  EXPECT_EQ(with("/disclosureDetail", nullptr), "(accepted)");
  // The rate is valid, so the capital letter in the interval is the one fault.
  EXPECT_EQ(with("/financeChargeAllocation", Json::parse(R"({"periodicRatePercent":1,"paymentInterval":"Monthly"})")),
            "unknown variant `Monthly`, expected one of `monthly`, `quarterly`, `annually`");
  // Unknown members are skipped together with whatever is nested in them.
  EXPECT_EQ(with("/unknownMember", Json::parse(R"({"nested":{"deep":[1,2,{"x":null}]}})")), "(accepted)");
}

TEST(FinanceChargeAllocation, AnnualRateIsOptional) {
  // The annual rate is missing in the first text and null in the second; both read as absent and
  // are written back without the member.
  for (const char* text :
       {R"({"periodicRatePercent":"0.9488792934","paymentInterval":"monthly"})",
        R"({"periodicRatePercent":"0.9488792934","annualEffectiveRatePercent":null,"paymentInterval":"monthly"})"}) {
    const auto allocation = records_test::read_ok<&read_finance_charge_allocation>(parse(text));
    EXPECT_EQ(allocation.annual_effective_rate_percent, std::nullopt);
    // The ten decimals survive reading from a string, and the next line writes them as a plain
    // number.
    EXPECT_EQ(allocation.periodic_rate_percent.to_string(), "0.9488792934");
    EXPECT_EQ(to_compact_json(allocation), R"({"periodicRatePercent":0.9488792934,"paymentInterval":"monthly"})");
  }
  // The array form counts places, so even the optional annual rate needs its element.
  EXPECT_EQ(refusal<&read_finance_charge_allocation>(R"([1,"monthly"])"),
            "invalid length 2, expected struct FinanceChargeAllocation with 3 elements");
}

TEST(DisclosureDetail, MembersRequiredEverywhere) {
  const auto result = records_test::read_ok<&read_calculation_result>(parse(read_fixture("calculation_result.json")));
  const std::string detail = to_compact_json(*result.disclosure_detail);
  // Searching backwards from position 0 can only match at the start, which makes this a prefix
  // check. The rest of the text depends on the fixture and is left open.
  EXPECT_EQ(
      detail.rfind(R"({"reportingDate":"2024-02-29","rouMovement":{"atCommencement":0.0,"additions":37619.75,)", 0),
      0u);
  expect_round_trips<&read_disclosure_detail>(detail);
  // The keys come out sorted, with total last, although the compact form writes total first.
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(result.disclosure_detail->liability_split)),
            "{\n  \"current\": 19274.25,\n  \"nonCurrent\": 0.0,\n  \"total\": 19274.25\n}");

  auto with = [&](const std::string& pointer, const Json& value, bool erase = false) {
    Json tree = parse(detail);
    if (erase) {
      // The pointer names the member itself, so erasing goes through its parent with the last part
      // as the key. The value argument is ignored in this case.
      tree[Json::json_pointer(pointer).parent_pointer()].erase(Json::json_pointer(pointer).back());
    } else {
      tree[Json::json_pointer(pointer)] = value;
    }
    return refusal<&read_disclosure_detail>(tolvar::write_json_compact(tree));
  };
  EXPECT_EQ(with("/liabilitySplit/nonCurrent", nullptr, true), "missing field `nonCurrent`");
  // An amount may be a whole number or, as on the next line, a string.
  EXPECT_EQ(with("/rouMovement/closing", 5), "(accepted)");
  EXPECT_EQ(with("/maturityAnalysis/0/leaseLiability", "30000.00"), "(accepted)");
  // For amounts of the wrong type only the refusal is pinned, not its wording.
  EXPECT_NE(with("/maturityAnalysis/0/leaseLiability", true), "(accepted)");
  EXPECT_NE(with("/maturityAnalysis/0/leaseLiability", Json::array()), "(accepted)");
  EXPECT_NE(with("/maturityAnalysis/0/leaseLiability", nullptr), "(accepted)");
  EXPECT_EQ(with("/maturityAnalysis/0/label", 1), "invalid type: integer `1`, expected a string");
  EXPECT_EQ(with("/reportingDate", nullptr), "invalid type: null, expected a string");
  EXPECT_EQ(with("/maturityAnalysis", nullptr), "invalid type: null, expected a sequence");
  EXPECT_EQ(with("/reportingDate", nullptr, true), "missing field `reportingDate`");

  EXPECT_EQ(refusal<&read_liability_split>("[1,2]"),
            "invalid length 2, expected struct LiabilitySplit with 3 elements");
  EXPECT_EQ(refusal<&read_maturity_bucket>(R"(["Within one year",1,2])"),
            "invalid length 3, expected struct MaturityBucket with 2 elements");
  // The movement has four members, and plain whole numbers serve as amounts in the array form too.
  EXPECT_EQ(refusal<&read_rou_movement>("[0,1,2,3]"), "(accepted)");
}

TEST(DisclosureDetail, FieldWriters) {
  const std::vector<MaturityBucket> buckets = {
      {"Within one year", *read_amount(Json("1200.50"))},
      {"One to two years", Decimal()},
  };
  // Given in the order total, current, non-current: 400.00 + 600.1 = 1000.10.
  const LiabilitySplit split{*read_amount(Json("1000.10")), *read_amount(Json("400.00")), *read_amount(Json("600.1"))};
  std::string out;
  // The object writes into `out` as members are added, and each field writer adds one member to
  // it. Without close() the text would lack its final brace.
  CompactObject object(out);
  write_maturity_field(object, "maturityAnalysis", buckets);
  write_liability_split_field(object, split);
  // An empty list is written as [] and not left out.
  write_maturity_field(object, "empty", {});
  object.close();
  // Trailing zeros are trimmed to at least one decimal: 1200.50 becomes 1200.5, and 400.00 becomes
  // 400.0.
  EXPECT_EQ(out, R"({"maturityAnalysis":[{"label":"Within one year","leaseLiability":1200.5},)"
                 R"({"label":"One to two years","leaseLiability":0.0}],)"
                 R"("liabilitySplit":{"total":1000.1,"current":400.0,"nonCurrent":600.1},"empty":[]})");
}

}  // namespace
}  // namespace leasedesk
