// The lease input record with its contract, exemptions, SME test and
// migration: defaults, second spellings, omissions of the two written forms, and
// the edge cases that matter.

#include "records/lease_input.h"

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

// Holds only the contract members a reader insists on, so optional ones can be added without
// repeating a key. The closing brace must stay the last character, because contract_with cuts it
// off.
constexpr const char* kContract =
    R"({"leaseNumber":"L-1","provider":"Lessor","startDate":"2024-01-01","contractEndDate":"2024-12-31","assetValue":1000.0})";
// There is no paymentSchedule here. The reader accepts that, and the writer then shows it as
// {"kind":"level"}, as MinimalObjectTakesDefaults pins.
constexpr const char* kFinancial =
    R"({"borrowingRatePercent":10.0,"paymentFrequency":"arrears","paymentInterval":"monthly","paymentAmount":100.0})";

// A lease input object holding `members` after `framework`, `contract` and `financial`.
std::string input_with(const std::string& members, const std::string& contract = kContract,
                       const std::string& financial = kFinancial) {
  // Everything is joined as raw text with no escaping or checking, which lets a case put wrong
  // types and unknown keys in place. `members` must not name framework, contract or financial
  // again.
  std::string text = R"({"framework":"fullIfrs","contract":)" + contract + R"(,"financial":)" + financial;
  // With empty `members` no comma is added, so input_with("") is still well-formed JSON. That lets
  // Refusals reach "missing field `modifications`" instead of a parse failure.
  if (!members.empty()) text += "," + members;
  return text + "}";
}

// Extends kContract by reopening its object. `members` must hold at least one member, since the
// comma before it is added unconditionally. For example, "usefulLifeMonths":-1 ends up after
// "assetValue":1000.0.
std::string contract_with(const std::string& members) {
  std::string text = kContract;
  text.pop_back();
  return text + "," + members + "}";
}

TEST(LeaseInput, FixturesAreCanonicalAndRoundTrip) {
  for (const char* name : {"lease_input_ifrs16.json", "lease_input_sme.json"}) {
    // Both fixtures go through the same two checks, so the trace is what tells a reader which file
    // a failure belongs to.
    SCOPED_TRACE(name);
    const std::string text = read_fixture(name);
    expect_canonical<&read_lease_input>(text);
    expect_round_trips<&read_lease_input>(text);
  }
}

// Picks values that are easy to lose in reading: escaped quotes in a text, an absent optional next
// to a present one, a non-default expense basis, and decimals with a sign or a fraction.
TEST(LeaseInput, FixtureValues) {
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(read_fixture("lease_input_sme.json")));
  EXPECT_EQ(input.framework, AccountingFramework::kIfrsSme);
  EXPECT_EQ(input.contract.provider, "Karoo Fleet Finance \"KFF\" Ltd");
  EXPECT_EQ(input.contract.useful_life_months, std::nullopt);
  EXPECT_EQ(input.contract.ownership_transfer, std::optional<bool>(true));
  EXPECT_EQ(input.financial.payment_interval, PaymentInterval::kQuarterly);
  // This has to be fatal: std::get below throws std::bad_variant_access if the variant holds
  // another kind of schedule. The size assertion plays the same part for the indexing after it.
  ASSERT_TRUE(std::holds_alternative<CustomSchedule>(input.financial.payment_schedule));
  const auto& entries = std::get<CustomSchedule>(input.financial.payment_schedule).entries;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].payment_date, std::nullopt);
  // Amounts are compared through their decimal text rather than as doubles, so the exact digits
  // are pinned with no rounding tolerance.
  EXPECT_EQ(entries[2].amount.to_string(), "61110");
  EXPECT_EQ(input.sme_operating_lease_expense_basis, SmeOperatingLeaseExpenseBasis::kAsIncurredExpectedInflation);
  ASSERT_EQ(input.modifications.size(), 4u);
  EXPECT_EQ(input.modifications[3].settlement_amount->to_string(), "-1250.4");
  ASSERT_TRUE(input.migration.has_value());
  EXPECT_EQ(input.migration->liability_at_import.to_string(), "412345.67");
}

// Beyond framework, contract and financial, an object needs only `modifications`, which may be
// empty. Unset optionals become nullopt, the amounts become zero and the expense basis becomes
// straight line.
TEST(LeaseInput, MinimalObjectTakesDefaults) {
  const std::string text = input_with(R"("modifications":[])");
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(text));
  EXPECT_EQ(input.ifrs16_exemptions, std::nullopt);
  EXPECT_EQ(input.sme_test, std::nullopt);
  EXPECT_EQ(input.sme_operating_lease_expense_basis, SmeOperatingLeaseExpenseBasis::kStraightLine);
  EXPECT_TRUE(input.prepayments_at_commencement.is_zero());
  EXPECT_TRUE(input.restoration_cost_estimate.is_zero());
  EXPECT_EQ(input.migration, std::nullopt);
  // Defaults are not all written alike. Exemptions, SME test and the optional financial members
  // appear as null, and zero amounts appear as 0.0. A straight-line expense basis, a missing
  // migration, usefulLifeMonths and ownershipTransfer are left out altogether. Changing any of
  // these changes the written form.
  EXPECT_EQ(to_compact_json(input),
            R"({"framework":"fullIfrs","contract":{"leaseNumber":"L-1","provider":"Lessor","startDate":"2024-01-01",)"
            R"("contractEndDate":"2024-12-31","assetValue":1000.0},"financial":{"borrowingRatePercent":10.0,)"
            R"("paymentFrequency":"arrears","paymentInterval":"monthly","paymentAmount":100.0,"paymentSchedule":)"
            R"({"kind":"level"},"rateSource":null,"cashPriceOfAsset":null,"balloonPayment":null,)"
            R"("guaranteedResidual":null,"unguaranteedResidual":null,"deferredPeriodMonths":null,)"
            R"("ibrJustification":null},"ifrs16Exemptions":null,"smeTest":null,"modifications":[],)"
            R"("prepaymentsAtCommencement":0.0,"initialDirectCosts":0.0,"leaseIncentiveReceived":0.0,)"
            R"("restorationCostEstimate":0.0})");
  expect_round_trips<&read_lease_input>(text);
}

// Each refusal is compared as a whole sentence, so rewording a message, or changing which problem
// is reported first, breaks a row here.
TEST(LeaseInput, Refusals) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // The rows also fix precedence. {"framework":"IFRS16","modifications":[]} lacks a contract too,
  // yet the unknown variant is reported, so the framework value is judged before the absent
  // contract. Two spellings of one exemption count as a duplicate, and both the duplicate and the
  // missing-member messages use the long name whichever spelling came in. For u32, -1 is an
  // invalid value, while 12.5 and "60" are invalid types.
  const Case cases[] = {
      {"{}", "missing field `framework`"},
      {input_with(""), "missing field `modifications`"},
      {R"({"framework":"fullIfrs","modifications":[]})", "missing field `contract`"},
      {input_with(R"("modifications":null)"), "invalid type: null, expected a sequence"},
      {input_with(R"("modifications":[],"smeOperatingLeaseExpenseBasis":null)"),
       "invalid type: null, expected string or map"},
      {input_with(R"("modifications":[],"smeOperatingLeaseExpenseBasis":"StraightLine")"),
       "unknown variant `StraightLine`, expected `straightLine` or `asIncurredExpectedInflation`"},
      {R"({"framework":"IFRS16","modifications":[]})", "unknown variant `IFRS16`, expected `fullIfrs` or `ifrsSme`"},
      {R"({"framework":"FullIfrs","modifications":[]})",
       "unknown variant `FullIfrs`, expected `fullIfrs` or `ifrsSme`"},
      {R"({"framework":"","modifications":[]})", "unknown variant ``, expected `fullIfrs` or `ifrsSme`"},
      {input_with(
           R"("modifications":[],"ifrs16Exemptions":{"shortTerm":true,"shortTermExemption":true,"lowValue":false})"),
       "duplicate field `shortTermExemption`"},
      {input_with(R"("modifications":[],"ifrs16Exemptions":{"shortTerm":true})"), "missing field `lowValueExemption`"},
      {input_with(R"("modifications":[],"ifrs16Exemptions":{"shortTermExemption":1,"lowValueExemption":false})"),
       "invalid type: integer `1`, expected a boolean"},
      {input_with(
           R"("modifications":[],"smeTest":{"transfersOwnership":false,"bargainPurchaseOption":false,"leaseTermPercentOfLife":50})"),
       "missing field `pvPercentOfFairValue`"},
      {input_with(R"("modifications":[],"migration":{"importDate":"2024-06-01","liabilityAtImport":10.0})"),
       "missing field `rouAtImport`"},
      {input_with(R"("modifications":[])", contract_with(R"("usefulLifeMonths":-1)")),
       "invalid value: integer `-1`, expected u32"},
      {input_with(R"("modifications":[])", contract_with(R"("usefulLifeMonths":12.5)")),
       "invalid type: floating point `12.5`, expected u32"},
      {input_with(R"("modifications":[])", contract_with(R"("usefulLifeMonths":"60")")),
       "invalid type: string \"60\", expected u32"},
      {input_with(R"("modifications":[])", contract_with(R"("ownershipTransfer":"false")")),
       "invalid type: string \"false\", expected a boolean"},
      {input_with(R"("modifications":[])",
                  R"({"leaseNumber":"L-1","provider":"P","startDate":"2024-01-01","assetValue":1.0})"),
       "missing field `contractEndDate`"},
      {input_with(
           R"("modifications":[])",
           R"({"leaseNumber":"L-1","provider":"P","startDate":"2024-01-01","contractEndDate":"2024-12-31","assetValue":"1.0"})"),
       "invalid type: string \"1.0\", expected f64"},
  };
  // The input is streamed into the failure message because rows have no names of their own.
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_lease_input>(c.json), c.expected) << c.json;

  // Null for a member with a default is refused; the decimal layer words it.
  EXPECT_NE(refusal<&read_lease_input>(input_with(R"("modifications":[],"prepaymentsAtCommencement":null)")),
            "(accepted)");
  // A decimal comma is not read as a fraction or a thousands mark. Only the fact of refusal is
  // checked, so the decimal layer can change its wording without touching this test.
  EXPECT_NE(refusal<&read_lease_input>(input_with(R"("modifications":[],"initialDirectCosts":"12,5")")), "(accepted)");
}

TEST(LeaseInput, ShortExemptionKeysAndExplicitDefaultsAreWrittenCanonically) {
  // The input uses the short exemption keys in reverse order, spells out a default, gives null for
  // three optional members and adds an unknown one. None of that may survive into the record or
  // its written form.
  const std::string text =
      input_with(R"("modifications":[],"ifrs16Exemptions":{"lowValue":false,"shortTerm":true},)"
                 R"("smeOperatingLeaseExpenseBasis":"straightLine","migration":null,"unknown":{"a":[1,2]})",
                 contract_with(R"("usefulLifeMonths":null,"ownershipTransfer":null)"));
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(text));
  ASSERT_TRUE(input.ifrs16_exemptions.has_value());
  EXPECT_TRUE(input.ifrs16_exemptions->short_term_exemption);
  EXPECT_FALSE(input.ifrs16_exemptions->low_value_exemption);
  // The same lease, with long exemption keys and the other extras left out. Equality with `input`
  // shows that the record does not remember how its members were spelled or whether a default was
  // explicit.
  const LeaseInput plain = records_test::read_ok<&read_lease_input>(parse(
      input_with(R"("modifications":[],"ifrs16Exemptions":{"shortTermExemption":true,"lowValueExemption":false})")));
  EXPECT_EQ(input, plain);
  const std::string compact = to_compact_json(input);
  EXPECT_NE(compact.find(R"("ifrs16Exemptions":{"shortTermExemption":true,"lowValueExemption":false})"),
            std::string::npos);
  // The closing quote in the first two entries matters. The output does contain
  // shortTermExemption, so a search for plain shortTerm would match it; with the quote, only the
  // short key itself matches.
  for (const char* absent : {"shortTerm\"", "lowValue\"", "smeOperatingLeaseExpenseBasis", "migration",
                             "usefulLifeMonths", "ownershipTransfer", "unknown"}) {
    EXPECT_EQ(compact.find(absent), std::string::npos) << absent;
  }
}

// False and 0 are real values here, distinct from an absent member: they must come back as engaged
// optionals and must be written. A writer that tested the value instead of has_value would drop
// both.
TEST(LeaseInput, ContractOptionalMembers) {
  auto contract = read_contract_details(parse(contract_with(R"("ownershipTransfer":false,"usefulLifeMonths":0)")));
  ASSERT_TRUE(contract.ok()) << contract.error();
  EXPECT_EQ(contract->ownership_transfer, std::optional<bool>(false));
  EXPECT_EQ(contract->useful_life_months, std::optional<std::uint32_t>(0));
  EXPECT_EQ(to_compact_json(*contract),
            R"({"leaseNumber":"L-1","provider":"Lessor","startDate":"2024-01-01","contractEndDate":"2024-12-31",)"
            R"("assetValue":1000.0,"usefulLifeMonths":0,"ownershipTransfer":false})");
  // Dates are texts: an impossible date reads.
  auto odd = read_contract_details(
      parse(R"({"leaseNumber":"","provider":"","startDate":"2026-02-30","contractEndDate":"","assetValue":-5})"));
  // Empty texts are accepted as well, and the integer -5 reads as the double -5.0. This reader
  // checks types and presence; it does not judge whether dates or amounts make sense.
  ASSERT_TRUE(odd.ok()) << odd.error();
  EXPECT_EQ(odd->start_date, "2026-02-30");
  EXPECT_EQ(odd->asset_value, -5.0);
}

// A null smeTest or migration reads the same as an absent one, but the two part ways on writing:
// smeTest is kept as null, whereas migration is omitted.
TEST(LeaseInput, SmeTestAndMigration) {
  const std::string with_null = input_with(R"("modifications":[],"smeTest":null,"migration":null)");
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(with_null));
  EXPECT_EQ(input.sme_test, std::nullopt);
  EXPECT_EQ(input.migration, std::nullopt);
  EXPECT_EQ(to_compact_json(input).find("migration"), std::string::npos);

  auto migration =
      read_lease_migration(parse(R"({"rouAtImport":"0.00","importDate":"2024-06-01","liabilityAtImport":1e3})"));
  ASSERT_TRUE(migration.ok()) << migration.error();
  // A decimal given as text keeps its scale, so "0.00" has scale 2 although its value is zero.
  EXPECT_EQ(migration->rou_at_import.scale(), 2u);
  // The scale does not reach the number written: "0.00" becomes 0.0 and 1e3 becomes 1000.0.
  // Members also come out in the record's order, although rouAtImport was first in the input.
  EXPECT_EQ(to_compact_json(*migration), R"({"importDate":"2024-06-01","liabilityAtImport":1000.0,"rouAtImport":0.0})");
}

// In array form a member is known only by its position, in the order framework, contract,
// financial, exemptions, SME test, expense basis, modifications, four amounts, migration. Moving a
// member in the reader silently changes what such arrays mean.
TEST(LeaseInput, ArrayForm) {
  // Seven is the shortest accepted length because modifications, the last member without a
  // default, sits seventh. The four amounts and the migration after it may be left off.
  const std::string seven =
      std::string(R"(["ifrsSme",)") + kContract + "," + kFinancial + R"(,null,null,"straightLine",[]])";
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(seven));
  EXPECT_EQ(input.framework, AccountingFramework::kIfrsSme);
  EXPECT_TRUE(input.modifications.empty());
  EXPECT_TRUE(input.initial_direct_costs.is_zero());
  EXPECT_EQ(input.migration, std::nullopt);

  // The expense basis may be omitted from an object, but not from an array, where every place up
  // to modifications must be filled.
  const std::string six =
      std::string(R"(["ifrsSme",)") + kContract + "," + kFinancial + R"(,null,null,"straightLine"])";
  EXPECT_EQ(refusal<&read_lease_input>(six), "invalid length 6, expected struct LeaseInput with at least 7 elements");
  const std::string thirteen = std::string(R"(["ifrsSme",)") + kContract + "," + kFinancial +
                               R"(,null,null,"straightLine",[],0,0,0,0,null,null])";
  EXPECT_EQ(refusal<&read_lease_input>(thirteen),
            "invalid length 13, expected struct LeaseInput with at most 12 elements");
  // Nested records may be arrays too: [true,false] is the exemptions and the last element is the
  // migration. The amounts 1 to 4 differ so that a shift shows up; restoration cost must be the
  // fourth.
  const std::string twelve = std::string(R"(["ifrsSme",)") + kContract + "," + kFinancial +
                             R"(,[true,false],null,"straightLine",[],1,2,3,4,["2024-01-01",1,2]])";
  const LeaseInput full = records_test::read_ok<&read_lease_input>(parse(twelve));
  ASSERT_TRUE(full.ifrs16_exemptions.has_value());
  EXPECT_TRUE(full.ifrs16_exemptions->short_term_exemption);
  EXPECT_EQ(full.restoration_cost_estimate.to_string(), "4");
  ASSERT_TRUE(full.migration.has_value());
  EXPECT_EQ(full.migration->import_date, "2024-01-01");

  // Records without trailing optional members take one exact length. Contract details take five to
  // seven elements, because useful life and ownership transfer come last and may be missing.
  EXPECT_EQ(refusal<&read_lease_policy>("[true]"), "invalid length 1, expected struct LeasePolicy with 2 elements");
  EXPECT_EQ(refusal<&read_sme_classification_test>("[true,true,1,2,3]"),
            "invalid length 5, expected struct SmeClassificationTest with 4 elements");
  EXPECT_EQ(refusal<&read_lease_migration>(R"(["2024-01-01",1])"),
            "invalid length 2, expected struct LeaseMigration with 3 elements");
  EXPECT_EQ(refusal<&read_contract_details>(R"(["a","b","c","d"])"),
            "invalid length 4, expected struct ContractDetails with at least 5 elements");
  auto contract = read_contract_details(parse(R"(["a","b","c","d",1,null,true])"));
  ASSERT_TRUE(contract.ok()) << contract.error();
  EXPECT_EQ(contract->ownership_transfer, std::optional<bool>(true));
}

// The compact writer keeps the record's own member order, while the tree form is sorted by key.
// Both orders are part of the output, so a new member must be placed correctly in each.
TEST(LeaseInput, MemberOrderOfTheTwoForms) {
  const LeaseInput input = records_test::read_ok<&read_lease_input>(parse(read_fixture("lease_input_sme.json")));
  const std::string compact = to_compact_json(input);
  EXPECT_EQ(compact.rfind(R"({"framework":)", 0), 0u);
  // The second closing brace in the pattern belongs to the whole input, which proves that
  // migration is the last member written.
  EXPECT_NE(
      compact.find(R"(,"migration":{"importDate":"2024-03-01","liabilityAtImport":412345.67,"rouAtImport":398001.0}})"),
      std::string::npos);
  const std::string file = tolvar::write_json_pretty(to_json_value(input));
  EXPECT_EQ(file.rfind("{\n  \"contract\": {\n    \"assetValue\": 645000.75,", 0), 0u);
  EXPECT_NE(file.find("  \"smeTest\": {\n    \"bargainPurchaseOption\": false,"), std::string::npos);
  // Byte order decides here: after the shared "sme", 'O' sorts before 'T', so the expense basis
  // precedes the SME test, the reverse of the record's order.
  EXPECT_GT(file.find("\"smeTest\""), file.find("\"smeOperatingLeaseExpenseBasis\""));
  const Json tree = to_json_value(input);
  std::vector<std::string> top;
  for (auto it = tree.begin(); it != tree.end(); ++it) top.push_back(it.key());
  EXPECT_EQ(top, (std::vector<std::string>{"contract", "financial", "framework", "ifrs16Exemptions",
                                           "initialDirectCosts", "leaseIncentiveReceived", "migration", "modifications",
                                           "prepaymentsAtCommencement", "restorationCostEstimate",
                                           "smeOperatingLeaseExpenseBasis", "smeTest"}));
}

// Both writers append to one open object. The framework writer takes its key from the caller,
// while the input writer supplies "input" itself. The object is closed before the text is
// inspected.
TEST(LeaseInput, FieldWriters) {
  std::string out;
  CompactObject object(out);
  write_framework_field(object, "accountingFramework", AccountingFramework::kIfrsSme);
  write_lease_input_field(object, records_test::read_ok<&read_lease_input>(parse(input_with(R"("modifications":[])"))));
  object.close();
  EXPECT_EQ(out.rfind(R"({"accountingFramework":"ifrsSme","input":{"framework":"fullIfrs",)", 0), 0u);
  EXPECT_EQ(out.back(), '}');
}

// The two framework values are equal, and still the text is refused. The empty contract would also
// be refused, so the duplicate key is shown to be reported ahead of missing members.
TEST(LeaseInput, TextFormRefusesDuplicateKeys) {
  auto input = read_lease_input_text(
      "{\"framework\":\"fullIfrs\",\"framework\":\"fullIfrs\",\"contract\":{},\"financial\":{},\"modifications\":[]}");
  ASSERT_FALSE(input.ok());
  EXPECT_EQ(input.error().rfind("duplicate key \"framework\" at line 1", 0), 0u) << input.error();
  EXPECT_TRUE(read_lease_input_text(read_fixture("lease_input_ifrs16.json")).ok());
}

}  // namespace
}  // namespace leasedesk
