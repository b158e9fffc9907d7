#pragma once
// The envelope every stored tax workbook lives in: six texts that name and date it,
// around the page's workbook, which the native side never interprets: it reads only
// the company name and the financial year end of a workbook it is given, and keeps a
// stored workbook as the JSON text it is in the file, so that a load, a backup and a
// listing never build a value tree of it.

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
  // The workbook (any JSON value, null included) as it stands in the file: checked
  // strictly, pretty, its inner lines indented as a member of the file's object.
  std::string workbook_text;
};

// The whole file: pretty with two spaces, the members in ascending order of name
// (createdAt, entityName, id, schemaVersion, updatedAt, workbook, yearOfAssessment).
// A workbook this program wrote is sorted at every depth.
std::string stored_text(const TaxWorkbookFile& file);
// A record from a parsed file: the six texts as texts and `workbook` present (any
// value); other members are ignored. The error names the member that is wrong.
tolvar::Result<TaxWorkbookFile> record_from_json(const tolvar::Json& value);

// The reply forms, compact: id, entityName, yearOfAssessment, schemaVersion,
// createdAt, updatedAt (and workbook), in that order.
std::string file_reply_text(const TaxWorkbookFile& file);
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
TaxWorkbookFile build_workbook_file(std::string id, std::optional<std::string> created_at, const tolvar::Json& workbook,
                                    std::chrono::system_clock::time_point now);

// The workbook create_tax_workbook stores when given only a company name.
tolvar::Json default_workbook(std::string_view entity_name);

}  // namespace taxdesk
