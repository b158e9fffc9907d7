/*
 * Turns JSON into a workspace record, checks the record's rules, and turns it back into JSON for
 * the file or for a reply. Parsing looks at one field at a time, for presence, type and range;
 * validate_workspace then judges the record as a whole and may alter it, which it reports through
 * `changed`. verify_durable_workspace chains reading, parsing and validation without writing, so
 * an upgrade made there exists only in the returned record until a caller saves it.
 */
#include "storage/workspace.h"

#include "native/file_write.h"
#include "storage/company_paths.h"
#include "storage/state_files.h"

#include <set>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Json;
using tolvar::OrderedJson;
using tolvar::Result;

namespace {

// `where` opens the message: key "id" with "workspace company" gives "workspace company is missing
// 'id'." An empty string passes, since only presence and type are checked here.
template <class J>
Result<std::string> string_field(const J& object, const char* key, const char* where) {
  const auto it = object.find(key);
  if (it == object.end()) return fail(std::string(where) + " is missing '" + key + "'.");
  if (!it->is_string()) return fail(std::string(where) + " '" + key + "' must be a string.");
  return it->template get<std::string>();
}

template <class J>
Result<std::uint64_t> unsigned_field(const J& value, const char* key, std::uint64_t max) {
  // A whole number can be held as signed or unsigned. A signed one is accepted only when it is not
  // negative, so the conversion below cannot wrap; -1 and 2.5 are both refused.
  if (!value.is_number_unsigned() && !(value.is_number_integer() && value.template get<std::int64_t>() >= 0)) {
    return fail(std::string("workspace '") + key + "' must be a whole number of at least 0.");
  }
  const auto number = value.template get<std::uint64_t>();
  if (number > max) return fail(std::string("workspace '") + key + "' is too large.");
  return number;
}

template <class J>
Result<WorkspaceEntity> entity_from_json(const J& value) {
  if (!value.is_object()) return fail("workspace company must be an object.");
  WorkspaceEntity entity;
  auto id = string_field(value, "id", "workspace company");
  if (!id) return fail(id.error());
  auto name = string_field(value, "name", "workspace company");
  if (!name) return fail(name.error());
  auto created = string_field(value, "createdAt", "workspace company");
  if (!created) return fail(created.error());
  auto updated = string_field(value, "updatedAt", "workspace company");
  if (!updated) return fail(updated.error());
  entity.id = *id;
  entity.name = *name;
  entity.created_at = *created;
  entity.updated_at = *updated;
  // Without the key the record keeps its default, client. An explicit null is not a string and so
  // is refused, unlike a null `demoSession`.
  if (const auto kind = value.find("kind"); kind != value.end()) {
    if (!kind->is_string()) return fail("workspace company 'kind' must be a string.");
    const auto text = kind->template get<std::string>();
    if (text == "client") {
      entity.kind = EntityKind::kClient;
    } else if (text == "sample_demo") {
      entity.kind = EntityKind::kSampleDemo;
    } else {
      return fail("workspace company 'kind' must be client or sample_demo.");
    }
  }
  return entity;
}

template <class J>
Result<DieselWorkspace> read_workspace(const J& value) {
  if (!value.is_object()) return fail("workspace must be an object.");
  DieselWorkspace workspace;
  const auto schema = value.find("schemaVersion");
  if (schema == value.end()) return fail("workspace is missing 'schemaVersion'.");
  // The limit is the largest 32-bit value, which makes the cast below lossless. Without it
  // 4294967298 would be cut down to 2 and pass for a supported schema.
  auto schema_number = unsigned_field(*schema, "schemaVersion", 0xFFFFFFFFull);
  if (!schema_number) return fail(schema_number.error());
  workspace.schema_version = static_cast<std::uint32_t>(*schema_number);
  if (const auto revision = value.find("revision"); revision != value.end()) {
    // The full 64-bit range is let through at this point; the tighter kMaxWorkspaceRevision is
    // applied by validate_workspace.
    auto number = unsigned_field(*revision, "revision", UINT64_MAX);
    if (!number) return fail(number.error());
    workspace.revision = *number;
  }
  auto active = string_field(value, "activeEntityId", "workspace");
  if (!active) return fail(active.error());
  workspace.active_entity_id = *active;
  const auto entities = value.find("entities");
  if (entities == value.end()) return fail("workspace is missing 'entities'.");
  if (!entities->is_array()) return fail("workspace 'entities' must be an array.");
  for (const auto& entry : *entities) {
    auto entity = entity_from_json(entry);
    if (!entity) return fail(entity.error());
    workspace.entities.push_back(std::move(entity).value());
  }
  // Null is tested before the object check, so an absent key and a null both leave the session
  // unset, while a value such as `[]` or `false` is an error.
  if (const auto session = value.find("demoSession"); session != value.end() && !session->is_null()) {
    if (!session->is_object()) return fail("workspace 'demoSession' must be an object or null.");
    auto demo = string_field(*session, "demoEntityId", "workspace demoSession");
    if (!demo) return fail(demo.error());
    auto back = string_field(*session, "returnEntityId", "workspace demoSession");
    if (!back) return fail(back.error());
    workspace.demo_session = DemoSession{*demo, *back};
  }
  return workspace;
}

const char* kind_text(EntityKind kind) { return kind == EntityKind::kSampleDemo ? "sample_demo" : "client"; }

// The result points into `workspace.entities`, so it holds only while that vector is neither
// resized nor destroyed. It is null when no id matches.
const WorkspaceEntity* find_entity(const DieselWorkspace& workspace, std::string_view id) {
  for (const auto& entity : workspace.entities) {
    if (entity.id == id) return &entity;
  }
  return nullptr;
}

}  // namespace

Result<DieselWorkspace> workspace_from_json(const Json& value) { return read_workspace(value); }
Result<DieselWorkspace> workspace_from_json(const OrderedJson& value) { return read_workspace(value); }

Json workspace_file_json(const DieselWorkspace& workspace) {
  Json entities = Json::array();
  for (const auto& entity : workspace.entities) {
    entities.push_back({{"id", entity.id},
                        {"name", entity.name},
                        {"kind", kind_text(entity.kind)},
                        {"createdAt", entity.created_at},
                        {"updatedAt", entity.updated_at}});
  }
  // Starting from null keeps the `demoSession` key in the file even when there is no session.
  Json session = nullptr;
  if (workspace.demo_session) {
    session = {{"demoEntityId", workspace.demo_session->demo_entity_id},
               {"returnEntityId", workspace.demo_session->return_entity_id}};
  }
  return {{"schemaVersion", workspace.schema_version},
          {"revision", workspace.revision},
          {"activeEntityId", workspace.active_entity_id},
          {"entities", std::move(entities)},
          {"demoSession", std::move(session)}};
}

// Keys come out in the order they are assigned, so moving a line here changes the reply. `kind`
// comes last in each company, whereas workspace_file_json lists it third.
OrderedJson workspace_reply_json(const DieselWorkspace& workspace) {
  OrderedJson reply = OrderedJson::object();
  reply["schemaVersion"] = workspace.schema_version;
  reply["revision"] = workspace.revision;
  reply["activeEntityId"] = workspace.active_entity_id;
  OrderedJson entities = OrderedJson::array();
  for (const auto& entity : workspace.entities) {
    OrderedJson entry = OrderedJson::object();
    entry["id"] = entity.id;
    entry["name"] = entity.name;
    entry["createdAt"] = entity.created_at;
    entry["updatedAt"] = entity.updated_at;
    entry["kind"] = kind_text(entity.kind);
    entities.push_back(std::move(entry));
  }
  reply["entities"] = std::move(entities);
  if (workspace.demo_session) {
    OrderedJson session = OrderedJson::object();
    session["demoEntityId"] = workspace.demo_session->demo_entity_id;
    session["returnEntityId"] = workspace.demo_session->return_entity_id;
    reply["demoSession"] = std::move(session);
  } else {
    reply["demoSession"] = nullptr;
  }
  return reply;
}

// Works on its own copy, so the caller's record is untouched unless it was moved in. The order of
// the checks matters: later steps rely on a known schema, unique ids and an active company that
// exists.
Result<ValidatedWorkspace> validate_workspace(DieselWorkspace workspace) {
  bool changed = false;
  if (workspace.schema_version != 1 && workspace.schema_version != 2) {
    return fail("Unsupported Diesel workspace schema version " + std::to_string(workspace.schema_version) + ".");
  }
  if (workspace.entities.empty()) return fail("workspace.json has no companies.");
  if (workspace.revision > kMaxWorkspaceRevision) return fail("workspace.json revision is outside the supported range.");
  std::set<std::string> seen;
  for (const auto& entity : workspace.entities) {
    if (auto id = validate_entity_id(entity.id); !id) return fail(id.error());
    // insert() reports false in `second` when the id is already in the set, so the second of two
    // equal ids ends the check.
    if (!seen.insert(entity.id).second) return fail("workspace.json contains duplicate company ids.");
  }
  if (find_entity(workspace, workspace.active_entity_id) == nullptr) {
    return fail("workspace.json active company is missing.");
  }
  // The upgrade runs before the demo rules because it resets every kind. A schema 1 record with
  // two companies marked sample_demo therefore passes with both as clients, while the same list
  // under schema 2 is refused.
  if (workspace.schema_version == 1) {
    for (auto& entity : workspace.entities) entity.kind = EntityKind::kClient;
    workspace.demo_session.reset();
    workspace.schema_version = kWorkspaceSchema;
    changed = true;
  }
  int demos = 0;
  for (const auto& entity : workspace.entities) demos += entity.kind == EntityKind::kSampleDemo ? 1 : 0;
  if (demos > 1) return fail("workspace.json contains more than one sample demo.");
  // This cannot be null: the id was found above, and the upgrade changes no ids.
  const WorkspaceEntity* active = find_entity(workspace, workspace.active_entity_id);
  if (active->kind == EntityKind::kSampleDemo) {
    if (!workspace.demo_session) return fail("workspace.json sample demo is missing its client return link.");
    const WorkspaceEntity* back = find_entity(workspace, workspace.demo_session->return_entity_id);
    // The session must name the open demo and lead back to a listed client. With demo D open and
    // client C, the pair D, C passes, while D, D fails because D is not a client. The null test
    // has to come before `back->kind` is read.
    if (workspace.demo_session->demo_entity_id != workspace.active_entity_id || back == nullptr ||
        back->kind != EntityKind::kClient) {
      return fail("workspace.json sample-demo return link is invalid; client data was not changed.");
    }
  } else if (workspace.demo_session) {
    workspace.demo_session.reset();
    changed = true;
  }
  return ValidatedWorkspace{std::move(workspace), changed};
}

Result<DieselWorkspace> verify_durable_workspace(const fs::path& path, std::string_view purpose) {
  const std::string prefix = "Cannot verify the workspace before " + std::string(purpose) + ": ";
  auto value = read_state_json(path);
  if (!value) return fail(prefix + value.error());
  auto workspace = workspace_from_json(*value);
  if (!workspace) return fail(prefix + workspace.error());
  auto validated = validate_workspace(std::move(workspace).value());
  // A broken rule is returned in validate_workspace's own words, without the prefix that read and
  // format failures get.
  if (!validated) return fail(validated.error());
  // `changed` is dropped here, so a caller cannot tell from the result whether the file still
  // holds the older form.
  return std::move(validated->workspace);
}

// The record is written as given: its rules are not checked and its revision is not advanced here,
// so both are up to the caller.
tolvar::Status save_workspace_file(const fs::path& path, const DieselWorkspace& workspace) {
  std::error_code ec;
  // The folder is created first so that a first save into a new data directory has somewhere to
  // write.
  fs::create_directories(path.parent_path(), ec);
  if (ec) return fail("Cannot create workspace folder: " + ec.message());
  if (auto written = tolvar::write_json_atomically(path, workspace_file_json(workspace)); !written) {
    return fail("Failed to save workspace safely: " + written.error());
  }
  return {};
}

}  // namespace fuelbook
