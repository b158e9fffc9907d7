#include "lib/start_up.h"

#include "companies/companies.h"
#include "companies/company_state.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/read_only.h"
#include "records/lease_record.h"
#include "store/backups.h"
#include "store/store_files.h"
#include "store/workspace_store.h"

#include <system_error>

namespace leasedesk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCorruptSuffix = ".corrupt";

// Keeps the bytes of a file that does not read beside it as "<name>.corrupt" (a
// folder in the file's place has no bytes to keep).
tolvar::Status keep_damaged_copy(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {};
  fs::path copy = file;
  copy += kCorruptSuffix;
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return tolvar::fail("Cannot keep a copy of the damaged file " + file.filename().string() + ": " + ec.message());
  return {};
}

std::string kept_copy_sentence(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return " It is not a file, so nothing of it could be kept.";
  return " Its bytes are kept as " + file.filename().string() + std::string(kCorruptSuffix) + ".";
}

std::string offer_sentence(const std::optional<fs::path>& backup, std::string_view what) {
  if (!backup) return " No good backup of the " + std::string(what) + " was found.";
  return " The newest good backup is " + backup->filename().string() + ".";
}

std::optional<std::string> name_of(const std::optional<fs::path>& path) {
  if (!path) return std::nullopt;
  return path->filename().string();
}

// A store file that does not read: its bytes kept as its damaged copy (left as they
// are in a read-only folder), and what the window says of it (`lead` and the reason,
// the copy, the newest good backup).
tolvar::Result<StoreProblem> damaged_file_problem(StoreFile which, const fs::path& file, const tolvar::RollingBackups& backups,
                                                  const std::string& lead, std::string_view what, bool read_only) {
  if (!read_only) {
    if (auto kept = keep_damaged_copy(file); !kept) return tolvar::fail(kept.error());
  }
  const auto good = tolvar::newest_good_backup(backups);
  const std::string kept = read_only ? " It is left as it is." : kept_copy_sentence(file);
  return StoreProblem{which, lead + "." + kept + offer_sentence(good, what), name_of(good)};
}

// In a read-only folder no backup is made: only whether the file reads.
tolvar::BackupOutcome inspect_only(const fs::path& file, std::optional<std::string> (*problem_of)(const fs::path&)) {
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() == fs::file_type::not_found) return {};
  return tolvar::BackupOutcome{std::nullopt, problem_of(file)};
}

// Whether the register file reads and holds at least one lease.
bool register_holds_leases(const fs::path& data_dir) {
  auto text = read_file_if_present(register_path(data_dir));
  if (!text || !text->has_value() || !is_valid_utf8(**text)) return false;
  auto portfolio = read_lease_portfolio_text(**text);
  return portfolio && !portfolio->leases.empty();
}

struct LoadedWorkspace {
  WorkspaceState workspace;
  bool damaged = false;  // the file does not read: never written at this start
  bool changed = false;  // to be written
};

tolvar::Result<LoadedWorkspace> load_workspace(const fs::path& data_dir, std::chrono::system_clock::time_point now,
                                               std::vector<StoreProblem>& problems, bool read_only) {
  auto backup = read_only ? tolvar::Result<tolvar::BackupOutcome>(inspect_only(workspace_path(data_dir), workspace_file_problem))
                          : back_up_workspace(data_dir, now);
  if (!backup) return tolvar::fail(backup.error());
  if (backup->source_problem) {
    auto problem = damaged_file_problem(StoreFile::kWorkspace, workspace_path(data_dir), workspace_backups(data_dir),
                                        "The workspace (companies and audit log) could not be read: " +
                                            *backup->source_problem,
                                        "workspace", read_only);
    if (!problem) return tolvar::fail(problem.error());
    problems.push_back(std::move(problem).value());
    return LoadedWorkspace{WorkspaceState{}, true, false};
  }

  auto stored = read_stored_workspace(data_dir);
  if (!stored) return tolvar::fail(stored.error());
  if (stored->has_value()) {
    // A migrated workspace is written at once; the legacy file stays as it is and is
    // never read again once the workspace file exists.
    const bool migrated = (*stored)->source == WorkspaceSource::kLegacyFile;
    return LoadedWorkspace{std::move((*stored)->workspace), false, migrated};
  }

  // No workspace file. Beside a register that holds leases it was lost, not never made.
  if (register_holds_leases(data_dir)) {
    if (const auto good = tolvar::newest_good_backup(workspace_backups(data_dir))) {
      auto text = read_file_if_present(*good);
      if (text && text->has_value()) {
        if (auto restored = read_workspace_state_text(**text)) {
          problems.push_back({StoreFile::kWorkspace,
                              "The workspace file (companies and audit log) was missing. Its companies were restored "
                              "from the backup " + good->filename().string() + ".",
                              std::nullopt});
          return LoadedWorkspace{std::move(restored).value(), false, true};
        }
      }
    }
    problems.push_back({StoreFile::kWorkspace,
                        "The workspace file (companies and audit log) was missing and no good backup of it was found. "
                        "A new company \"Default Entity\" was made; the leases in the register that belong to other "
                        "companies are not shown.",
                        std::nullopt});
  }
  return LoadedWorkspace{default_workspace(tolvar::FixedClock(now)), false, true};
}

}  // namespace

tolvar::Result<WorkspaceState> prepare_store(const fs::path& data_dir, std::chrono::system_clock::time_point now,
                                             std::vector<StoreProblem>* problems_out, bool read_only) {
  std::vector<StoreProblem> problems;
  if (!read_only) {
    // Temporary files of writes that a crash or power cut ended.
    tolvar::sweep_stale_temps(data_dir, ".json");
    tolvar::sweep_stale_temps(backups_path(data_dir), ".json");
  }
  auto loaded = load_workspace(data_dir, now, problems, read_only);
  if (!loaded) return tolvar::fail(loaded.error());

  auto backup = read_only ? tolvar::Result<tolvar::BackupOutcome>(inspect_only(register_path(data_dir), register_file_problem))
                          : back_up_register(data_dir, now);
  if (!backup) return tolvar::fail(backup.error());
  if (backup->source_problem) {
    auto problem = damaged_file_problem(StoreFile::kRegister, register_path(data_dir), register_backups(data_dir),
                                        "The lease register could not be read: " + *backup->source_problem, "register",
                                        read_only);
    if (!problem) return tolvar::fail(problem.error());
    problems.push_back(std::move(problem).value());
  } else if (!backup->name) {
    std::error_code ec;
    if (fs::symlink_status(register_path(data_dir), ec).type() == fs::file_type::not_found) {
      if (const auto good = tolvar::newest_good_backup(register_backups(data_dir))) {
        problems.push_back({StoreFile::kRegister,
                            "The lease register file is missing, but backups of it exist. The newest good backup is " +
                                good->filename().string() + ".",
                            name_of(good)});
      }
    }
  }

  WorkspaceState workspace = std::move(loaded->workspace);
  bool changed = loaded->changed;
  if (backup->name && !loaded->damaged) {
    append_audit_event(workspace, tolvar::FixedClock(now), AuditActionType::kSystemBackup, "system",
                       "Automatic register backup created: " + *backup->name);
    changed = true;
  }
  if (changed && !loaded->damaged && !read_only) {
    if (auto written = save_workspace(data_dir, workspace); !written) return tolvar::fail(written.error());
  }
  if (problems_out != nullptr) *problems_out = std::move(problems);
  return workspace;
}

tolvar::Status start_up(tolvar::shell::Context& context) {
  auto data_dir = context.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());
  std::vector<StoreProblem> problems;
  const bool read_only = tolvar::folder_is_read_only(*data_dir);
  auto workspace = prepare_store(*data_dir, context.clock().now(), &problems, read_only);
  if (!workspace) return tolvar::fail(workspace.error());
  context.manage_new<CompanyState>(std::move(workspace).value());
  context.manage_new<StoreRecovery>(std::move(problems), read_only);
  return {};
}

}  // namespace leasedesk
