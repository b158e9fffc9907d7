#pragma once
// Take-on leases from an import workbook into the active company's register: each
// row becomes a lease with migration balances, compared with what the engine
// expects at its import date (differences come back as warnings), normalised,
// sealed and appended. All or nothing: the first failing row ends the import and
// nothing is written.

#include "import/import_workbook.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_input.h"
#include "records/requests.h"
#include "shell/context.h"

#include <string>
#include <vector>

namespace leasedesk {

// The lease input of one row: the company's framework, monthly payments in arrears
// on a level schedule, no exemptions, the default SME answers, and the two balances
// rounded to cents as its migration. The payment is the level payment that settles
// the liability at import over the periods still to pay.
LeaseInput import_lease_input(const ImportRowValues& row, AccountingFramework framework);

// "Imported lease <number> — liability <x.xx>, ROU <y.yy> at <date>", from the sealed input.
std::string import_audit_description(const LeaseInput& sealed);

// The liability and right-of-use warnings of one row (each only at a difference of
// more than one cent; none when the engine cannot work the expectation out).
std::vector<std::string> take_on_warnings(std::uint32_t row, const LeaseInput& input);

// `import_leases`: { importedCount, warnings, portfolio } with the company's
// verified register view. The register is written first and then the workspace
// with one "createLease" event per lease; when the workspace cannot be written the
// register is put back.
tolvar::Result<tolvar::OrderedJson> import_leases(tolvar::shell::Context& ctx, ImportLeasesRequest request);

}  // namespace leasedesk
