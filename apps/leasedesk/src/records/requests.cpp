/*
 * Describes each command's request as a constant table and hands that table to the shared record
 * reader. A table entry ties a JSON key to a struct member, the function that reads its value and
 * whether it must be present. The order of entries matters twice: it decides which missing member
 * is named first, and which position a member has in the array form.
 */
#include "records/requests.h"

namespace leasedesk {
namespace {

// The number after the name is the least length of the array form. It is 3 although `id` is
// optional, because `id` comes first and the later members are found by position; a new lease is
// therefore sent as [null, company, input].
constexpr RecordSpec<SaveLeaseRequest, 3> kSaveLeaseRequest{
    "SaveLeaseRequest",
    3,
    {{
        field<&SaveLeaseRequest::id, &read_text>("id", Presence::kOptional),
        field<&SaveLeaseRequest::active_company_id, &read_text>("activeCompanyId", Presence::kRequired),
        field<&SaveLeaseRequest::input, &read_lease_input>("input", Presence::kRequired),
    }}};

constexpr RecordSpec<DeleteLeaseRequest, 2> kDeleteLeaseRequest{
    "DeleteLeaseRequest",
    2,
    {{
        field<&DeleteLeaseRequest::id, &read_text>("id", Presence::kRequired),
        field<&DeleteLeaseRequest::active_company_id, &read_text>("activeCompanyId", Presence::kRequired),
    }}};

// The payload has its own reader with its own required members, so a request can name a lease and
// a company and still be refused for what its modification lacks.
constexpr RecordSpec<ModifyLeaseRequest, 3> kModifyLeaseRequest{
    "ModifyLeaseRequest",
    3,
    {{
        field<&ModifyLeaseRequest::lease_id, &read_text>("leaseId", Presence::kRequired),
        field<&ModifyLeaseRequest::active_company_id, &read_text>("activeCompanyId", Presence::kRequired),
        field<&ModifyLeaseRequest::modification, &read_modification_payload>("modification", Presence::kRequired),
    }}};

constexpr RecordSpec<ImportLeasesRequest, 2> kImportLeasesRequest{
    "ImportLeasesRequest",
    2,
    {{
        field<&ImportLeasesRequest::active_company_id, &read_text>("activeCompanyId", Presence::kRequired),
        field<&ImportLeasesRequest::xlsx_content, &read_byte_array>("xlsxContent", Presence::kRequired),
    }}};

// The date is taken as plain text here, so a successful read does not mean that it is a valid
// date.
constexpr RecordSpec<GeneratePortfolioReportingRequest, 2> kGeneratePortfolioReportingRequest{
    "GeneratePortfolioReportingRequest",
    2,
    {{
        field<&GeneratePortfolioReportingRequest::company_id, &read_text>("companyId", Presence::kRequired),
        field<&GeneratePortfolioReportingRequest::reporting_date, &read_text>("reportingDate", Presence::kRequired),
    }}};

}  // namespace

Result<SaveLeaseRequest> read_save_lease_request(const Json& value) { return read_record(value, kSaveLeaseRequest); }
Result<DeleteLeaseRequest> read_delete_lease_request(const Json& value) {
  return read_record(value, kDeleteLeaseRequest);
}
Result<ModifyLeaseRequest> read_modify_lease_request(const Json& value) {
  return read_record(value, kModifyLeaseRequest);
}
Result<ImportLeasesRequest> read_import_leases_request(const Json& value) {
  return read_record(value, kImportLeasesRequest);
}
Result<GeneratePortfolioReportingRequest> read_generate_portfolio_reporting_request(const Json& value) {
  return read_record(value, kGeneratePortfolioReportingRequest);
}

}  // namespace leasedesk
