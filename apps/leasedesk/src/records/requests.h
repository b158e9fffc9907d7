#pragma once
// The `request` arguments of the five lease commands that take one record. They
// arrive as already parsed JSON values and are only read, never written.

#include "records/json_read.h"
#include "records/lease_input.h"
#include "records/modification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace leasedesk {

// `save_lease`: no `id` for a new lease.
struct SaveLeaseRequest {
  std::optional<std::string> id;
  std::string active_company_id;
  LeaseInput input;

  bool operator==(const SaveLeaseRequest&) const = default;
};

// `delete_lease`.
struct DeleteLeaseRequest {
  std::string id;
  std::string active_company_id;

  bool operator==(const DeleteLeaseRequest&) const = default;
};

// `modify_lease`.
struct ModifyLeaseRequest {
  std::string lease_id;
  std::string active_company_id;
  LeaseModificationPayload modification;

  bool operator==(const ModifyLeaseRequest&) const = default;
};

// `import_leases`: the workbook's bytes, sent as an array of integers 0-255.
struct ImportLeasesRequest {
  std::string active_company_id;
  std::vector<std::uint8_t> xlsx_content;

  bool operator==(const ImportLeasesRequest&) const = default;
};

// `generate_consolidated_disclosure`; the date text is checked by the command.
struct GeneratePortfolioReportingRequest {
  std::string company_id;
  std::string reporting_date;

  bool operator==(const GeneratePortfolioReportingRequest&) const = default;
};

// Each refuses a request whose required members are missing or null, naming the
// first in declaration order; unknown members are skipped. The array form must
// give every member (the `id` of a save request as null when none).
Result<SaveLeaseRequest> read_save_lease_request(const Json& value);
Result<DeleteLeaseRequest> read_delete_lease_request(const Json& value);
Result<ModifyLeaseRequest> read_modify_lease_request(const Json& value);
Result<ImportLeasesRequest> read_import_leases_request(const Json& value);
Result<GeneratePortfolioReportingRequest> read_generate_portfolio_reporting_request(const Json& value);

}  // namespace leasedesk
