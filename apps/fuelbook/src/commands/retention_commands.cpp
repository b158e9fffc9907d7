/*
 * Gives the page a company's retained files, as a list or one at a time, and passes a company
 * removal on to remove_company. Listing and reading both start in lock_retention_company, which
 * turns an entity id into a folder and hands back the storage lock with it, so the folder is read
 * while the lock is held. A failed step is returned as text, and the exceptions caught here become
 * failures too.
 */
#include "commands/retention_commands.h"

#include "commands/company_removal.h"
#include "commands/workspace_commands.h"
#include "storage/company_paths.h"
#include "storage/retained_files.h"
#include "storage/storage_lock.h"

#include <new>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;

namespace {

// A client company's folder, with the storage lock held for as long as it is kept.
struct LockedCompany {
  StorageLockGuard lock;
  fs::path dir;
};

// Takes the lock before looking the company up in the workspace file, so the answer cannot go
// stale through another holder of that lock. The folder is resolved from the id the check returns,
// not from the caller's text.
Result<LockedCompany> lock_retention_company(tolvar::shell::Context& ctx, const std::string& entity_id) {
  auto data_dir = data_directory(ctx);
  if (!data_dir) return fail(data_dir.error());
  auto lock = acquire_storage_lock(ctx, *data_dir);
  if (!lock) return fail(lock.error());
  auto id = verify_company_for_retention(*data_dir / kWorkspaceFile, entity_id);
  if (!id) return fail(id.error());
  auto company = resolve_company_dir(*data_dir, *id);
  if (!company) return fail(company.error());
  return LockedCompany{std::move(lock).value(), std::move(company).value()};
}

}  // namespace

Result<tolvar::OrderedJson> list_diesel_retention_files(tolvar::shell::Context& ctx, const std::string& entity_id) {
  try {
    auto company = lock_retention_company(ctx, entity_id);
    if (!company) return fail(company.error());
    auto files = inventory_company_files(company->dir);
    if (!files) return fail(files.error());
    return retained_files_json(*files);
  } catch (const std::exception&) {
    // Unwinding has already destroyed the guard in company when this runs, so a failed listing
    // does not keep the storage lock.
    return fail("The company-file inventory task stopped unexpectedly.");
  }
}

Result<tolvar::shell::ReplyBytes> read_diesel_retention_file(tolvar::shell::Context& ctx, const std::string& entity_id,
                                                           const std::string& relative_path) {
  try {
    auto company = lock_retention_company(ctx, entity_id);
    if (!company) return fail(company.error());
    auto bytes = read_retained_file(company->dir, relative_path);
    if (!bytes) return fail(bytes.error());
    return tolvar::shell::ReplyBytes{std::move(*bytes)};
  } catch (const std::exception&) {
    return fail("The company-file reader stopped unexpectedly.");
  }
}

Result<tolvar::OrderedJson> delete_diesel_entity(tolvar::shell::Context& ctx, const std::string& entity_id,
                                                 const std::string& backup_path, std::uint64_t expected_backup_bytes,
                                                 const std::string& expected_backup_sha256,
                                                 const DieselWorkspace& next_workspace) {
  try {
    // Filled by position: the id and the backup path are both strings, so swapping them would
    // still compile.
    return remove_company(ctx, {entity_id, backup_path, expected_backup_bytes, expected_backup_sha256, next_workspace});
  } catch (const std::bad_alloc&) {
    return fail("The company removal stopped unexpectedly.");
  }
}

}  // namespace fuelbook
