/*
 * Checks the expected id and finds the profile under one lock, held until the returned value is
 * built, so both steps see the same workspace.
 */
#include "commands/active_company.h"

#include "companies/companies.h"

namespace leasedesk {

tolvar::Result<CompanyProfile> copy_active_company(CompanyState& state,
                                                   std::optional<std::string_view> expected_company_id,
                                                   std::string_view changed_message) {
  auto held = state.lock();
  if (!held) return tolvar::fail(held.error());
  if (expected_company_id && *expected_company_id != (*held)->active_company_id) {
    return tolvar::fail(std::string(changed_message));
  }
  return find_company_profile(**held);
}

}  // namespace leasedesk
