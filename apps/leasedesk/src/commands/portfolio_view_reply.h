#pragma once
// The register view of one company (the reply of get_leases, save_lease and
// modify_lease), or its register list (the reply of get_lease_register), written as
// reply text once: each of its leases verified and written in register order, the
// text never read back into a value tree.

#include "native/result.h"
#include "records/lease_record.h"
#include "records/workspace.h"
#include "shell/command.h"

#include <filesystem>

namespace leasedesk {

// How each lease of a view is written: whole (write_compact_view) or as its register
// entry (write_register_entry). The view's other members are the same in both.
enum class ViewForm { kWhole, kRegisterList };

// The view of the company's leases in `portfolio`: the text of
// write_portfolio_response(verify_company_leases(portfolio, company)).
tolvar::shell::JsonText portfolio_view_text(const LeasePortfolio& portfolio, const CompanyProfile& company,
                                            ViewForm form = ViewForm::kWhole);

// The same, read from the register file in one pass: each lease is read, verified
// when it is the company's, and written, and none is kept. The same text and the
// same errors as loading the register (load_lease_portfolio) and writing its view.
tolvar::Result<tolvar::shell::JsonText> read_portfolio_view_text(const std::filesystem::path& data_dir,
                                                                 const CompanyProfile& company,
                                                                 ViewForm form = ViewForm::kWhole);

}  // namespace leasedesk
