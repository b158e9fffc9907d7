#pragma once
// The envelope every stored tax workbook lives in: six texts that name and date it,
// around the page's workbook, which the native side keeps as an uninterpreted JSON
// value and reads only for the company name and the financial year end.

#include "native/json_writer.h"
#include "native/result.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taxdesk {

inline constexpr std::string_view kSchemaVersion = "v0.1.1";
inline constexpr std::string_view kDefaultEntityName = "Demo";
inline constexpr std::string_view kYearNotSet = "Not set";

struct TaxWorkbookFile {
  std::string id;
  std::string entity_name;
  std::string year_of_assessment;
  std::string schema_version;
  std::string created_at;  // UTC, YYYY-MM-DDTHH:MM:SSZ
  std::string updated_at;
  tolvar::Json workbook;  // any JSON value, null included
};

// The stored form: every object's members sorted by name, at every depth.
tolvar::Json stored_json(const TaxWorkbookFile& file);
// A record from a parsed file: the six texts as texts and `workbook` present (any
// value); other members are ignored. The error names the member that is wrong.
tolvar::Result<TaxWorkbookFile> record_from_json(const tolvar::Json& value);

// The reply forms: id, entityName, yearOfAssessment, schemaVersion, createdAt,
// updatedAt (and workbook), in that order.
tolvar::OrderedJson file_reply(const TaxWorkbookFile& file);
tolvar::OrderedJson summary_reply(const TaxWorkbookFile& file);

// "YYYY-MM-DDTHH:MM:SSZ" of a time, to the whole second (a time before 1970 is
// written as the calendar gives it).
std::string utc_timestamp(std::chrono::system_clock::time_point time);
// Whole milliseconds since 1970; 0 for a time before it.
std::int64_t unix_millis(std::chrono::system_clock::time_point time);
// "tax-" and the milliseconds.
std::string workbook_id_at(std::int64_t millis);

// The record for a write at `now`: `updatedAt` now, `createdAt` kept when given,
// the names read from the workbook, the schema version of this build.
TaxWorkbookFile build_workbook_file(std::string id, std::optional<std::string> created_at, tolvar::Json workbook,
                                    std::chrono::system_clock::time_point now);

// The workbook create_tax_workbook stores when given only a company name.
tolvar::Json default_workbook(std::string_view entity_name);

}  // namespace taxdesk
