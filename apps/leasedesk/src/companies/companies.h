#pragma once
// The rules of the workspace: up to five companies, one of them active, and an
// audit log that only grows.

#include "native/clock.h"
#include "native/result.h"
#include "records/lease_record.h"
#include "records/workspace.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace leasedesk {

inline constexpr std::size_t kMaxCompanies = 5;
inline constexpr std::size_t kMaxCompanyNameChars = 200;
inline constexpr std::string_view kDefaultCompanyName = "Default Entity";

// The framework as the page may write it: trimmed, A-Z folded to lower case, blanks,
// "-" and "_" removed; "ifrs16"/"fullifrs" or "ifrssme"/"ifrsforsmes". Otherwise
// "Unknown framework '<text as sent>'. Use 'fullIfrs' (Full IFRS / IFRS 16) or
// 'ifrsSme' (IFRS for SMEs)."
tolvar::Result<AccountingFramework> parse_framework_text(std::string_view text);

// Adds a company and makes it active, with its "createEntity" event. Checks, in
// order: a name (trimmed), room for another company, a name no other company has
// (A-Z compared without case), a year-end month 1-12. The stored name is the first
// 200 characters of the trimmed name.
tolvar::Result<CompanyProfile> add_company(WorkspaceState& workspace, std::string_view name,
                                           AccountingFramework framework, std::uint32_t year_end_month,
                                           const tolvar::Clock& clock);

// Makes the company with exactly this id active: "Company '<id>' not found."
tolvar::Status activate_company(WorkspaceState& workspace, std::string_view id);

// Removes a company, keeping the others' order; when it was active, the first
// remaining one becomes active. Refuses "Cannot delete the last remaining entity."
// with fewer than two companies, and "Company '<id>' not found.".
tolvar::Status remove_company(WorkspaceState& workspace, std::string_view id);

// Keeps, in order, the leases whose `companyId` is absent or another; answers how
// many were removed.
std::size_t remove_company_leases(LeasePortfolio& portfolio, std::string_view company_id);

// The active company's profile: "Active company profile not found.".
tolvar::Result<CompanyProfile> find_company_profile(const WorkspaceState& workspace);

// A workspace holding only "Default Entity" (full IFRS, December year-end), active.
WorkspaceState default_workspace(const tolvar::Clock& clock);

// Appends an event stamped with the clock's time.
void append_audit_event(WorkspaceState& workspace, const tolvar::Clock& clock, AuditActionType action,
                        std::string target_id, std::string description);

}  // namespace leasedesk
