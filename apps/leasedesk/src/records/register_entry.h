#pragma once
// A stored lease as the register list shows it: what the register page and the entity
// landing draw of each lease, without the lease's schedules, journals and seal.

#include "records/lease_record.h"

#include <string>

namespace leasedesk {

// Appends one register entry as compact JSON, members in this order:
//   `id`, `companyId` (null when none),
//   `input`: {`framework`, `contract`: {`leaseNumber`, `provider`, `startDate`,
//             `contractEndDate`}, `financial`: {`rateSource` (null when none)}},
//   `result`: null when none, else {`classification`: {`treatment`},
//             `amortizationRows`: the number of rows of its amortization schedule},
//   `updatedAt`, `resultReadiness`.
// Every member but `amortizationRows` is written as the full lease view writes it.
void write_register_entry(std::string& out, const LeaseRecord& lease, const ResultReadiness& readiness);

}  // namespace leasedesk
