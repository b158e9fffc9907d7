#pragma once
// The calculation preview the lease editor asks for: nothing is written.

#include "native/json_writer.h"
#include "native/result.h"
#include "records/lease_input.h"
#include "shell/command.h"
#include "shell/context.h"

#include <optional>

namespace leasedesk {

// The implicit periodic rate as an effective annual percentage,
// ((1 + r) ^ payments a year - 1) x 100 rounded half to even to 6 places; the number
// of payments a year comes from the payment interval (monthly, quarterly, annually).
tolvar::Result<double> solved_rate_percent(const Decimal& periodic_rate, PaymentInterval interval);

// {result, solvedImplicitRate}: the input normalised and given the active company's
// framework, calculated with its year-end month; the implicit rate when the input
// asks for one to be solved, else null. An error of the rate solver is the
// command's error even when the calculation succeeded.
tolvar::Result<tolvar::shell::JsonText> compile_lease(tolvar::shell::Context& ctx, LeaseInput input);

}  // namespace leasedesk
