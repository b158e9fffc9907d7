/*
 * Takes back a register write whose companion write failed, but only after showing that the
 * register on disk is still the one written. One entry point compares a fingerprint of the file's
 * bytes, the other compares JSON trees of the loaded and the written portfolio. Either way the
 * outcome comes back as a sentence, so a failed or skipped rollback adds to the caller's error
 * instead of replacing it.
 */
#include "commands/register_rollback.h"

#include "native/sha256.h"
#include "store/register_store.h"

namespace leasedesk {

bool same_json_value(const tolvar::Json& a, const tolvar::Json& b) {
  using Kind = tolvar::Json::value_t;
  // Kinds are compared before values, so 1 and 1.0 differ, as do a signed and an unsigned 5.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Kind::object: {
      // With equal member counts, finding each key of a in b is enough: b has no room for an extra
      // one.
      if (a.size() != b.size()) return false;
      for (auto it = a.begin(); it != a.end(); ++it) {
        const auto other = b.find(it.key());
        if (other == b.end() || !same_json_value(it.value(), *other)) return false;
      }
      return true;
    }
    case Kind::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_json_value(a[i], b[i])) return false;
      }
      return true;
    }
    case Kind::number_float:
      // Under floating-point rules 0.0 equals -0.0, and a NaN equals nothing, itself included.
      return a.get<double>() == b.get<double>();
    case Kind::number_integer:
      return a.get<std::int64_t>() == b.get<std::int64_t>();
    case Kind::number_unsigned:
      return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    default:
      return a == b;
  }
}

namespace {

std::string restore(const std::filesystem::path& data_dir, const LeasePortfolio& previous) {
  if (auto restored = save_lease_portfolio(data_dir, previous); !restored) {
    return " The lease portfolio rollback also failed: " + restored.error();
  }
  return " The lease portfolio change was rolled back.";
}

constexpr const char* kChangedSinceWritten =
    " The lease portfolio changed after this save attempt, so rollback was skipped to protect a newer write.";

}  // namespace

std::string roll_back_register_written(const std::filesystem::path& data_dir, const LeasePortfolio& previous,
                                       const std::string& written_fingerprint) {
  auto current = read_register_bytes(data_dir);
  if (!current) {
    return " The current lease portfolio could not be verified before rollback: " + current.error() +
           " Rollback was skipped to protect any newer write.";
  }
  // A register file that is gone counts as changed too, and is not written again.
  if (!current->has_value() || tolvar::sha256_fingerprint((*current)->view()) != written_fingerprint) {
    return kChangedSinceWritten;
  }
  return restore(data_dir, previous);
}

std::string roll_back_register(const std::filesystem::path& data_dir, const LeasePortfolio& previous,
                               const LeasePortfolio& written) {
  auto current = load_lease_portfolio(data_dir);
  if (!current) {
    return " The current lease portfolio could not be verified before rollback: " + current.error() +
           " Rollback was skipped to protect any newer write.";
  }
  // The register's value tree cannot fail to build, so the two comparison failures
  // the rule allows for cannot arise here.
  if (!same_json_value(register_to_json_value(*current), register_to_json_value(written))) return kChangedSinceWritten;
  return restore(data_dir, previous);
}

}  // namespace leasedesk
