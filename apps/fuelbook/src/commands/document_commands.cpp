#include "commands/document_commands.h"

#include "commands/workspace_commands.h"
#include "native/json_compact_text.h"
#include "native/json_reader.h"
#include "native/json_sorted_writer.h"
#include "native/utf8.h"
#include "storage/company_paths.h"
#include "storage/state_files.h"
#include "storage/storage_lock.h"
#include "storage/workspace.h"

#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::OrderedJson;
using tolvar::Result;

namespace {

inline constexpr std::string_view kDocumentFile = "document.json";

// A real directory is kept; anything else at its name refuses the save; a missing
// folder is made (one level).
tolvar::Status ensure_folder(const fs::path& path, const std::string& label) {
  auto state = inspect_entry(path);
  if (!state) return fail("Cannot inspect the " + label + " folder: " + state.error());
  if (*state == EntryState::kRealDirectory) return {};
  if (*state == EntryState::kOther) {
    return fail("The " + label + " folder is not a regular directory; no company data was changed.");
  }
  std::error_code made;
  fs::create_directory(path, made);
  if (made && made != std::errc::file_exists) return fail("Cannot create the " + label + " folder: " + made.message());
  return {};
}

}  // namespace

Result<tolvar::shell::JsonText> load_diesel_document(tolvar::shell::Context& ctx, const std::string& entity_id) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  auto id = validate_entity_id(entity_id);
  if (!id) return fail(id.error());
  const fs::path company = *data_dir / kEntitiesFolder / *id;
  auto guard = acquire_storage_lock(ctx, *data_dir);
  if (!guard) return fail(guard.error());
  // The load may write (a stale temporary file removed, a backup restored): only
  // inside a company folder that is a real directory within the data directory.
  std::error_code looked;
  if (fs::exists(fs::status(company, looked)) || looked != std::errc::no_such_file_or_directory) {
    if (auto checked = resolve_company_dir(*data_dir, *id); !checked) return fail(checked.error());
  }
  auto loaded = load_state_with_recovery(company / kDocumentFile);
  if (!loaded) return fail(loaded.error());
  // The stored text goes into the reply as it stands: read into a value tree and written
  // out again, a large company's year (38 MB) took about seven times its size, and twice
  // as long.
  const std::string notice = loaded->notice ? tolvar::write_json_compact(OrderedJson(*loaded->notice)) : "null";
  const std::string folder = tolvar::write_json_compact(OrderedJson(tolvar::path_text(*data_dir)));
  const std::size_t document_size = loaded->document ? loaded->document->text.size() : 4;
  std::string reply;
  reply.reserve(document_size + notice.size() + folder.size() + 96 + tolvar::shell::kReplyEnvelopeBytes);
  reply += "{\"document\":";
  if (!loaded->document) {
    reply += "null";
  } else if (!tolvar::append_compact_text(reply, loaded->document->text)) {
    // A number beyond a double's range passes the file's strict check but not a reading
    // of its values: refused in that reader's words, as when the load read the whole tree.
    auto document = tolvar::parse_json_strict_ordered(loaded->document->text);
    if (!document) return fail(document.error());
  }
  reply += ",\"recoveryNotice\":" + notice;
  reply += loaded->recovered_from_backup ? ",\"recoveredFromBackup\":true" : ",\"recoveredFromBackup\":false";
  reply += ",\"dataDir\":" + folder + "}";
  return tolvar::shell::JsonText{std::move(reply)};
}

tolvar::Status save_diesel_document(tolvar::shell::Context& ctx, const std::string& entity_id,
                                    std::uint64_t expected_workspace_revision, bool allow_unregistered_entity,
                                    const OrderedJson& document) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  auto id = validate_entity_id(entity_id);
  if (!id) return fail(id.error());
  auto guard = acquire_storage_lock(ctx, *data_dir);
  if (!guard) return fail(guard.error());
  auto durable = verify_durable_workspace(*data_dir / kWorkspaceFile, "saving the company document");
  if (!durable) return fail(durable.error());
  if (expected_workspace_revision != durable->revision) return fail(std::string(kStaleWorkspace));
  bool listed = false;
  for (const auto& entity : durable->entities) listed = listed || entity.id == *id;
  if (!listed && !allow_unregistered_entity) {
    return fail("That company is no longer in the durable workspace. No stale company data was saved.");
  }
  const fs::path entities = *data_dir / kEntitiesFolder;
  if (auto made = ensure_folder(entities, "Diesel entities"); !made) return made;
  if (auto made = ensure_folder(entities / *id, "company"); !made) return made;
  auto company = resolve_company_dir(*data_dir, *id);
  if (!company) return fail(company.error());
  // The file lists every object's members in ascending byte order, printed straight
  // from the value as it arrived.
  return save_state_with_backup(*company / kDocumentFile, DocumentText{tolvar::write_json_pretty_sorted(document)});
}

}  // namespace fuelbook
