#pragma once
// A stored workspace of one client company, and the bytes the atomic write gives a
// value (pretty, two spaces, keys sorted), for the storage tests.

#include "native/json_writer.h"

#include <cstdint>
#include <string>

namespace fuelbook::testing {

inline std::string stored(const tolvar::Json& value) { return tolvar::write_json_pretty(value); }

inline tolvar::Json workspace_json(std::uint64_t revision, const std::string& active = "ent-1") {
  using tolvar::Json;
  return Json{{"schemaVersion", 2},
              {"revision", revision},
              {"activeEntityId", active},
              {"entities", Json::array({Json{{"id", "ent-1"}, {"name", "Acme Farms"}, {"kind", "client"},
                                             {"createdAt", "2026-01-01T00:00:00.000Z"},
                                             {"updatedAt", "2026-01-01T00:00:00.000Z"}}})},
              {"demoSession", nullptr}};
}

}  // namespace fuelbook::testing
