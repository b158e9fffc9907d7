#pragma once
// The workspace file `tolvar_workspace.json` (companies, the active company and the
// audit log) and the configuration file `app_config.json`.

#include "records/enums.h"
#include "records/json_read.h"
#include "records/json_write.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

// An entity whose leases the program accounts for.
struct CompanyProfile {
  std::string id;
  std::string name;
  AccountingFramework accounting_framework = AccountingFramework::kFullIfrs;
  // 1-12 when valid; the reader accepts any value (sealing refuses the others).
  std::uint32_t financial_year_end_month = 12;

  bool operator==(const CompanyProfile&) const = default;
};

// One entry of the audit log.
struct AuditEvent {
  // RFC 3339 text as given.
  std::string timestamp;
  AuditActionType action_type = AuditActionType::kCreateEntity;
  // A company or lease id, or "system".
  std::string target_id;
  std::string description;

  bool operator==(const AuditEvent&) const = default;
};

struct WorkspaceState {
  std::uint32_t schema_version = 1;
  std::string active_company_id;
  std::vector<CompanyProfile> companies;
  // Oldest first.
  std::vector<AuditEvent> audit_log;

  bool operator==(const WorkspaceState&) const = default;
};

// The user's preferences; a default-constructed config is the one used when no
// file exists.
struct AppConfig {
  std::string theme = "light";
  std::string default_currency = "ZAR";
  bool eula_accepted = false;
  std::optional<std::string> eula_version_accepted;

  bool operator==(const AppConfig&) const = default;
};

Result<CompanyProfile> read_company_profile(const Json& value);
Result<std::vector<CompanyProfile>> read_company_profiles(const Json& value);
Result<AuditEvent> read_audit_event(const Json& value);
Result<std::vector<AuditEvent>> read_audit_log(const Json& value);
// `activeCompanyId` required; absent `schemaVersion`, `companies`, `auditLog` give
// 1 and empty lists.
Result<WorkspaceState> read_workspace_state(const Json& value);
Result<WorkspaceState> read_workspace_state_text(std::string_view text);
// `theme` required; absent members take the defaults above; null refused except
// for `eulaVersionAccepted`. Also reads the `config` argument of `save_app_config`.
Result<AppConfig> read_app_config(const Json& value);
Result<AppConfig> read_app_config_text(std::string_view text);

// Compact forms (command replies): declaration order, every member present
// (`eulaVersionAccepted` null when none).
void write_compact(std::string& out, const CompanyProfile& company);
void write_compact(std::string& out, const AuditEvent& event);
void write_compact(std::string& out, const WorkspaceState& workspace);
void write_compact(std::string& out, const AppConfig& config);
// Value trees of the two files (keys in byte order).
Json to_json_value(const CompanyProfile& company);
Json to_json_value(const AuditEvent& event);
Json to_json_value(const WorkspaceState& workspace);
Json to_json_value(const AppConfig& config);

// The reply of `create_company`: one company as compact JSON.
std::string write_company_profile(const CompanyProfile& company);

}  // namespace leasedesk
