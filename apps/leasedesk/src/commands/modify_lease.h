#pragma once
// Recording a modification on a saved lease: the lease is calculated and sealed
// again with all its modifications, and the change is recorded in the audit log.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_record.h"
#include "records/requests.h"
#include "shell/command.h"
#include "shell/context.h"

namespace leasedesk {

// "Applied <type label> to lease <name> effective <date>".
std::string modify_lease_description(const LeaseRecord& lease, const LeaseModification& modification);

// Checks and completes the modification, appends it to the lease's input, seals the
// lease again, then writes the register and after it the workspace with the
// "modifyLease" event (the register rolled back when the event cannot be written).
// Answers the company's verified register view.
tolvar::Result<tolvar::shell::JsonText> modify_lease(tolvar::shell::Context& ctx, ModifyLeaseRequest request);

}  // namespace leasedesk
