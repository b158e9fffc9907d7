#pragma once
// The entity archive: a company's details followed by the lease case sections of
// each of its leases, saved before the company is deleted.

#include "records/lease_record.h"
#include "records/workspace.h"

#include <string>

namespace leasedesk {

// The whole text (CR LF line ends, none after the last line). The company's leases
// are those whose `companyId` is byte-equal to its id, in register order.
std::string build_entity_archive_csv(const CompanyProfile& company, const LeasePortfolio& portfolio);

}  // namespace leasedesk
