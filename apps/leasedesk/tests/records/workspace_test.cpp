// The workspace, company and configuration records.

#include "records/workspace.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

using records_test::expect_round_trips;
using records_test::parse;
using records_test::read_fixture;
using records_test::refusal;

// Checks the fixture in both directions: reading it into records, then writing them out again
// through the compact and the pretty writers.
TEST(Workspace, FixtureIsCanonicalAndRoundTrips) {
  const std::string text = read_fixture("workspace.json");
  auto workspace = read_workspace_state_text(text);
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  EXPECT_EQ(workspace->companies.size(), 2u);
  EXPECT_EQ(workspace->audit_log[2].action_type, AuditActionType::kSystemBackup);
  // A timestamp is kept as the text it was read from: the single fraction digit stays .5 and isn't
  // rewritten as .500.
  EXPECT_EQ(workspace->audit_log[1].timestamp, "2026-08-03T09:15:42.5+00:00");
  records_test::expect_canonical<&read_workspace_state>(text);
  expect_round_trips<&read_workspace_state>(text);
  const std::string file = tolvar::write_json_pretty(to_json_value(*workspace));
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // file begins with this text. The pretty form sorts its keys by name, which puts activeCompanyId
  // first.
  EXPECT_EQ(file.rfind("{\n  \"activeCompanyId\": \"company-1754200000000\",\n  \"auditLog\": [\n    {\n"
                       "      \"actionType\": \"createEntity\",\n      \"description\": ",
                       0),
            0u);
  // The sorting applies to nested records too: accountingFramework comes before id, although the
  // compact form writes id first.
  EXPECT_NE(file.find("      \"accountingFramework\": \"fullIfrs\",\n      \"financialYearEndMonth\": 2,\n"
                      "      \"id\": \"company-1754200000000\",\n      \"name\": "),
            std::string::npos);
  // The pretty text ends at the closing brace, with no newline after it.
  EXPECT_TRUE(file.ends_with("\n  ],\n  \"schemaVersion\": 1\n}")) << file;
}

TEST(Workspace, OnlyActiveCompany) {
  // The active company id is the one member that must be present, and an empty string satisfies
  // it.
  auto workspace = read_workspace_state_text(R"({"activeCompanyId": ""})");
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  // The other members take the values of a default WorkspaceState: empty lists and schema version
  // 1.
  EXPECT_EQ(*workspace, WorkspaceState{});
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(*workspace)),
            "{\n  \"activeCompanyId\": \"\",\n  \"auditLog\": [],\n  \"companies\": [],\n  \"schemaVersion\": 1\n}");
  // The compact form keeps the record's own member order, starting with schemaVersion, while the
  // pretty form above sorts by name. Code that compares texts must not mix the two.
  EXPECT_EQ(to_compact_json(*workspace), R"({"schemaVersion":1,"activeCompanyId":"","companies":[],"auditLog":[]})");
}

// Each row breaks one record and pins the full message. When several members are missing, the
// first in record order is named: a company with only an id lacks both name and framework, and the
// message names name.
TEST(Workspace, Refusals) {
  struct Case {
    std::string json;
    std::string expected;
  };
  // Absent and null differ: a missing companies list is accepted, a null one is refused. Enum
  // names are case-sensitive. In the array form the length is checked against the required and the
  // total number of members, here 2 and 4.
  const Case cases[] = {
      {R"({"companies":[{"id":"c","name":"n","accountingFramework":"fullIfrs"}]})", "missing field `activeCompanyId`"},
      {R"({"activeCompanyId":null})", "invalid type: null, expected a string"},
      {R"({"activeCompanyId":"c","companies":null})", "invalid type: null, expected a sequence"},
      {R"({"activeCompanyId":"c","companies":[{"id":"c","name":"n","accountingFramework":"FULLIFRS"}]})",
       "unknown variant `FULLIFRS`, expected `fullIfrs` or `ifrsSme`"},
      {R"({"activeCompanyId":"c","companies":[{"name":"n","accountingFramework":"fullIfrs"}]})", "missing field `id`"},
      {R"({"activeCompanyId":"c","companies":[{"id":"c"}]})", "missing field `name`"},
      {R"({"activeCompanyId":"c","companies":[{"id":"c","name":"n"}]})", "missing field `accountingFramework`"},
      {R"({"activeCompanyId":"c","auditLog":[{"timestamp":"t","actionType":"createLease","targetId":"l"}]})",
       "missing field `description`"},
      {R"({"activeCompanyId":"c","auditLog":[{}]})", "missing field `timestamp`"},
      {R"({"activeCompanyId":"c","auditLog":[{"timestamp":"t","targetId":"l","description":"d"}]})",
       "missing field `actionType`"},
      {R"({"activeCompanyId":"c","auditLog":[{"timestamp":"t","actionType":"updateLease","targetId":"l","description":"d"}]})",
       "unknown variant `updateLease`, expected one of `createEntity`, `createLease`, `modifyLease`, `deleteLease`, "
       "`deleteEntity`, `systemBackup`"},
      {R"({"activeCompanyId":"c","schemaVersion":-1})", "invalid value: integer `-1`, expected u32"},
      {R"([1])", "invalid length 1, expected struct WorkspaceState with at least 2 elements"},
      {R"([1,"c",[],[],null])", "invalid length 5, expected struct WorkspaceState with at most 4 elements"},
  };
  // Reading from a value tree gives the bare message, as there is no text position to report.
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_workspace_state>(c.json), c.expected) << c.json;
  // Duplicate keys are caught while the text is parsed, even inside a nested object. Column 50 is
  // the closing quote of the second "id" key.
  EXPECT_EQ(
      read_workspace_state_text("{\"activeCompanyId\":\"a\",\"companies\":[{\"id\":\"x\",\"id\":\"x\"}]}").error(),
      "duplicate key \"id\" at line 1, column 50");
}

// A record may be an object or an array of its members in order, and one list may mix both forms.
// Unknown keys such as extra and x are ignored, and an enum may also be written as an object with
// a null value.
TEST(Workspace, CompaniesAndArrayForms) {
  auto workspace = read_workspace_state(parse(
      R"({"activeCompanyId":"c1","extra":true,"companies":[{"id":"c1","name":"A","accountingFramework":"ifrsSme","x":1},)"
      R"({"id":"c2","name":"B","accountingFramework":{"fullIfrs":null},"financialYearEndMonth":13},)"
      R"(["c3","C","fullIfrs"],["c4","D","fullIfrs",0]]})"));
  ASSERT_TRUE(workspace.ok()) << workspace.error();
  // This must stop the test on failure, as the lines below index up to the fourth company.
  ASSERT_EQ(workspace->companies.size(), 4u);
  // A year-end month left out becomes 12, in the object form and in the array form alike.
  EXPECT_EQ(workspace->companies[0].financial_year_end_month, 12u);
  // The reader checks the type of the month but not its range: 13 here and 0 below are kept as
  // given.
  EXPECT_EQ(workspace->companies[1].financial_year_end_month, 13u);
  EXPECT_EQ(workspace->companies[1].accounting_framework, AccountingFramework::kFullIfrs);
  EXPECT_EQ(workspace->companies[2].financial_year_end_month, 12u);
  EXPECT_EQ(workspace->companies[3].financial_year_end_month, 0u);
  EXPECT_EQ(write_company_profile(workspace->companies[0]),
            R"({"id":"c1","name":"A","accountingFramework":"ifrsSme","financialYearEndMonth":12})");
  // The first three members are required in the array form; only the month may be left off the
  // end. An audit event has no optional member, so its message asks for exactly 4.
  EXPECT_EQ(refusal<&read_company_profile>(R"(["c","n"])"),
            "invalid length 2, expected struct CompanyProfile with at least 3 elements");
  EXPECT_EQ(refusal<&read_audit_event>(R"(["t","createLease","l"])"),
            "invalid length 3, expected struct AuditEvent with 4 elements");
  // The array order starts with the schema version, then the active company id; the two lists left
  // off the end stay empty.
  auto array = read_workspace_state(parse(R"([4,"c"])"));
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->schema_version, 4u);
}

// Covers which members may be absent, which may be null, and how the text reader adds a position
// to the messages of the tree reader.
TEST(AppConfig, DefaultsNullsAndBothForms) {
  auto config = read_app_config_text(R"({"theme": "dark"})");
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->theme, "dark");
  EXPECT_EQ(config->default_currency, "ZAR");
  EXPECT_FALSE(config->eula_accepted);
  EXPECT_EQ(config->eula_version_accepted, std::nullopt);
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(*config)),
            "{\n  \"defaultCurrency\": \"ZAR\",\n  \"eulaAccepted\": false,\n  \"eulaVersionAccepted\": null,\n"
            "  \"theme\": \"dark\"\n}");
  EXPECT_EQ(to_compact_json(*config),
            R"({"theme":"dark","defaultCurrency":"ZAR","eulaAccepted":false,"eulaVersionAccepted":null})");
  // A default record has the theme "light", but the reader doesn't fall back on it: a stored
  // configuration without a theme is refused further down.
  EXPECT_EQ(to_compact_json(AppConfig{}),
            R"({"theme":"light","defaultCurrency":"ZAR","eulaAccepted":false,"eulaVersionAccepted":null})");

  const std::string fixture = read_fixture("app_config.json");
  records_test::expect_canonical<&read_app_config>(fixture);
  expect_round_trips<&read_app_config>(fixture);

  EXPECT_EQ(refusal<&read_app_config>(R"({"defaultCurrency":"USD"})"), "missing field `theme`");
  EXPECT_EQ(read_app_config_text("{\n  \"defaultCurrency\": \"USD\"\n}").error(),
            "missing field `theme` at line 3, column 1");
  EXPECT_EQ(read_workspace_state_text("{}").error(), "missing field `activeCompanyId` at line 1, column 2");
  // A default replaces an absent key, not a null one. The accepted EULA version is the exception,
  // because its type is optional and null is its empty value.
  EXPECT_EQ(refusal<&read_app_config>(R"({"theme":"dark","defaultCurrency":null})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(refusal<&read_app_config>(R"({"theme":"dark","eulaAccepted":null})"),
            "invalid type: null, expected a boolean");
  EXPECT_EQ(refusal<&read_app_config>(R"({"theme":"dark","eulaAccepted":"yes"})"),
            "invalid type: string \"yes\", expected a boolean");
  EXPECT_EQ(refusal<&read_app_config>(R"({"theme":"dark","eulaVersionAccepted":null})"), "(accepted)");
  // With the theme required and three optional members behind it, one element is enough and none
  // is too few.
  EXPECT_EQ(refusal<&read_app_config>(R"(["dark"])"), "(accepted)");
  EXPECT_EQ(refusal<&read_app_config>(R"([])"), "invalid length 0, expected struct AppConfig with at least 1 element");
  EXPECT_EQ(read_app_config_text(R"({"theme":"a","theme":"b"})").error(),
            "duplicate key \"theme\" at line 1, column 20");
}

TEST(AppConfig, CommandArgumentTree) {
  // save_app_config's argument arrives as a value tree (a key given twice kept its last value).
  Json argument = Json::object({{"theme", "light"}, {"eulaAccepted", true}, {"eulaVersionAccepted", "2026-01"}});
  // The tree goes straight to the record reader without passing through text. The currency is
  // absent from it, so the comparison below expects the default ZAR.
  auto config = read_app_config(argument);
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(*config, (AppConfig{"light", "ZAR", true, std::string("2026-01")}));
}

}  // namespace
}  // namespace leasedesk
