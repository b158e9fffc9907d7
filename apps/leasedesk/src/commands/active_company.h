#pragma once
// How the lease commands learn the active company: checked and copied under the
// company-state lock, used after it is released.

#include "companies/company_state.h"
#include "native/result.h"
#include "records/workspace.h"

#include <optional>
#include <string_view>

namespace leasedesk {

// A copy of the active company's profile. When `expected_company_id` is given and is
// not the active company's id, `changed_message` is the error (checked before the
// profile is looked up). Errors also: the poisoned lock, "Active company profile not found.".
tolvar::Result<CompanyProfile> copy_active_company(CompanyState& state,
                                                   std::optional<std::string_view> expected_company_id = std::nullopt,
                                                   std::string_view changed_message = {});

}  // namespace leasedesk
