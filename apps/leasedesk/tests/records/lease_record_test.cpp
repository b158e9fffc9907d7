// Stored lease records, provenance, correction evidence, the register file and the
// register view.

#include "records/lease_record.h"

#include "native/file_write.h"
#include "records_test_util.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace leasedesk {
namespace {

using records_test::parse;
using records_test::read_fixture;

// Accepted text yields a fixed marker instead of an error, so a case that wrongly passes shows up
// as an ordinary mismatch and error() is not asked of a successful read.
std::string refusal_of_register(std::string_view text) {
  auto portfolio = read_lease_portfolio_text(text);
  return portfolio.ok() ? std::string("(accepted)") : portfolio.error();
}

// Keys are collected in iteration order, so comparing the result with a list checks the order as
// well as the set of members.
std::vector<std::string> keys_of(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The register fixture with `edit` applied to its parsed tree, as text.
template <class Edit>
std::string edited_register(Edit edit) {
  // The fixture is parsed anew on each call, so what one edit erases or overwrites cannot leak
  // into the next case.
  Json tree = parse(read_fixture("lease_register.json"));
  edit(tree);
  // The edited tree is turned back into text so that cases run through the text reader, which,
  // unlike the tree reader, can report positions.
  return tolvar::write_json_pretty(tree);
}

// The compact form is compared as text, so member order and number spelling count. The tree form
// is compared as a value against the parsed fixture.
TEST(LeaseRegister, FixtureIsCanonicalInBothForms) {
  const std::string text = read_fixture("lease_register.json");
  auto portfolio = read_lease_portfolio_text(text);
  ASSERT_TRUE(portfolio.ok()) << portfolio.error();
  EXPECT_EQ(write_portfolio_json(*portfolio), records_test::minified(text));
  EXPECT_EQ(register_to_json_value(*portfolio), parse(text));
  records_test::expect_round_trips<&read_lease_portfolio>(text);
}

TEST(LeaseRegister, PrettyFileRoundTripsThroughTheAtomicWrite) {
  const LeasePortfolio portfolio = *read_lease_portfolio_text(read_fixture("lease_register.json"));
  // The process id keeps test processes that run at the same time from writing to, or removing,
  // each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("records_register_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = dir / "lease_register.json";
  ASSERT_TRUE(tolvar::write_json_atomically(path, register_to_json_value(portfolio)).ok());
  // Binary mode stops line-end translation on platforms that do it, so the comparison below sees
  // the bytes as they were written.
  std::ifstream in(path, std::ios::binary);
  std::stringstream file;
  file << in.rdbuf();
  const std::string text = file.str();
  // The content is already in memory, so the directory goes before the expectations and a failed
  // one leaves nothing behind.
  std::filesystem::remove_all(dir);

  // The file must hold exactly the pretty text, with nothing added, not even a final newline.
  // Reading it back and writing it again must then give the same text, so saving an unchanged
  // register does not alter it.
  EXPECT_EQ(text, register_to_pretty_json(portfolio));
  auto back = read_lease_portfolio_text(text);
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_TRUE(*back == portfolio);
  EXPECT_EQ(register_to_pretty_json(*back), text);

  // Keys in byte order at every depth.
  EXPECT_EQ(text.rfind("{\n  \"leases\": [\n    {\n      \"companyId\": \"company-1754200000000\",\n      \"id\": ", 0),
            0u);
  const Json tree = parse(text);
  EXPECT_EQ(keys_of(tree), (std::vector<std::string>{"leases", "registerName", "schemaVersion"}));
  // The first lease carries provenance and a correction; the second has neither, and its key list
  // shows that these members are left out rather than written as null.
  EXPECT_EQ(keys_of(tree["leases"][0]),
            (std::vector<std::string>{"companyId", "id", "input", "lastOriginalInputCorrection", "result",
                                      "resultProvenance", "updatedAt"}));
  EXPECT_EQ(keys_of(tree["leases"][1]), (std::vector<std::string>{"companyId", "id", "input", "result", "updatedAt"}));
  // These 22 keys match the 22 elements that the array form demands in ArrayForms, so a member
  // added to the provenance has to be added in both places.
  EXPECT_EQ(keys_of(tree["leases"][0]["resultProvenance"]), (std::vector<std::string>{"accountingFramework",
                                                                                      "applicationVersion",
                                                                                      "appliedPeriodicRate",
                                                                                      "appliedRateEvidenceFingerprint",
                                                                                      "appliedRateSource",
                                                                                      "authoritativeResultFingerprint",
                                                                                      "calculatedAtUtc",
                                                                                      "calculationContextFingerprint",
                                                                                      "calculationEngineRevision",
                                                                                      "calculationInputFingerprint",
                                                                                      "calculationPolicyRevision",
                                                                                      "currencyCode",
                                                                                      "finalPaymentConventionRevision",
                                                                                      "fingerprintAlgorithm",
                                                                                      "fingerprintSchemaVersion",
                                                                                      "implicitRateSolverRevision",
                                                                                      "paymentDateConventionRevision",
                                                                                      "provenanceSchemaVersion",
                                                                                      "resultSchemaVersion",
                                                                                      "roundingPolicyRevision",
                                                                                      "sourceCompanyId",
                                                                                      "sourceRecordId"}));
  EXPECT_EQ(
      keys_of(tree["leases"][0]["lastOriginalInputCorrection"]),
      (std::vector<std::string>{"correctedAtUtc", "correctedInputFingerprint", "priorInputFingerprint", "reason"}));
  // Number spelling is pinned too: zero keeps its fraction as 0.0, and a small value is written
  // 1e-6, without a padded exponent.
  EXPECT_NE(text.find("\"annualIncreasePercents\": [\n              5.5,\n              0.0,\n              1e-6\n"),
            std::string::npos);
  // An empty array stays on one line even in the indented form.
  EXPECT_NE(text.find("\"modifications\": [],"), std::string::npos);
}

// All three root members have defaults, so "{}" is a complete register: version 1, the name "Lease
// Register" and no leases. Defaults are written out in both forms, sorted by key in the pretty one
// and in record order in the compact one.
TEST(LeaseRegister, DefaultsAndOmissions) {
  auto empty = read_lease_portfolio_text("{}");
  ASSERT_TRUE(empty.ok()) << empty.error();
  EXPECT_EQ(*empty, LeasePortfolio{});
  EXPECT_EQ(register_to_pretty_json(*empty),
            "{\n  \"leases\": [],\n  \"registerName\": \"Lease Register\",\n  \"schemaVersion\": 1\n}");
  EXPECT_EQ(write_portfolio_json(*empty), R"({"schemaVersion":1,"registerName":"Lease Register","leases":[]})");

  // A lease without its optional members: companyId and result written null, the other two left out.
  const std::string bare = edited_register([](Json& tree) {
    // Four optional members are removed from a full lease, and unknown members are added at the
    // root and inside the lease. The register must still be accepted.
    Json& lease = tree["leases"][0];
    lease.erase("companyId");
    lease.erase("result");
    lease.erase("resultProvenance");
    lease.erase("lastOriginalInputCorrection");
    // A version other than the default is neither refused nor reset: 7 is read as 7 and written
    // back as 7.
    tree["schemaVersion"] = 7;
    tree["unknownRoot"] = Json::object({{"a", 1}});
    lease["unknownLease"] = "x";
  });
  auto portfolio = read_lease_portfolio_text(bare);
  ASSERT_TRUE(portfolio.ok()) << portfolio.error();
  EXPECT_EQ(portfolio->schema_version, 7u);
  const LeaseRecord& lease = portfolio->leases[0];
  EXPECT_EQ(lease.company_id, std::nullopt);
  EXPECT_EQ(lease.result, std::nullopt);
  const Json written = register_to_json_value(*portfolio);
  // Absent members come back in two ways. companyId and result reappear as null, while provenance
  // and correction stay absent, which leaves five keys.
  EXPECT_EQ(keys_of(written["leases"][0]),
            (std::vector<std::string>{"companyId", "id", "input", "result", "updatedAt"}));
  EXPECT_TRUE(written["leases"][0]["companyId"].is_null());
  EXPECT_TRUE(written["leases"][0]["result"].is_null());
  EXPECT_EQ(written["schemaVersion"], 7);
  EXPECT_FALSE(written.contains("unknownRoot"));
  std::string compact;
  write_compact(compact, lease);
  // The compact lease starts with id and companyId rather than in sorted order. The check after it
  // finds updatedAt directly behind the null result, so the two omitted members leave no trace
  // between them.
  EXPECT_EQ(compact.rfind(R"({"id":"lease-1754212542000","companyId":null,"input":{"framework":"fullIfrs",)", 0), 0u);
  EXPECT_NE(compact.find(R"("result":null,"updatedAt":"2026-08-04T07:00:00.125+00:00"})"), std::string::npos);

  // A provenance without its two optional members reads; both are written null.
  const std::string provenance = edited_register([](Json& tree) {
    // These two differ from the provenance's other optional-looking texts: erasing
    // appliedRateSource, for instance, is refused in the next test.
    tree["leases"][0]["resultProvenance"].erase("appliedPeriodicRate");
    tree["leases"][0]["resultProvenance"].erase("implicitRateSolverRevision");
  });
  auto with_provenance = read_lease_portfolio_text(provenance);
  ASSERT_TRUE(with_provenance.ok()) << with_provenance.error();
  const Json tree = register_to_json_value(*with_provenance);
  EXPECT_TRUE(tree["leases"][0]["resultProvenance"]["appliedPeriodicRate"].is_null());
  EXPECT_TRUE(tree["leases"][0]["resultProvenance"]["implicitRateSolverRevision"].is_null());
}

// One bad member anywhere makes the whole read fail. No partial register comes back and the faulty
// lease is not skipped, even when the other lease is in order.
TEST(LeaseRegister, RefusalsRefuseTheWholeRegister) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  // Edits the second lease, so the first has already been read without trouble when the missing
  // member is found.
  auto erase_lease = [](const char* key) {
    return edited_register([key](Json& tree) { tree["leases"][1].erase(key); });
  };
  // Takes a JSON pointer, where a number selects an array element:
  // /leases/1/input/financial/paymentInterval reaches into the second lease. Passing nullptr
  // stores a JSON null, which is not the same as erasing the member.
  auto set = [](const char* pointer, Json value) {
    return edited_register([pointer, value](Json& tree) { tree[Json::json_pointer(pointer)] = value; });
  };
  // Null is refused even for root members that have defaults; only absence selects the default.
  // The value 4294967296 is 2^32, one more than a u32 can hold. In the duplicate-key row, two
  // spaces and the fifteen characters of the quoted key put its closing quote at column 17, which
  // is the position reported.
  const Case cases[] = {
      {"lease without updatedAt", erase_lease("updatedAt"), "missing field `updatedAt`"},
      {"lease without id", erase_lease("id"), "missing field `id`"},
      {"lease without input", erase_lease("input"), "missing field `input`"},
      {"leases null", set("/leases", nullptr), "invalid type: null, expected a sequence"},
      {"registerName null", set("/registerName", nullptr), "invalid type: null, expected a string"},
      {"schemaVersion null", set("/schemaVersion", nullptr), "invalid type: null, expected u32"},
      {"schemaVersion -1", set("/schemaVersion", -1), "invalid value: integer `-1`, expected u32"},
      {"schemaVersion 1.5", set("/schemaVersion", 1.5), "invalid type: floating point `1.5`, expected u32"},
      {"schemaVersion 2^32", set("/schemaVersion", 4294967296ull), "invalid value: integer `4294967296`, expected u32"},
      {"provenance without appliedRateSource",
       edited_register([](Json& tree) { tree["leases"][0]["resultProvenance"].erase("appliedRateSource"); }),
       "missing field `appliedRateSource`"},
      {"provenance framework", set("/leases/0/resultProvenance/accountingFramework", "IFRS 16"),
       "unknown variant `IFRS 16`, expected `fullIfrs` or `ifrsSme`"},
      {"provenance version text", set("/leases/0/resultProvenance/provenanceSchemaVersion", "2"),
       "invalid type: string \"2\", expected u32"},
      {"correction without reason",
       edited_register([](Json& tree) { tree["leases"][0]["lastOriginalInputCorrection"].erase("reason"); }),
       "missing field `reason`"},
      {"updatedAt number", set("/leases/0/updatedAt", 1754212542000),
       "invalid type: integer `1754212542000`, expected a string"},
      {"bad input deep inside", set("/leases/1/input/financial/paymentInterval", "Annually"),
       "unknown variant `Annually`, expected one of `monthly`, `quarterly`, `annually`"},
      {"lease as text", set("/leases/1", "lease"), "invalid type: string \"lease\", expected struct LeaseRecord"},
      {"a key twice, equal values", "{\n  \"schemaVersion\": 1,\n  \"schemaVersion\": 1\n}",
       "duplicate key \"schemaVersion\" at line 3, column 17"},
      {"text after the register", "{} {}",
       "parse error at line 1, column 4: syntax error while parsing value - unexpected '{'; expected end of input"},
      {"byte-order mark", "\xEF\xBB\xBF{}", "byte-order mark before the document at line 1, column 1"},
  };
  // Describes the tail that a refusal may carry after its wording. Most rows leave the position
  // out of `expected`, since it would shift with any change to the fixture.
  const std::regex position(R"( at line \d+, column \d+)");
  for (const auto& c : cases) {
    const std::string got = refusal_of_register(c.text);
    // Only as many characters as `expected` has are compared. If more follow, regex_match requires
    // the entire remainder to be a position, so stray words after the expected message still fail
    // the row.
    EXPECT_EQ(got.substr(0, c.expected.size()), c.expected) << c.name;
    // The reader's refusals end with where the refused value stands in the file.
    if (got.size() > c.expected.size()) {
      EXPECT_TRUE(std::regex_match(got.substr(c.expected.size()), position)) << c.name << ": " << got;
    }
  }
}

TEST(LeaseRegister, RefusalsSayWhereInTheFile) {
  const std::string text =
      "{\n"
      "  \"schemaVersion\": 1,\n"
      "  \"leases\": [\n"
      "    {\"id\": \"a\", \"input\": {}, \"updatedAt\": \"t\"}\n"
      "  ]\n"
      "}";
  // A missing member: the closing brace of its object.
  EXPECT_EQ(refusal_of_register(text), "missing field `framework` at line 4, column 27");
  // The text "a" starts at column 12. Replacing its three characters with the six of [1, 2] puts
  // the closing bracket at column 17, the position expected below.
  std::string wrong_type = text;
  wrong_type.replace(wrong_type.find("\"a\""), 3, "[1, 2]");
  // A wrong value: its last character.
  EXPECT_EQ(refusal_of_register(wrong_type), "invalid type: sequence, expected a string at line 4, column 17");
  // Keys are matched after their escapes are decoded.
  EXPECT_EQ(refusal_of_register("{\"registerN\\u0061me\": 5}"),
            "invalid type: integer `5`, expected a string at line 1, column 23");
  // The empty lease closes at column 14. Columns count the characters as they stand in the text,
  // which is why the escaped key above, with six characters for one letter, pushes its value out
  // to column 23.
  EXPECT_EQ(refusal_of_register("{\"leases\": [{}]}"), "missing field `id` at line 1, column 14");
  // A command argument is a value tree: no position.
  EXPECT_EQ(records_test::refusal<&read_lease_portfolio>("{\"leases\": [{}]}"), "missing field `id`");
}

// Only the register itself may be a short array: [3] sets the version and leaves name and leases
// at their defaults, and even [] is accepted. Leases, corrections and provenances need every place
// filled.
TEST(LeaseRegister, ArrayForms) {
  auto portfolio = read_lease_portfolio(parse(R"([3])"));
  ASSERT_TRUE(portfolio.ok()) << portfolio.error();
  EXPECT_EQ(portfolio->schema_version, 3u);
  EXPECT_EQ(portfolio->register_name, "Lease Register");
  EXPECT_TRUE(read_lease_portfolio(parse("[]")).ok());
  EXPECT_EQ(records_test::refusal<&read_lease_portfolio>(R"([1,"R",[],null])"),
            "invalid length 4, expected struct LeasePortfolio with at most 3 elements");
  // The empty input object in third place would be refused on its own, yet the length is what is
  // reported, so the count is checked before the elements are read.
  EXPECT_EQ(records_test::refusal<&read_lease_record>(R"(["id",null,{},null,null,null])"),
            "invalid length 6, expected struct LeaseRecord with 7 elements");
  EXPECT_EQ(records_test::refusal<&read_correction_evidence>(R"(["a","b","c"])"),
            "invalid length 3, expected struct OriginalInputCorrectionEvidence with 4 elements");
  Json provenance = Json::array();
  // The first three places hold numbers and the others text. With 21 elements the array is one
  // short, and again the length is reported although "x" is no valid framework.
  for (int i = 0; i < 21; ++i) provenance.push_back(i < 3 ? Json(1) : Json("x"));
  EXPECT_EQ(records_test::refusal<&read_result_provenance>(tolvar::write_json_compact(provenance)),
            "invalid length 21, expected struct LeaseResultProvenance with 22 elements");
  // Place 12, counted from zero, is the accounting framework. It has to be replaced now, because
  // once the length is right the elements themselves are read.
  provenance[12] = Json::object({{"ifrsSme", nullptr}});  // the one-key enumeration form
  // Brings the array to 22. The last place is the implicit rate solver revision, which may be null
  // but may not be left off.
  provenance.push_back(nullptr);
  auto read = read_result_provenance(provenance);
  ASSERT_TRUE(read.ok()) << read.error();
  EXPECT_EQ(read->accounting_framework, AccountingFramework::kIfrsSme);
  EXPECT_EQ(read->implicit_rate_solver_revision, std::nullopt);
}

TEST(LeaseRegister, FieldWritersAndView) {
  const LeasePortfolio portfolio = *read_lease_portfolio_text(read_fixture("lease_register.json"));
  const LeaseRecord& lease = portfolio.leases[0];

  std::string out;
  CompactObject object(out);
  // An absent result still writes its key with null, in line with how a whole lease is written.
  write_lease_result_field(object, std::nullopt);
  write_provenance_field(object, *lease.result_provenance);
  write_correction_field(object, *lease.last_original_input_correction);
  object.close();
  EXPECT_EQ(out.rfind(R"({"result":null,"resultProvenance":{"provenanceSchemaVersion":2,"resultSchemaVersion":3,)", 0),
            0u);
  EXPECT_NE(
      out.find(
          R"("appliedPeriodicRate":"0.009375","implicitRateSolverRevision":null},"lastOriginalInputCorrection":{"correctedAtUtc":)"),
      std::string::npos);

  LeasePortfolioView view;
  view.schema_version = portfolio.schema_version;
  view.register_name = portfolio.register_name;
  // Pairs a stored lease with its readiness, given in the order code, severity, blocking,
  // explanation and corrective action, which is also the order of the reply.
  view.leases.push_back({lease,
                         {ReadinessCode::kVerifiedCurrent, ReadinessSeverity::kInfo, false,
                          "The saved result matches its seal.", "No action needed."}});
  view.authoritative_summaries_available = true;
  const std::string reply = write_portfolio_response(view);
  std::string record;
  write_compact(record, lease);
  // Dropping the record's closing brace lets the expected text continue inside the same object.
  // The reply must therefore equal the stored lease member for member, with resultReadiness added
  // as its last member.
  record.pop_back();
  EXPECT_EQ(reply,
            R"({"schemaVersion":1,"registerName":"Lease Register","leases":[)" + record +
                R"(,"resultReadiness":{"code":"verifiedCurrent","severity":"info","blocking":false,)"
                R"("explanation":"The saved result matches its seal.","correctiveAction":"No action needed."}}],)"
                R"("authoritativeSummariesAvailable":true,"blockingLeaseIds":[]})");

  // Only the name is set, so the reply shows the view's own defaults: version 1, summaries
  // available and no blocking leases. The empty id list is written as [], not omitted.
  LeasePortfolioView none;
  none.register_name = "Lease Register";
  EXPECT_EQ(write_portfolio_response(none),
            R"({"schemaVersion":1,"registerName":"Lease Register","leases":[],"authoritativeSummariesAvailable":true,)"
            R"("blockingLeaseIds":[]})");
  none.authoritative_summaries_available = false;
  // The second id contains quotes, which must be escaped in the reply. The ids are written in the
  // order given, and here no lease in the view carries them.
  none.blocking_lease_ids = {"lease-1", "lease-\"2\""};
  EXPECT_NE(write_portfolio_response(none).find(
                R"("authoritativeSummariesAvailable":false,"blockingLeaseIds":["lease-1","lease-\"2\""]})"),
            std::string::npos);
}

}  // namespace
}  // namespace leasedesk
