#pragma once
// One lease of the active company as the register view lists it, read from the
// register file without reading the other leases.

#include "native/result.h"
#include "records/workspace.h"
#include "shell/command.h"

#include <filesystem>
#include <string_view>

namespace leasedesk {

// The lease whose id is `lease_id` (the first one, should two share it), verified and
// written as get_leases writes it in its view: the same bytes. The other leases are
// only cut apart, not read. Errors: the register loader's, then "Lease '<id>' not
// found in portfolio." and "Lease does not belong to the active company." (a lease of
// another company, or of none).
tolvar::Result<tolvar::shell::JsonText> read_lease_view_text(const std::filesystem::path& data_dir,
                                                             const CompanyProfile& company, std::string_view lease_id);

}  // namespace leasedesk
