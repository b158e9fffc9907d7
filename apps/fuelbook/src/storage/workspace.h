#pragma once
// The Diesel workspace: fuelbook's list of companies, the open one, the sample-demo
// session and the revision two running copies compare before a save. Stored as
// `workspace.json` in the data directory (no backup copy), read and checked here,
// written with its keys sorted; command replies keep the record's own order.

#include "native/json_writer.h"
#include "native/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuelbook {

inline constexpr std::string_view kWorkspaceFile = "workspace.json";
inline constexpr std::uint32_t kWorkspaceSchema = 2;
// The largest revision a page's number holds exactly (2^53 - 1).
inline constexpr std::uint64_t kMaxWorkspaceRevision = 9007199254740991ull;

enum class EntityKind { kClient, kSampleDemo };

struct WorkspaceEntity {
  std::string id;
  std::string name;
  EntityKind kind = EntityKind::kClient;
  std::string created_at;
  std::string updated_at;
};

struct DemoSession {
  std::string demo_entity_id;
  std::string return_entity_id;
};

struct DieselWorkspace {
  std::uint32_t schema_version = kWorkspaceSchema;
  std::uint64_t revision = 0;
  std::string active_entity_id;
  std::vector<WorkspaceEntity> entities;
  std::optional<DemoSession> demo_session;
};

// The record from a parsed value: absent `revision` is 0, absent `demoSession` and
// `kind` read as null and client; unknown keys are ignored; a listed key of the
// wrong type, or a `kind` other than the two, is a format error.
tolvar::Result<DieselWorkspace> workspace_from_json(const tolvar::Json& value);
tolvar::Result<DieselWorkspace> workspace_from_json(const tolvar::OrderedJson& value);

// The file's form (every key, `demoSession` null when there is none).
tolvar::Json workspace_file_json(const DieselWorkspace& workspace);
// The reply's form: schemaVersion, revision, activeEntityId, entities (id, name,
// createdAt, updatedAt, kind), demoSession.
tolvar::OrderedJson workspace_reply_json(const DieselWorkspace& workspace);

struct ValidatedWorkspace {
  DieselWorkspace workspace;
  bool changed = false;  // schema 1 upgraded, or a leftover demo session dropped
};

// The workspace's rules, first failure first; schema 1 becomes 2 (every company a
// client, no session), and a session while a client is open is dropped.
tolvar::Result<ValidatedWorkspace> validate_workspace(DieselWorkspace workspace);

// The stored workspace read and validated; a read or format failure is worded
// "Cannot verify the workspace before <purpose>: …".
tolvar::Result<DieselWorkspace> verify_durable_workspace(const std::filesystem::path& path, std::string_view purpose);

// Writes the workspace over `path` through the atomic write.
tolvar::Status save_workspace_file(const std::filesystem::path& path, const DieselWorkspace& workspace);

}  // namespace fuelbook
