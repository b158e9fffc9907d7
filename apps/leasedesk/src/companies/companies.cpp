/*
 * Edits and queries a WorkspaceState owned by the caller; nothing here locks or saves it.
 * Functions that can refuse make their checks before their first change, so a returned error
 * leaves the workspace as it was. Companies are found by exact id, and active_company_id links the
 * list to the profile that find_company_profile answers. Removing a company leaves its leases
 * alone: they sit in a separate LeasePortfolio, which remove_company_leases filters.
 */
#include "companies/companies.h"

#include "companies/ids.h"
#include "records/text.h"
#include "records/timestamp.h"

#include <algorithm>

namespace leasedesk {

namespace {

char fold_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A-Z is folded, so bytes of other letters must match exactly: "ACME" equals "acme", but "É"
// and "é" differ. The size test keeps b[i] in range.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
  }
  return true;
}

bool is_blank_byte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

tolvar::Result<AccountingFramework> parse_framework_text(std::string_view text) {
  std::string folded;
  for (const char c : trim_white_space(text)) {
    // Blanks inside the text go too, not just those at its ends: "IFRS for SMEs" and
    // "ifrs-for_smes" both become "ifrsforsmes".
    if (is_blank_byte(c) || c == '-' || c == '_') continue;
    folded.push_back(fold_ascii(c));
  }
  if (folded == "ifrs16" || folded == "fullifrs") return AccountingFramework::kFullIfrs;
  if (folded == "ifrssme" || folded == "ifrsforsmes") return AccountingFramework::kIfrsSme;
  return tolvar::fail("Unknown framework '" + std::string(text) +
                      "'. Use 'fullIfrs' (Full IFRS / IFRS 16) or 'ifrsSme' (IFRS for SMEs).");
}

tolvar::Result<CompanyProfile> add_company(WorkspaceState& workspace, std::string_view name,
                                           AccountingFramework framework, std::uint32_t year_end_month,
                                           const tolvar::Clock& clock) {
  const std::string_view trimmed = trim_white_space(name);
  if (trimmed.empty()) return tolvar::fail("Company name is required.");
  if (workspace.companies.size() >= kMaxCompanies) return tolvar::fail("Maximum of 5 company profiles allowed.");
  for (const CompanyProfile& company : workspace.companies) {
    if (equal_ignoring_ascii_case(company.name, trimmed)) return tolvar::fail("A company with this name already exists.");
  }
  if (year_end_month < 1 || year_end_month > 12) {
    return tolvar::fail("Financial year-end month must be between 1 and 12.");
  }
  CompanyProfile profile;
  // The clock alone does not guarantee a free id, so the callback rejects one that is already in
  // the list.
  profile.id = new_company_id(clock, [&](std::string_view id) {
    return std::any_of(workspace.companies.begin(), workspace.companies.end(),
                       [&](const CompanyProfile& c) { return c.id == id; });
  });
  profile.name = std::string(truncate_chars(trimmed, kMaxCompanyNameChars));
  profile.accounting_framework = framework;
  profile.financial_year_end_month = year_end_month;
  // The list gets a copy, so profile stays usable for the active id, the audit text and the return
  // value.
  workspace.companies.push_back(profile);
  workspace.active_company_id = profile.id;
  append_audit_event(workspace, clock, AuditActionType::kCreateEntity, profile.id, "Created new entity " + profile.name);
  return profile;
}

tolvar::Status activate_company(WorkspaceState& workspace, std::string_view id) {
  const auto found = std::find_if(workspace.companies.begin(), workspace.companies.end(),
                                  [&](const CompanyProfile& c) { return c.id == id; });
  if (found == workspace.companies.end()) return tolvar::fail("Company '" + std::string(id) + "' not found.");
  workspace.active_company_id = found->id;
  return {};
}

tolvar::Status remove_company(WorkspaceState& workspace, std::string_view id) {
  // Tested before the lookup, so with a single company even an unknown id gets this refusal. It
  // also guarantees that front() below still has a company to name.
  if (workspace.companies.size() < 2) return tolvar::fail("Cannot delete the last remaining entity.");
  const auto found = std::find_if(workspace.companies.begin(), workspace.companies.end(),
                                  [&](const CompanyProfile& c) { return c.id == id; });
  if (found == workspace.companies.end()) return tolvar::fail("Company '" + std::string(id) + "' not found.");
  workspace.companies.erase(found);
  // The erase invalidates found, hence the comparison with id. With A, B, C and A active, removing
  // A makes B active.
  if (workspace.active_company_id == id) workspace.active_company_id = workspace.companies.front().id;
  return {};
}

std::size_t remove_company_leases(LeasePortfolio& portfolio, std::string_view company_id) {
  const auto before = portfolio.leases.size();
  // The id may be absent, so its presence is tested before it is read.
  std::erase_if(portfolio.leases,
                [&](const LeaseRecord& lease) { return lease.company_id && *lease.company_id == company_id; });
  return before - portfolio.leases.size();
}

// Answers a copy, so later changes to the workspace do not reach it. Fails when active_company_id
// matches no company, an empty list included.
tolvar::Result<CompanyProfile> find_company_profile(const WorkspaceState& workspace) {
  for (const CompanyProfile& company : workspace.companies) {
    if (company.id == workspace.active_company_id) return company;
  }
  return tolvar::fail("Active company profile not found.");
}

// The id needs no callback, as no other company exists yet. Unlike add_company, this writes no
// audit event.
WorkspaceState default_workspace(const tolvar::Clock& clock) {
  CompanyProfile company;
  company.id = new_company_id(clock);
  company.name = std::string(kDefaultCompanyName);
  company.accounting_framework = AccountingFramework::kFullIfrs;
  company.financial_year_end_month = 12;
  WorkspaceState workspace;
  workspace.schema_version = 1;
  // The id must be copied before the next line moves company away.
  workspace.active_company_id = company.id;
  workspace.companies.push_back(std::move(company));
  return workspace;
}

void append_audit_event(WorkspaceState& workspace, const tolvar::Clock& clock, AuditActionType action,
                        std::string target_id, std::string description) {
  workspace.audit_log.push_back(AuditEvent{now_rfc3339(clock), action, std::move(target_id), std::move(description)});
}

}  // namespace leasedesk
