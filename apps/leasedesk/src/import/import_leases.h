#pragma once
// Take-on leases from an import workbook into the active company's register: each
// row becomes a lease with migration balances, compared with what the engine
// expects at its import date (differences come back as warnings), normalised,
// sealed, read back from the text the register file gets and written into it, the
// register never held whole. All or nothing: the first failing row ends the import
// and the register stays as it was.

#include "import/import_workbook.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_input.h"
#include "records/requests.h"
#include "shell/context.h"

#include <cstddef>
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

// The most lease rows one import takes. A larger workbook is refused before the
// register is read or any row is calculated: the register and the reply carry every
// lease's full result, so the time and memory of one import grow with its rows.
inline constexpr std::size_t kImportRowLimit = 5000;

// "The workbook has <n> lease rows; one import takes at most 5,000. Split it and
// import the parts one after another."
std::string import_row_limit_message(std::size_t rows);

// `import_leases`: { importedCount, warnings, portfolio } with the company's
// verified register view, written as text with the view spliced in as written. The register is written first and then the workspace
// with one "createLease" event per lease; when the workspace cannot be written the
// register is put back. Each row is read, calculated and sealed once, checked
// against the register's lease numbers and ids by hashing, and appended in place
// (the register is never copied per row). Running out of memory while the rows are
// calculated ends the import with that said and nothing written.
tolvar::Result<tolvar::shell::JsonText> import_leases(tolvar::shell::Context& ctx, ImportLeasesRequest request);

}  // namespace leasedesk
