/*
 * Cuts the register text into members, reads the small ones and hands back the leases as unread
 * slices. Those slices point into the caller's text, which must outlive them.
 */
#include "commands/register_spans.h"

#include "native/json_reader.h"
#include "native/json_spans.h"
#include "records/lease_record.h"

namespace leasedesk {

std::optional<RegisterSpans> register_spans(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
  auto members = tolvar::json_object_members(text, "leases");
  if (!members) return std::nullopt;
  // A member missing from the text keeps the portfolio's default, and missing leases give an empty
  // list.
  const LeasePortfolio defaults;
  RegisterSpans spans{defaults.schema_version, defaults.register_name, {}};
  bool seen[3] = {};
  tolvar::JsonKeySet unknown;
  for (tolvar::JsonMemberSpan& member : *members) {
    const int known = member.key == "schemaVersion" ? 0 : member.key == "registerName" ? 1 : member.key == "leases" ? 2 : -1;
    tolvar::JsonCursor cursor(member.value, 1);
    if (known < 0) {
      std::string_view skipped;
      // An unknown member is still checked: a repeated key, a malformed value or trailing text
      // gives none.
      if (!unknown.insert(member.key) || !cursor.skip_value(skipped) || !cursor.finish()) return std::nullopt;
      continue;
    }
    if (seen[known]) return std::nullopt;
    seen[known] = true;
    if (known == 0 && !(TextReader<std::uint32_t>::read(cursor, spans.schema_version) && cursor.finish())) {
      return std::nullopt;
    }
    if (known == 1 && !(TextReader<std::string>::read(cursor, spans.register_name) && cursor.finish())) {
      return std::nullopt;
    }
    if (known == 2) {
      // Leases that were not split into elements cannot be handed out one by one.
      if (!member.split) return std::nullopt;
      spans.leases = std::move(member.elements);
    }
  }
  return spans;
}

}  // namespace leasedesk
