/*
 * Builds one register list entry by writing straight into the caller's string through nested
 * compact objects, so no value tree of the lease is made. The lease supplies every member but the
 * readiness, which the caller works out and passes in.
 */
#include "records/register_entry.h"

#include <cstdint>

namespace leasedesk {

void write_register_entry(std::string& out, const LeaseRecord& lease, const ResultReadiness& readiness) {
  CompactObject o(out);
  o["id"].put(lease.id);
  o["companyId"].put(lease.company_id);
  o["input"].object([&](CompactObject& input) {
    input["framework"].put(lease.input.framework);
    const ContractDetails& contract = lease.input.contract;
    input["contract"].object([&](CompactObject& c) {
      c["leaseNumber"].put(contract.lease_number);
      c["provider"].put(contract.provider);
      c["startDate"].put(contract.start_date);
      c["contractEndDate"].put(contract.contract_end_date);
    });
    input["financial"].object([&](CompactObject& f) { f["rateSource"].put(lease.input.financial.rate_source); });
  });
  // The member is written in both branches, so a reader finds `result` as either an object or
  // null.
  if (lease.result) {
    o["result"].object([&](CompactObject& result) {
      result["classification"].object(
          [&](CompactObject& c) { c["treatment"].put(lease.result->classification.treatment); });
      // Only the row count goes out: a schedule of 60 rows adds the number 60.
      result["amortizationRows"].put(static_cast<std::uint32_t>(lease.result->amortization.size()));
    });
  } else {
    o["result"].put(nullptr);
  }
  o["updatedAt"].put(lease.updated_at);
  o["resultReadiness"].put(readiness);
  // Ends the outer object, which was opened directly on `out` rather than through a callback like
  // the nested ones.
  o.close();
}

}  // namespace leasedesk
