#pragma once
// The company commands: the workspace as the page sees it, a new company, the active
// company, and removal of a company with its leases (without an archive).

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/command.h"
#include "shell/context.h"

#include <cstdint>
#include <string>

namespace leasedesk {

// A copy of the in-memory workspace (`schemaVersion`, `activeCompanyId`,
// `companies`, `auditLog`); nothing is read from disk.
tolvar::Result<tolvar::shell::JsonText> get_companies(tolvar::shell::Context& ctx);

// The framework is read before the lock; the new company becomes active and its
// "createEntity" event is written with it. Answers the new profile.
tolvar::Result<tolvar::shell::JsonText> create_company(tolvar::shell::Context& ctx, std::string name,
                                                   std::string framework, std::uint32_t financial_year_end_month);

// Answers the whole workspace after the change; no audit event.
tolvar::Result<tolvar::shell::JsonText> set_active_company(tolvar::shell::Context& ctx, std::string id);

// Removes the company's leases from the register, then the company from the
// workspace; when the workspace cannot be written, the register is rolled back.
// Answers the workspace after the change; no audit event.
tolvar::Result<tolvar::shell::JsonText> delete_company(tolvar::shell::Context& ctx, std::string id);

}  // namespace leasedesk
