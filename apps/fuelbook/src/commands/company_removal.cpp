/*
 * Removes one company from the workspace, but only after proving that a saved Excel backup still
 * matches what is on disk. The backup is checked first, without the storage lock: its place, size,
 * digest and contents. Under the lock, the stored workspace is read again, the requested next
 * workspace is compared with it, and the live document and files are compared with the backup.
 * Then the company folder is renamed into staging, the new workspace is saved and the staged
 * folder is deleted. A failed save is answered by renaming the folder back, so the order of these
 * last steps must stay.
 */
#include "commands/company_removal.h"

#include "commands/export_commands.h"
#include "commands/workspace_commands.h"
#include "native/fd_io.h"
#include "native/no_follow_files.h"
#include "native/sha256.h"
#include "native/white_space.h"
#include "storage/backup_workbook.h"
#include "storage/company_paths.h"
#include "storage/json_equal.h"
#include "storage/removal_staging.h"
#include "storage/retained_files.h"
#include "storage/state_files.h"
#include "storage/storage_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;
using tolvar::Status;

namespace {

std::string errno_text(int err) { return std::strerror(err); }

// Changes only A to Z and leaves other bytes alone, whatever the locale. The lambda takes unsigned
// char so that bytes above 127 are not seen as negative numbers.
std::string lower_ascii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return text;
}

// Looks only at the request and reads nothing from disk, so a badly formed request ends before any
// file work.
Status check_backup_arguments(const RemovalRequest& request) {
  if (request.backup_path.empty()) return fail("A saved Excel backup path is required before removal.");
  const std::string name = fs::path(request.backup_path).filename().string();
  // Only the text after the last dot counts: "Acme.XLSX" passes, while "acme.xlsx.bak" and a bare
  // "xlsx" are refused.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || lower_ascii(name.substr(dot + 1)) != "xlsx") {
    return fail("The company backup must be a saved .xlsx workbook.");
  }
  // The upper limit also bounds the memory that read_saved_backup reserves from this number.
  if (request.expected_backup_bytes == 0 || request.expected_backup_bytes > kMaxBackupBytes) {
    return fail("The saved company backup has an invalid size.");
  }
  return {};
}

// Trimmed and put in lower case, because the later comparison with the computed fingerprint is
// exact. 64 hex digits are the 32 bytes of a SHA-256.
Result<std::string> expected_digest(const std::string& text) {
  std::string digest = lower_ascii(tolvar::trim_unicode_white_space(text));
  const bool hex = digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
                     return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                   });
  if (!hex) return fail("The saved company backup SHA-256 is invalid.");
  return digest;
}

// The saved backup's bytes, after its entry, place, size and digest are checked.
Result<std::string> read_saved_backup(const fs::path& data_dir, const RemovalRequest& request, const std::string& digest) {
  const fs::path path(request.backup_path);
  // A link is refused here, before the path is resolved, since resolving would follow it and hide
  // that it was one.
  auto facts = tolvar::path_facts(path);
  if (!facts) return fail("Cannot verify the saved company backup: " + facts.error());
  if (facts->kind == tolvar::EntryKind::kMissing) return fail("Cannot verify the saved company backup: " + errno_text(ENOENT));
  if (facts->kind == tolvar::EntryKind::kLink || facts->kind == tolvar::EntryKind::kFolder) {
    return fail("The saved company backup must be a regular workbook file.");
  }
  // Comparing sizes first refuses a wrong file without reading it.
  if (facts->size != request.expected_backup_bytes) {
    return fail("The saved company backup size does not match the completed export.");
  }
  // Both paths are made canonical before the comparison; otherwise ".." or a linked parent folder
  // could make a backup inside the data folder look as if it lay outside.
  auto canonical_backup = canonical_of(path, "Cannot verify the saved company backup path: ");
  if (!canonical_backup) return fail(canonical_backup.error());
  auto canonical_data = canonical_of(data_dir, "Cannot verify the Diesel data directory: ");
  if (!canonical_data) return fail(canonical_data.error());
  if (lies_within(*canonical_data, *canonical_backup)) {
    return fail("Save the company backup outside Tolvar's application-data folder.");
  }

  // The entry can change between the look at its facts and this open, so the open itself insists
  // on a regular file again.
  auto opened = tolvar::open_regular_for_reading(path);
  if (!opened) {
    if (opened.error().kind == tolvar::OpenRegularFailure::Kind::kSystem) {
      return fail("Cannot read the saved company backup: " + opened.error().text);
    }
    return fail("The saved company backup must be a regular workbook file.");
  }
  std::string bytes;
  bytes.reserve(request.expected_backup_bytes);
  if (const int err = tolvar::read_all(opened->file.fd(), bytes); err != 0) {
    return fail("Cannot read the saved company backup: " + errno_text(err));
  }
  if (auto checked = check_workbook_bytes(bytes); !checked) return fail(checked.error());
  // The size is checked a second time, now on the bytes really read, as the file may have grown or
  // shrunk since its facts were taken.
  if (bytes.size() != request.expected_backup_bytes) return fail("The saved company backup changed while it was verified.");
  // The digest is taken over the same bytes that are returned and then parsed, so the workbook
  // that is examined is the one that was hashed.
  if (tolvar::sha256_fingerprint(bytes) != digest) {
    return fail("The saved company backup SHA-256 does not match the completed export.");
  }
  return bytes;
}

// Both timestamps are compared too, so an entry that was merely touched counts as changed.
bool same_entry(const WorkspaceEntity& a, const WorkspaceEntity& b) {
  return a.id == b.id && a.name == b.name && a.kind == b.kind && a.created_at == b.created_at &&
         a.updated_at == b.updated_at;
}

// The pointer leads into the given vector, so it holds only while that vector lives and is not
// altered. Null means that no entry has the id.
const WorkspaceEntity* find_entry(const std::vector<WorkspaceEntity>& entries, const std::string& id) {
  const auto found = std::find_if(entries.begin(), entries.end(), [&](const WorkspaceEntity& e) { return e.id == id; });
  return found == entries.end() ? nullptr : &*found;
}

// Doubt counts as present: if the status cannot be read, for instance for lack of permission, the
// answer is true. Only a plain "no such file" gives false.
bool folder_present(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return fs::exists(status) || error != std::errc::no_such_file_or_directory;
}

}  // namespace

// Compares two workspaces without touching the disk. With clients A and B, removing A must leave
// exactly B, unchanged. With a sample demo and the single client A, removing A must leave the demo
// and one new client, so two entries. The revision is not looked at here; remove_company compares
// it beforehand.
Status check_removal_transition(const DieselWorkspace& durable, const std::string& removed_id,
                                const DieselWorkspace& next) {
  if (next.demo_session) return fail("A company-removal transition cannot contain sample-demo state.");
  if (find_entry(next.entities, removed_id)) return fail("The removed company is still present in the next workspace.");
  std::vector<WorkspaceEntity> retained;
  for (const WorkspaceEntity& e : durable.entities) {
    if (e.id != removed_id) retained.push_back(e);
  }
  // The retained entries are looked up by id, so their order in the next workspace may differ.
  for (const WorkspaceEntity& e : retained) {
    const WorkspaceEntity* kept = find_entry(next.entities, e.id);
    if (!kept || !same_entry(*kept, e)) return fail("The company-removal transition changed another company.");
  }
  std::vector<const WorkspaceEntity*> added;
  for (const WorkspaceEntity& e : next.entities) {
    if (!find_entry(durable.entities, e.id)) added.push_back(&e);
  }
  // Only clients count. A sample demo left alone does not stop the rule that a new client must be
  // created.
  const bool client_remains = std::any_of(retained.begin(), retained.end(),
                                          [](const WorkspaceEntity& e) { return e.kind == EntityKind::kClient; });
  if (client_remains) {
    // The size test adds to the test for new ids: a retained company listed twice has no new id,
    // but makes the list too long.
    if (!added.empty() || next.entities.size() != retained.size()) {
      return fail("The company-removal transition unexpectedly added a company.");
    }
  } else if (added.size() != 1 || added.front()->kind != EntityKind::kClient ||
             next.entities.size() != retained.size() + 1) {
    return fail("Removing the last company must create exactly one empty client workspace.");
  }
  // If the removed company was not the active one, the active id must stay as it is. If it was,
  // the next active entry must exist and be a client, which also allows the newly created one.
  if (durable.active_entity_id != removed_id) {
    if (next.active_entity_id != durable.active_entity_id) {
      return fail("Removing an inactive company cannot switch the active company.");
    }
  } else {
    const WorkspaceEntity* active = find_entry(next.entities, next.active_entity_id);
    if (!active || active->kind != EntityKind::kClient) return fail("The next active company is not a valid retained client.");
  }
  return {};
}

// Each check returns before the company folder is moved, so a refusal leaves the company and the
// stored workspace as they were. A failure to delete the staged folder is not an error, because by
// then the removal is already saved.
Result<tolvar::OrderedJson> remove_company(tolvar::shell::Context& ctx, const RemovalRequest& request) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  // The arguments, the digest and the workbook are handled before the lock is taken, so reading
  // and hashing a large file does not keep other users of the storage waiting.
  if (auto checked = check_backup_arguments(request); !checked) return fail(checked.error());
  auto digest = expected_digest(request.expected_backup_sha256);
  if (!digest) return fail(digest.error());
  auto bytes = read_saved_backup(*data_dir, request, *digest);
  if (!bytes) return fail(bytes.error());
  auto archived = verify_saved_backup_workbook(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
  if (!archived) return fail(archived.error());
  *bytes = std::string();  // the proof holds what it needs; the workbook's bytes go

  auto id = validate_entity_id(request.entity_id);
  if (!id) return fail(id.error());
  auto next = validate_workspace(request.next_workspace);
  if (!next) return fail(next.error());
  if (next->changed) return fail("The next workspace must use the current schema.");

  // The data folder is asked for again after the long backup check, and the lock and the later
  // paths all use this answer.
  data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  // Kept in a local until the function returns, so the comparisons, the rename and the save belong
  // to one locked stretch.
  auto lock = acquire_storage_lock(ctx, *data_dir);
  if (!lock) return fail(lock.error());
  const fs::path workspace_path = *data_dir / kWorkspaceFile;
  auto durable = verify_durable_workspace(workspace_path, "company removal");
  if (!durable) return fail(durable.error());
  // The next workspace must have been built on the stored revision. If it was made from revision
  // 12 and the disk now holds 13, saving it would undo the change in between.
  if (next->workspace.revision != durable->revision) return fail(std::string(kStaleWorkspace));
  // The active company may differ from the one being removed, but it must be a client and no demo
  // session may be open.
  const WorkspaceEntity* active = find_entry(durable->entities, durable->active_entity_id);
  if (!active || active->kind != EntityKind::kClient || durable->demo_session) {
    return fail("Return fully to client data before removing a company.");
  }
  const WorkspaceEntity* removed = find_entry(durable->entities, *id);
  if (!removed) return fail("That company is not in the durable workspace.");
  if (removed->kind == EntityKind::kSampleDemo) return fail("The sample demo cannot be removed as a client company.");
  if (auto transition = check_removal_transition(*durable, *id, next->workspace); !transition) {
    return fail(transition.error());
  }

  auto company = resolve_company_dir(*data_dir, *id);
  if (!company) return fail(company.error());
  // The document is read again under the lock and compared as a JSON value with the one in the
  // workbook. An edit made after the export would otherwise be deleted without being in the
  // backup.
  auto live_document = read_state_json(*company / "document.json");
  if (!live_document) return fail("Cannot verify the company document before removal: " + live_document.error());
  if (!same_json_value(*live_document, archived->document)) {
    return fail("The company changed after its Excel backup was created. Create a new backup before removing it.");
  }
  // The document alone is not enough: a file added, changed or removed beside it since the export
  // also stops the removal.
  auto live_files = inventory_company_files(*company);
  if (!live_files) return fail(live_files.error());
  if (*live_files != archived->files) {
    return fail("The company files changed after the Excel backup was created. Create a new complete backup before removing it.");
  }

  auto staging = ensure_removal_staging_dir(*data_dir, true);
  if (!staging) return fail(staging.error());
  // The first star unwraps the Result and the second the value it carries. The staged folder is
  // named after the company id, so each company has one place there.
  const fs::path destination = **staging / *id;
  auto destination_state = inspect_entry(destination);
  if (!destination_state) return fail("Cannot inspect the company-removal staging destination: " + destination_state.error());
  // An existing entry must not be reused: on POSIX a rename onto an empty folder silently replaces
  // it, and a folder with contents may be left from an earlier removal.
  if (*destination_state != EntryState::kMissing) {
    return fail("A protected staging folder already exists for this company. Restart Tolvar to reconcile it before removing the company again.");
  }
  if (folder_present(destination)) return fail("Could not reserve a safe company-removal staging folder.");

  // Tested before the rename, so there is nothing to put back. A revision one below the limit
  // still passes and becomes the limit itself.
  if (durable->revision > kMaxWorkspaceRevision - 1) {
    return fail("The Diesel workspace revision limit was reached. No data was changed.");
  }
  // The request carries the old revision, so the copy to be saved gets the next one: 12 becomes
  // 13, and any other request still built on 12 is then refused as stale.
  DieselWorkspace stored = next->workspace;
  stored.revision = durable->revision + 1;

  // The first step that touches the company itself. A rename moves the whole folder at once, with
  // no half-copied state, and can be undone by a second rename.
  if (std::rename(company->c_str(), destination.c_str()) != 0) {
    return fail("Cannot stage the company folder for safe removal: " + errno_text(errno));
  }
  // The folder moves before the workspace is saved. If the save fails, the move is undone; if that
  // fails too, the message carries both errors, since the company's data is then still in staging.
  if (auto saved = save_workspace_file(workspace_path, stored); !saved) {
    if (std::rename(destination.c_str(), company->c_str()) == 0) {
      return fail("The company folder was restored because the workspace could not be saved: " + saved.error());
    }
    return fail("The workspace was not changed, but the company folder could not be restored from staging. Save error: " +
                saved.error() + " Restore error: " + errno_text(errno));
  }
  // From here on the removal stands. With an error code given, a failed deletion is reported
  // through ec, so the reply says cleanupPending and the command still succeeds.
  std::error_code ec;
  fs::remove_all(destination, ec);

  tolvar::OrderedJson reply = tolvar::OrderedJson::object();
  reply["cleanupPending"] = static_cast<bool>(ec);
  // The saved copy is sent back and not the requested one, so the caller receives the raised
  // revision that its next request has to carry.
  reply["workspace"] = workspace_reply_json(stored);
  return reply;
}

}  // namespace fuelbook
