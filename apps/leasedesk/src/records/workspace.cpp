/*
 * Maps the workspace and configuration records to and from JSON. Reading goes through a constant
 * table per record, and writing goes through one member template per record that serves both the
 * compact text and the value tree. The workspace nests the other two record kinds, so its table
 * names the list readers for companies and audit events, which in turn use those records' own
 * tables. A new member has to be added to both the table and the member template, or it will be
 * lost in one direction.
 */
#include "records/workspace.h"

#include "records/lease_input.h"

namespace leasedesk {
namespace {

// Four members but a least array length of 3: only the last, the year-end month, may be left off,
// and it then stays at the struct's 12. A month of 13 passes this reader.
constexpr RecordSpec<CompanyProfile, 4> kCompanyProfile{
    "CompanyProfile",
    3,
    {{
        field<&CompanyProfile::id, &read_text>("id", Presence::kRequired),
        field<&CompanyProfile::name, &read_text>("name", Presence::kRequired),
        field<&CompanyProfile::accounting_framework, &read_accounting_framework>("accountingFramework",
                                                                                 Presence::kRequired),
        field<&CompanyProfile::financial_year_end_month, &read_u32>("financialYearEndMonth", Presence::kDefaulted),
    }}};

// All four members are required, so an event lacking any of them is refused rather than filled
// from the struct's defaults.
constexpr RecordSpec<AuditEvent, 4> kAuditEvent{
    "AuditEvent",
    4,
    {{
        field<&AuditEvent::timestamp, &read_text>("timestamp", Presence::kRequired),
        field<&AuditEvent::action_type, &read_enum<AuditActionType>>("actionType", Presence::kRequired),
        field<&AuditEvent::target_id, &read_text>("targetId", Presence::kRequired),
        field<&AuditEvent::description, &read_text>("description", Presence::kRequired),
    }}};

// The array form needs two elements although only `activeCompanyId` is required, because it stands
// second: [1, "c1"] is enough and leaves both lists empty. The schema version is read as a number
// and not compared with a supported one here.
constexpr RecordSpec<WorkspaceState, 4> kWorkspaceState{
    "WorkspaceState",
    2,
    {{
        field<&WorkspaceState::schema_version, &read_u32>("schemaVersion", Presence::kDefaulted),
        field<&WorkspaceState::active_company_id, &read_text>("activeCompanyId", Presence::kRequired),
        field<&WorkspaceState::companies, &read_company_profiles>("companies", Presence::kDefaulted),
        field<&WorkspaceState::audit_log, &read_audit_log>("auditLog", Presence::kDefaulted),
    }}};

// Only `theme` is required and it stands first, so the array form may be as short as ["dark"]; the
// currency then stays "ZAR" and the licence counts as not accepted.
constexpr RecordSpec<AppConfig, 4> kAppConfig{
    "AppConfig",
    1,
    {{
        field<&AppConfig::theme, &read_text>("theme", Presence::kRequired),
        field<&AppConfig::default_currency, &read_text>("defaultCurrency", Presence::kDefaulted),
        field<&AppConfig::eula_accepted, &read_bool>("eulaAccepted", Presence::kDefaulted),
        field<&AppConfig::eula_version_accepted, &read_text>("eulaVersionAccepted", Presence::kOptional),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const CompanyProfile& c) {
  // The order of these calls is the member order of the compact form. The keys must match those in
  // the reader's table, or written text will not read back.
  o["id"].put(c.id);
  o["name"].put(c.name);
  o["accountingFramework"].put(c.accounting_framework);
  o["financialYearEndMonth"].put(c.financial_year_end_month);
}

template <class Object>
void write_members(Object& o, const AuditEvent& e) {
  o["timestamp"].put(e.timestamp);
  o["actionType"].put(e.action_type);
  o["targetId"].put(e.target_id);
  o["description"].put(e.description);
}

template <class Object>
void write_members(Object& o, const WorkspaceState& w) {
  o["schemaVersion"].put(w.schema_version);
  o["activeCompanyId"].put(w.active_company_id);
  // Each list element is written by its own record's writer, so a change to the company or event
  // members also changes the workspace file.
  o["companies"].put(w.companies);
  o["auditLog"].put(w.audit_log);
}

template <class Object>
void write_members(Object& o, const AppConfig& c) {
  o["theme"].put(c.theme);
  o["defaultCurrency"].put(c.default_currency);
  o["eulaAccepted"].put(c.eula_accepted);
  // An empty optional is still put, as null, and the reader's table accepts that null because the
  // member is optional there.
  o["eulaVersionAccepted"].put(c.eula_version_accepted);
}


Result<CompanyProfile> read_company_profile(const Json& value) { return read_record(value, kCompanyProfile); }
// Applies the single-company reader to each element, so list and single reads follow the same
// rules.
Result<std::vector<CompanyProfile>> read_company_profiles(const Json& value) {
  return read_list<&read_company_profile>(value);
}
Result<AuditEvent> read_audit_event(const Json& value) { return read_record(value, kAuditEvent); }
Result<std::vector<AuditEvent>> read_audit_log(const Json& value) { return read_list<&read_audit_event>(value); }
Result<WorkspaceState> read_workspace_state(const Json& value) { return read_record(value, kWorkspaceState); }
// Takes raw text, parses it and passes the value to the reader above, so a file and an already
// parsed value are checked alike.
Result<WorkspaceState> read_workspace_state_text(std::string_view text) {
  return read_from_text<&read_workspace_state>(text);
}
Result<AppConfig> read_app_config(const Json& value) { return read_record(value, kAppConfig); }
Result<AppConfig> read_app_config_text(std::string_view text) { return read_from_text<&read_app_config>(text); }

// These overloads and the tree forms below only forward to the shared record writers, which call
// the member templates above; member changes belong in the templates, not here.
void write_compact(std::string& out, const CompanyProfile& company) { write_record_compact(out, company); }
void write_compact(std::string& out, const AuditEvent& event) { write_record_compact(out, event); }
void write_compact(std::string& out, const WorkspaceState& workspace) { write_record_compact(out, workspace); }
void write_compact(std::string& out, const AppConfig& config) { write_record_compact(out, config); }
Json to_json_value(const CompanyProfile& company) { return record_tree(company); }
Json to_json_value(const AuditEvent& event) { return record_tree(event); }
Json to_json_value(const WorkspaceState& workspace) { return record_tree(workspace); }
Json to_json_value(const AppConfig& config) { return record_tree(config); }

// Gives the same bytes as the compact overload for a company, but as a new string instead of
// appending to one.
std::string write_company_profile(const CompanyProfile& company) { return to_compact_json(company); }

}  // namespace leasedesk
