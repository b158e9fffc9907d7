#pragma once
// Multi-file changes write the register first and the workspace (with its audit
// event) second, so the audit log never names a change the register does not hold.
// When the workspace write fails, the register change is taken back here.

#include "native/json_writer.h"
#include "records/lease_record.h"

#include <filesystem>
#include <string>

namespace leasedesk {

// Kind-aware equality of two JSON values: numbers are equal only when of one kind
// (unsigned, negative whole, float) with one value; objects by their members in
// any order; arrays element by element.
bool same_json_value(const tolvar::Json& a, const tolvar::Json& b);

// Writes `previous` back when the register on disk is still exactly `written`;
// otherwise leaves the file alone to protect a newer write. Answers the sentence
// that continues the caller's error text, beginning with a space:
// " The lease portfolio change was rolled back.", " The lease portfolio rollback also
// failed: …", or one of the "… Rollback was skipped …" sentences.
std::string roll_back_register(const std::filesystem::path& data_dir, const LeasePortfolio& previous,
                               const LeasePortfolio& written);

// The same for a register this command wrote piece by piece, without holding it:
// the file on disk is still the one written when its bytes have the fingerprint
// (sha256_fingerprint) `written_fingerprint`. The same sentences.
std::string roll_back_register_written(const std::filesystem::path& data_dir, const LeasePortfolio& previous,
                                       const std::string& written_fingerprint);

}  // namespace leasedesk
