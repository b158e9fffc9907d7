/*
 * Decides whether a JSON document may stand as a register, and words the refusal. The shape check
 * comes first, because the walk over the assets relies on an object with a list in it. Each asset
 * is then checked in a fixed order and the first failure ends the walk, so the order of the checks
 * decides which sentence is shown. Dates are parsed once into calendar days and compared as such,
 * with today passed in by the caller.
 */
#include "registers/register_validation.h"

#include "registers/register_files.h"
#include "text/unicode_text.h"

#include <ctime>
#include <string>

namespace assetdesk {
using tolvar::fail;
using tolvar::Json;
namespace chr = std::chrono;

namespace {

// Moves `pos` past the blanks and digits it takes, and sets `out` only on success. Digits beyond
// `max_digits` stay unread: "20245-01-01" yields 2024, and the caller then meets "5" where it
// wants "-". The small limit also keeps the int from overflowing.
bool read_number(std::string_view text, std::size_t& pos, std::size_t max_digits, int& out) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r')) ++pos;
  const std::size_t start = pos;
  int value = 0;
  while (pos < text.size() && pos - start < max_digits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == start) return false;
  out = value;
  return true;
}

// A useful life as the message shows it: shortest form, no trailing ".0".
std::string life_text(const Json& value) {
  std::string text = value.is_number_float() ? tolvar::format_json_double(value.get<double>()) : value.dump();
  // 0.0 shows as "0" and -2.0 as "-2", while -0.5 stays as it is.
  if (text.size() > 2 && text.ends_with(".0")) text.resize(text.size() - 2);
  return text;
}

// Throws on a value that is not a number, so callers test is_number first.
double number_of(const Json& value) { return value.get<double>(); }

// Null for an asset that is no object, so a list holding just 5 is refused as "Asset #1 is missing
// a name."
const Json* field(const Json& asset, std::string_view key) {
  if (!asset.is_object()) return nullptr;
  auto it = asset.find(key);
  return it == asset.end() ? nullptr : &*it;
}

// Takes the code, then the name, each only if something is left after trimming; otherwise the
// place in the list, such as "#3".
std::string label_of(const Json& asset, std::size_t position) {
  for (std::string_view key : {"code", "name"}) {
    const Json* value = field(asset, key);
    if (value != nullptr && value->is_string()) {
      std::string trimmed = trim_text(value->get_ref<const std::string&>());
      if (!trimmed.empty()) return trimmed;
    }
  }
  return "#" + std::to_string(position);
}

// A string `origin` settles it alone; `isImported` counts only without one. An asset with neither
// is not taken as entered by hand, which spares it two of the future-date checks.
bool entered_by_hand(const Json& asset) {
  const Json* origin = field(asset, "origin");
  if (origin != nullptr && origin->is_string()) return origin->get_ref<const std::string&>() == "manual";
  const Json* imported = field(asset, "isImported");
  return imported != nullptr && imported->is_boolean() && !imported->get<bool>();
}

struct DateField {
  std::string_view key;
  std::string_view words;
};
// The order must match the names unpacked from `dates` in check_asset.
constexpr DateField kDates[] = {{"purchaseDate", "purchase date"},
                                {"availableForUseDate", "available for use date"},
                                {"disposalDate", "disposal date"}};

tolvar::Status check_asset(const Json& asset, std::size_t position, chr::year_month_day today) {
  const std::string label = "Asset " + label_of(asset, position);
  const Json* name = field(asset, "name");
  if (name == nullptr || !name->is_string() || trim_text(name->get_ref<const std::string&>()).empty()) {
    return fail(label + " is missing a name.");
  }
  if (const Json* cost = field(asset, "cost"); cost != nullptr && cost->is_number() && number_of(*cost) < 0) {
    return fail(label + " has a negative cost. Cost cannot be less than zero.");
  }
  // Zero is refused here, while a cost of zero passes.
  if (const Json* life = field(asset, "usefulLife"); life != nullptr && life->is_number() && number_of(*life) <= 0) {
    return fail(label + " has a useful life of " + life_text(*life) + ". Useful life must be greater than zero.");
  }
  std::optional<chr::year_month_day> dates[3];
  for (int i = 0; i < 3; ++i) {
    const Json* value = field(asset, kDates[i].key);
    // An absent, non-string or blank date means no date: its slot stays empty and the comparisons
    // below skip it.
    if (value == nullptr || !value->is_string()) continue;
    const std::string& text = value->get_ref<const std::string&>();
    if (trim_text(text).empty()) continue;
    dates[i] = parse_register_date(text);
    if (!dates[i]) return fail(label + " has an invalid " + std::string(kDates[i].words) + ". Use YYYY-MM-DD.");
  }
  const auto& [purchase, available, disposal] = dates;
  // Other assets may carry future purchase and available for use dates; a future disposal date is
  // refused for all.
  if (entered_by_hand(asset)) {
    if (purchase && *purchase > today) return fail(label + " has a purchase date in the future.");
    if (available && *available > today) return fail(label + " has an available for use date in the future.");
  }
  // Equal days pass, here and in the disposal checks.
  if (purchase && available && *available < *purchase) {
    return fail(label + " has an available for use date before its purchase date.");
  }
  if (disposal) {
    if (*disposal > today) return fail(label + " has a disposal date in the future.");
    if (purchase && *disposal < *purchase) return fail(label + " has a disposal date before its purchase date.");
    if (available && *disposal < *available) {
      return fail(label + " has a disposal date before its available for use date.");
    }
  }
  return {};
}

}  // namespace

std::optional<chr::year_month_day> parse_register_date(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0;
  // The bound is tested before the character is read, and pos++ steps over the dash. "2024-1-5"
  // gives 2024, 1 and 5.
  if (!read_number(text, pos, 4, year) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  if (!read_number(text, pos, 2, month) || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  if (!read_number(text, pos, 2, day) || pos != text.size()) return std::nullopt;
  const chr::year_month_day date{chr::year(year), chr::month(static_cast<unsigned>(month)),
                                 chr::day(static_cast<unsigned>(day))};
  // Refuses days that do not exist: 2023-02-29 fails, 2024-02-29 passes.
  if (!date.ok()) return std::nullopt;
  return date;
}

tolvar::Status check_register_shape(const Json& document) {
  if (!document.is_object()) return fail(std::string(kRegisterNotAnObject));
  const auto assets = document.find("assets");
  // A register without "assets" is accepted; only a wrong type is refused.
  if (assets != document.end() && !assets->is_array()) return fail("Register is invalid: \"assets\" must be a list.");
  return {};
}

tolvar::Status validate_register(const Json& document, chr::year_month_day today) {
  if (auto shaped = check_register_shape(document); !shaped) return shaped;
  const auto assets = document.find("assets");
  if (assets == document.end()) return {};
  std::size_t position = 0;
  for (const Json& asset : *assets) {
    // Raised before use, so labels count from 1.
    ++position;
    if (auto checked = check_asset(asset, position, today); !checked) return checked;
  }
  return {};
}

chr::year_month_day local_date(chr::system_clock::time_point now) {
  const std::time_t t = chr::system_clock::to_time_t(now);
  std::tm local{};
  // Fills the caller's own struct, where localtime would share one between threads.
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 mean January 2024.
  return chr::year_month_day{chr::year(local.tm_year + 1900), chr::month(static_cast<unsigned>(local.tm_mon + 1)),
                             chr::day(static_cast<unsigned>(local.tm_mday))};
}

}  // namespace assetdesk
