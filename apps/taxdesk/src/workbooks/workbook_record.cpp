/*
 * Converts tax workbook records between their stored text, parsed JSON and the replies, and makes
 * the times, ids and default workbook that new records need. build_workbook_file makes the record
 * for a write and record_from_json the one from a parsed file; both lay the workbook out as pretty
 * text at depth 1. stored_text puts that text into the file unchanged, while file_reply_text
 * compacts it behind the members of summary_reply. The functions share no state, and the current
 * time is passed in by the caller.
 */
#include "workbooks/workbook_record.h"

#include "native/json_compact_text.h"
#include "native/white_space.h"

#include <array>
#include <cinttypes>
#include <cstdio>
#include <utility>

namespace taxdesk {
namespace {

using tolvar::Json;
using tolvar::OrderedJson;

// record_from_json checks in this order, so the first bad member here is the one its error names.
// Each name needs its own branch in text_member.
constexpr std::array<std::string_view, 6> kTextMembers = {"id",        "entityName", "yearOfAssessment",
                                                          "schemaVersion", "createdAt", "updatedAt"};

// A name that matches no branch gets updated_at, so only names from kTextMembers may be passed.
std::string* text_member(TaxWorkbookFile& file, std::string_view name) {
  if (name == "id") return &file.id;
  if (name == "entityName") return &file.entity_name;
  if (name == "yearOfAssessment") return &file.year_of_assessment;
  if (name == "schemaVersion") return &file.schema_version;
  if (name == "createdAt") return &file.created_at;
  return &file.updated_at;
}

// A workbook member as trimmed text, or `fallback` when the workbook is not an object,
// the member is not text, or nothing is left after trimming.
std::string named_member(const Json& workbook, const char* name, std::string_view fallback) {
  if (workbook.is_object()) {
    if (auto it = workbook.find(name); it != workbook.end() && it->is_string()) {
      std::string trimmed = tolvar::trim_unicode_white_space(it->get_ref<const std::string&>());
      if (!trimmed.empty()) return trimmed;
    }
  }
  return std::string(fallback);
}

// Days since 1970-01-01 to the civil date (proleptic Gregorian).
struct CivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

// Counts in years that start on 1 March, which puts the leap day last, and in eras of 400 years or
// 146097 days. Day 0 becomes 719468: era 4, day 135080 of the era, year 369, day 306 of that year,
// month index 10, which gives 1 January 1970.
CivilDate civil_from_days(std::int64_t days) {
  days += 719468;
  // Division truncates towards zero, so negative days are shifted first to round down: -1 becomes
  // -146097 / 146097 = -1, not 0.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days before dividing by 365. The last term matters on the era's final day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  // Day of the year from 0, which is 1 March.
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Month index from 0 for March to 11 for February. Five months from March have 31 + 30 + 31 + 30
  // + 31 = 153 days, hence the factors here and in the day.
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned day = doy - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  // January and February close a year that began in March, so they belong to the next calendar
  // year.
  return {static_cast<std::int64_t>(yoe) + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

std::string stored_text(const TaxWorkbookFile& file) {
  std::string out;
  // The 512 is room for the member names and the six texts, which are usually short; longer ones
  // only make the string grow.
  out.reserve(file.workbook_text.size() + 512);
  const auto member = [&](std::string_view name, std::string_view text, bool last = false) {
    out += "  ";
    tolvar::append_json_string(out, name);
    out += ": ";
    tolvar::append_json_string(out, text);
    out += last ? "\n" : ",\n";
  };
  out += "{\n";
  member("createdAt", file.created_at);
  member("entityName", file.entity_name);
  member("id", file.id);
  member("schemaVersion", file.schema_version);
  member("updatedAt", file.updated_at);
  out += "  \"workbook\": ";
  // Goes in without escaping or indenting, so it must already be one complete JSON value with its
  // inner lines indented for this depth.
  out += file.workbook_text;
  out += ",\n";
  member("yearOfAssessment", file.year_of_assessment, true);
  out += "}";
  return out;
}

tolvar::Result<TaxWorkbookFile> record_from_json(const Json& value) {
  if (!value.is_object()) return tolvar::fail(std::string("the workbook file is not a JSON object"));
  TaxWorkbookFile file;
  for (std::string_view name : kTextMembers) {
    auto it = value.find(std::string(name));
    if (it == value.end()) return tolvar::fail("missing field `" + std::string(name) + "`");
    if (!it->is_string()) return tolvar::fail("invalid type for `" + std::string(name) + "`: expected a string");
    *text_member(file, name) = it->get<std::string>();
  }
  auto workbook = value.find("workbook");
  if (workbook == value.end()) return tolvar::fail(std::string("missing field `workbook`"));
  // Depth 1 matches the place stored_text gives the workbook, one level inside the file's object.
  tolvar::append_json_pretty(file.workbook_text, *workbook, 1);
  return file;
}

OrderedJson summary_reply(const TaxWorkbookFile& file) {
  // An ordered object keeps the order of insertion, so the assignments below fix the order of the
  // reply; Json would sort the names.
  OrderedJson out = OrderedJson::object();
  out["id"] = file.id;
  out["entityName"] = file.entity_name;
  out["yearOfAssessment"] = file.year_of_assessment;
  out["schemaVersion"] = file.schema_version;
  out["createdAt"] = file.created_at;
  out["updatedAt"] = file.updated_at;
  return out;
}

std::string file_reply_text(const TaxWorkbookFile& file) {
  std::string out = tolvar::write_json_compact(summary_reply(file));
  // The summary always has members, so the text without its brace can be continued with a comma.
  out.pop_back();  // the closing brace
  // The 16 covers the 12 characters of the workbook's name with its punctuation, and the closing
  // brace.
  out.reserve(out.size() + file.workbook_text.size() + 16);
  out += ",\"workbook\":";
  tolvar::append_compact_text(out, file.workbook_text);
  out += "}";
  return out;
}

std::string utc_timestamp(std::chrono::system_clock::time_point time) {
  const std::int64_t seconds =
      std::chrono::floor<std::chrono::seconds>(time.time_since_epoch()).count();
  std::int64_t days = seconds / 86400;
  std::int64_t rest = seconds % 86400;
  // The remainder of a negative count is negative. For second -1, days is 0 and rest -1, which
  // become day -1 and 86399, or 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  const CivilDate date = civil_from_days(days);
  char text[48];
  // The zero padding keeps the widths equal for years of four digits, which list_workbooks relies
  // on when it sorts these texts.
  std::snprintf(text, sizeof text, "%04" PRId64 "-%02u-%02uT%02d:%02d:%02dZ", date.year, date.month, date.day,
                static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return text;
}

std::int64_t unix_millis(std::chrono::system_clock::time_point time) {
  const std::int64_t millis = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
  // A clock set before 1970 gives 0, so that no second minus sign gets into an id.
  return millis < 0 ? 0 : millis;
}

// Made only of characters that validate_workbook_id accepts, so unused_workbook_id can join it to
// the folder without that check.
std::string workbook_id_at(std::int64_t millis) { return "tax-" + std::to_string(millis); }

TaxWorkbookFile build_workbook_file(std::string id, std::optional<std::string> created_at, const Json& workbook,
                                    std::chrono::system_clock::time_point now) {
  TaxWorkbookFile file;
  file.id = std::move(id);
  file.updated_at = utc_timestamp(now);
  // Has to follow updated_at, which it copies when no creation time is given; a new workbook so
  // starts with two equal times.
  file.created_at = created_at ? std::move(*created_at) : file.updated_at;
  // The two names are taken from the workbook at every write, so the envelope follows a company
  // name or year end changed on the page. A workbook that is not an object still gets a record,
  // with the fallback texts.
  file.entity_name = named_member(workbook, "companyName", kDefaultEntityName);
  file.year_of_assessment = named_member(workbook, "financialYearEnd", kYearNotSet);
  file.schema_version = std::string(kSchemaVersion);
  tolvar::append_json_pretty(file.workbook_text, workbook, 1);
  return file;
}

// The parts are built innermost first and moved into their parents, so each must be complete
// before its move. The order of assignment does not show in the file, because Json sorts its
// members.
Json default_workbook(std::string_view entity_name) {
  const auto zeros = [](std::initializer_list<const char*> names) {
    Json out = Json::object();
    for (const char* name : names) out[name] = 0;
    return out;
  };
  Json assessed_loss = zeros({"recognisedAssessedLossAmount", "recognisedDta", "unrecognisedAssessedLossAmount",
                              "unrecognisedDta", "openingRecognisedAssessedLossAmount", "openingRecognisedDta",
                              "openingUnrecognisedAssessedLossAmount", "openingUnrecognisedDta",
                              "reconEffectOfUnrecognisedDta"});
  assessed_loss["recognitionOption"] = "review_required";
  assessed_loss["preparerNote"] = "";
  Json cgt = zeros({"accountingProfitOnDisposal", "accountingLossOnDisposal", "netCapitalGain", "netCapitalLoss"});
  cgt["inclusionRate"] = 80;
  Json farming_limit = zeros({"farmingIncome", "farmingOperatingExpenses",
                              "otherFarmingDeductionsBeforeLimitedCapitalDevelopment",
                              "unlimitedCapitalDevelopmentDeductions", "currentYearLimitedCapitalDevelopmentIncurred",
                              "broughtForwardQualifyingBalance"});
  farming_limit["useAllowedDeduction"] = false;
  Json development = zeros({"openingBalance", "currentYearAdditions", "utilisedCurrentYear"});
  development["farmingLimit"] = std::move(farming_limit);

  Json current = Json::object();
  current["accountingProfit"] = 0;
  current["assessedLossBroughtForward"] = 0;
  current["assessedLossDeferredTax"] = std::move(assessed_loss);
  current["cgt"] = std::move(cgt);
  current["capitalDevelopment"] = std::move(development);
  // Empty arrays, so that both lists are present in the workbook from the start.
  current["permanentDifferences"] = Json::array();
  current["temporaryDifferences"] = Json::array();
  current["taxBalance"] = zeros({"openingTaxBalance", "interest", "priorYearRefundOrPayment", "priorYearBalance",
                                 "provisional1", "provisional2", "withholdingTax"});

  Json workbook = Json::object();
  workbook["disclaimerAccepted"] = true;
  workbook["setupComplete"] = true;
  // This member and financialYearEnd are the ones build_workbook_file reads back, so a record of
  // this workbook carries the given name, trimmed, and the year "2026-02-28". A blank name stays
  // blank here but becomes kDefaultEntityName in the record.
  workbook["companyName"] = std::string(entity_name);
  workbook["responsiblePerson"] = "";
  workbook["financialYearEnd"] = "2026-02-28";
  workbook["taxRate"] = 27;
  workbook["currentPage"] = "current";
  workbook["currentTax"] = std::move(current);
  // The doubled braces make an object with the one member "items", not an array of two values.
  workbook["deferredTax"] = Json{{"items", Json::array()}};
  return workbook;
}

}  // namespace taxdesk
