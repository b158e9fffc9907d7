#pragma once
// Fixed English texts of a lease result that do not depend on the calculation: the
// VAT guidance and the sentence on the contractual payment terms.

#include "native/result.h"
#include "records/lease_input.h"

#include <cstdint>
#include <string>

namespace leasedesk {

// By the lease term: twelve months or less, a short-term rental; longer with an asset
// value of 250000 or more, an instalment-type arrangement; otherwise a recurring
// operating rental. The same for capitalised and expensed leases.
std::string vat_guidance_text(const LeaseInput& input, std::uint32_t lease_term_months);

// " Contractual payment terms use <schedule>. The balloon payment is ...; the
// guaranteed residual value is ...; the terminal contractual cash flow is ... and is
// included once in the final payment." and, when there is one of a cent or more, the
// sentence on the unguaranteed residual value. Begins with a space.
tolvar::Result<std::string> payment_terms_sentence(const LeaseInput& input);

}  // namespace leasedesk
