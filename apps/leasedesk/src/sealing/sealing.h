#pragma once
// Sealing: the authoritative calculation a stored lease may keep. The lease is
// calculated afresh (a result supplied by a caller is never trusted), the engine's
// applied-rate evidence is checked against the input and the classification, and the
// result is sealed with a provenance carrying the four fingerprints and the revisions
// verification requires. Sealing touches no file; the caller stores what it returns.

#include "engine/compile_lease.h"
#include "native/result.h"
#include "records/calculation_result.h"
#include "records/lease_input.h"
#include "records/lease_record.h"
#include "native/clock.h"
#include "sealing/fingerprints.h"

#include <string>

namespace leasedesk {

inline constexpr const char* kSealRecordIdRequired =
    "Cannot prepare Lease calculation for sealing: record_id is required.";
inline constexpr const char* kSealCompanyIdRequired =
    "Cannot prepare Lease calculation for sealing: context.company_id is required.";
inline constexpr const char* kSealYearEndMonthOutOfRange =
    "Cannot prepare Lease calculation for sealing: financial_year_end_month must be between 1 and 12.";
inline constexpr const char* kSealExpensedEvidence =
    "Cannot seal Lease result: expensed output must have notApplicableExpensed rate evidence with no rate or "
    "solver revision.";
inline constexpr const char* kSealMissingPeriodicRate =
    "Cannot seal Lease result: capitalized output is missing its commencement periodic rate.";
inline constexpr const char* kSealSolverRevisionRequired =
    "Cannot seal Lease result: implicitCalculated evidence must use solver revision implicit-rate-bisection-v1.";
inline constexpr const char* kSealSolverRevisionNotAllowed =
    "Cannot seal Lease result: only implicitCalculated evidence may name an implicit-rate solver revision.";
// The sealed record would not read back unchanged from the register file (an amount
// beyond what the file's number form holds exactly, for instance).
inline constexpr const char* kSealNotStorable =
    "Cannot seal Lease result: the calculation cannot be stored exactly in the lease register.";

// Who checks that the sealed record reads back unchanged from the register file's
// form: sealing itself (from the record's compact text), or the caller, which reads
// the record back from the very text it stores and refuses it with kSealNotStorable
// when it differs, before it stores or acknowledges anything.
enum class SealReadBack { kChecked, kByCaller };

// What sealing hands back: the input as calculated (framework set to the context's,
// amounts in the form the register file holds them), its result and provenance.
struct SealedLeaseCalculation {
  LeaseInput input;
  LeaseCalculationResult result;
  LeaseResultProvenance provenance;
};

// Seals `input` for the record `record_id` under `context`. The caller stores the
// returned input, result and provenance in a record whose `id` is `record_id` and
// whose `companyId` is the context's company id; those three and such a record read
// back from the register file verify as current. On an error sentence nothing is to
// be stored. `clock` gives the calculation time (commands pass the context's).
tolvar::Result<SealedLeaseCalculation> seal_lease_result(const std::string& record_id, LeaseInput input,
                                                         const LeaseCalculationContext& context,
                                                         const tolvar::Clock& clock,
                                                         SealReadBack read_back = SealReadBack::kChecked);

// The steps after the calculation: checks the applied-rate evidence against the input
// and the classification, computes the fingerprints, fills the provenance and checks
// that the record reads back from the register file unchanged. `input` must be the
// one `compiled` was calculated from, with its framework the context's. Only
// seal_lease_result calls it in the program (it never seals a result it did not
// calculate); tests use it to seal results and evidence built by hand.
tolvar::Result<SealedLeaseCalculation> seal_compiled_result(const std::string& record_id, LeaseInput input,
                                                            CompiledLease compiled,
                                                            const LeaseCalculationContext& context,
                                                            const tolvar::Clock& clock,
                                                            SealReadBack read_back = SealReadBack::kChecked);

}  // namespace leasedesk
