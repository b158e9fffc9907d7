#pragma once
// Readers of the lease records that commands take as JSON arguments. The shell finds
// them by argument type and puts "Invalid argument '<key>' for command <name>: " in
// front of a refusal; the records' own readers decide the defaults and refusals.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_input.h"
#include "records/requests.h"
#include "records/workspace.h"
#include "shell/args.h"
#include "shell/command.h"

namespace leasedesk {

// The value tree the record readers take (the bridge has already refused a key given
// twice, so nothing is lost by re-keying the objects in byte order).
tolvar::Json to_record_json(const tolvar::OrderedJson& value);

tolvar::Result<AppConfig> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<AppConfig>);
tolvar::Result<LeaseInput> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<LeaseInput>);
tolvar::Result<SaveLeaseRequest> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<SaveLeaseRequest>);
tolvar::Result<DeleteLeaseRequest> read_arg(const tolvar::OrderedJson& value,
                                            tolvar::shell::ArgType<DeleteLeaseRequest>);
tolvar::Result<ModifyLeaseRequest> read_arg(const tolvar::OrderedJson& value,
                                            tolvar::shell::ArgType<ModifyLeaseRequest>);
tolvar::Result<ImportLeasesRequest> read_arg(const tolvar::OrderedJson& value,
                                             tolvar::shell::ArgType<ImportLeasesRequest>);
tolvar::Result<GeneratePortfolioReportingRequest> read_arg(
    const tolvar::OrderedJson& value, tolvar::shell::ArgType<GeneratePortfolioReportingRequest>);

// A compact JSON text made by the records' writers, as the reply value: the bridge
// carries it to the page as it stands.
tolvar::shell::JsonText reply_text(std::string compact);

}  // namespace leasedesk
