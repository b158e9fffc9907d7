/*
 * Reads the JSON arguments of the create and save commands into their request types, stopping at
 * the first member that does not fit. Both readers take the same JSON value, so the otherwise
 * unused ArgType parameter is what selects the overload.
 */
#include "commands/workbook_requests.h"

namespace taxdesk {
namespace {

// The member's text, none when absent or null, or the reason it is not text.
tolvar::Result<std::optional<std::string>> optional_text(const tolvar::OrderedJson& object, const char* name) {
  auto it = object.find(name);
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return tolvar::fail(std::string("invalid type for `") + name + "`: expected a string");
  return std::optional<std::string>(it->get<std::string>());
}

}  // namespace

tolvar::Result<CreateTaxWorkbookRequest> read_arg(const tolvar::OrderedJson& value,
                                                  tolvar::shell::ArgType<CreateTaxWorkbookRequest>) {
  if (!value.is_object()) return tolvar::fail(std::string("expected an object"));
  CreateTaxWorkbookRequest request;
  auto name = optional_text(value, "entityName");
  if (!name) return tolvar::fail(std::move(name).error());
  request.entity_name = std::move(*name);
  // A null workbook counts as absent here, which makes the create command build its default
  // workbook.
  if (auto it = value.find("workbook"); it != value.end() && !it->is_null()) request.workbook = tolvar::Json(*it);
  return request;
}

tolvar::Result<SaveTaxWorkbookRequest> read_arg(const tolvar::OrderedJson& value,
                                                tolvar::shell::ArgType<SaveTaxWorkbookRequest>) {
  if (!value.is_object()) return tolvar::fail(std::string("expected an object"));
  SaveTaxWorkbookRequest request;
  auto id = optional_text(value, "id");
  if (!id) return tolvar::fail(std::move(id).error());
  request.id = std::move(*id);
  // Unlike in the create request, the member must exist, because a save has no default to fall
  // back on. A null is accepted as present and carried on as a JSON null.
  auto it = value.find("workbook");
  if (it == value.end()) return tolvar::fail(std::string("missing field `workbook`"));
  request.workbook = tolvar::Json(*it);
  return request;
}

}  // namespace taxdesk
