/*
 * Turns the JSON arguments of the lease commands into typed requests in two steps: the ordered
 * tree is rebuilt as the tree the record readers take, then the reader for the wanted type runs on
 * it. Replies go the other way as finished text, without being parsed again.
 */
#include "commands/arguments.h"

#include "native/json_reader.h"

namespace leasedesk {

// Works by recursion, so its depth follows the nesting of the argument. Array items keep their
// order.
tolvar::Json to_record_json(const tolvar::OrderedJson& value) {
  using tolvar::Json;
  switch (value.type()) {
    case tolvar::OrderedJson::value_t::object: {
      Json out = Json::object();
      for (auto it = value.begin(); it != value.end(); ++it) out[it.key()] = to_record_json(it.value());
      return out;
    }
    case tolvar::OrderedJson::value_t::array: {
      Json out = Json::array();
      for (const auto& item : value) out.push_back(to_record_json(item));
      return out;
    }
    case tolvar::OrderedJson::value_t::string:
      return value.get<std::string>();
    case tolvar::OrderedJson::value_t::boolean:
      return value.get<bool>();
    // The three number kinds are carried over separately, so a whole number never passes through a
    // double. 9007199254740993, for instance, would lose its last digit there.
    case tolvar::OrderedJson::value_t::number_integer:
      return value.get<std::int64_t>();
    case tolvar::OrderedJson::value_t::number_unsigned:
      return value.get<std::uint64_t>();
    case tolvar::OrderedJson::value_t::number_float:
      return value.get<double>();
    // Null ends up here, as does any kind that JSON text cannot hold.
    default:
      return nullptr;
  }
}

// The unnamed second parameter carries no data; its type only selects the overload, here and in
// the readers below.
tolvar::Result<AppConfig> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<AppConfig>) {
  return read_app_config(to_record_json(value));
}
tolvar::Result<LeaseInput> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<LeaseInput>) {
  return read_lease_input(to_record_json(value));
}
tolvar::Result<SaveLeaseRequest> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<SaveLeaseRequest>) {
  return read_save_lease_request(to_record_json(value));
}
tolvar::Result<DeleteLeaseRequest> read_arg(const tolvar::OrderedJson& value,
                                            tolvar::shell::ArgType<DeleteLeaseRequest>) {
  return read_delete_lease_request(to_record_json(value));
}
tolvar::Result<ModifyLeaseRequest> read_arg(const tolvar::OrderedJson& value,
                                            tolvar::shell::ArgType<ModifyLeaseRequest>) {
  return read_modify_lease_request(to_record_json(value));
}
tolvar::Result<ImportLeasesRequest> read_arg(const tolvar::OrderedJson& value,
                                             tolvar::shell::ArgType<ImportLeasesRequest>) {
  return read_import_leases_request(to_record_json(value));
}
tolvar::Result<GeneratePortfolioReportingRequest> read_arg(
    const tolvar::OrderedJson& value, tolvar::shell::ArgType<GeneratePortfolioReportingRequest>) {
  return read_generate_portfolio_reporting_request(to_record_json(value));
}

tolvar::shell::JsonText reply_text(std::string compact) { return {std::move(compact)}; }

}  // namespace leasedesk
