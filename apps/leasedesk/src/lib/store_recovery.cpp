#include "lib/store_recovery.h"

#include "companies/company_state.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "records/workspace.h"
#include "store/backups.h"
#include "store/register_store.h"
#include "store/store_files.h"

#include <algorithm>

namespace leasedesk {

std::vector<StoreProblem> StoreRecovery::problems() const {
  std::lock_guard<std::mutex> g(mutex_);
  return problems_;
}

std::optional<StoreProblem> StoreRecovery::find(StoreFile file) const {
  std::lock_guard<std::mutex> g(mutex_);
  for (const StoreProblem& problem : problems_) {
    if (problem.file == file) return problem;
  }
  return std::nullopt;
}

void StoreRecovery::resolve(StoreFile file) {
  std::lock_guard<std::mutex> g(mutex_);
  std::erase_if(problems_, [file](const StoreProblem& problem) { return problem.file == file; });
}

std::string_view store_file_key(StoreFile file) { return file == StoreFile::kRegister ? "register" : "workspace"; }

tolvar::OrderedJson store_recovery_json(const std::vector<StoreProblem>& problems, bool read_only) {
  tolvar::OrderedJson list = tolvar::OrderedJson::array();
  for (const StoreProblem& problem : problems) {
    tolvar::OrderedJson item = tolvar::OrderedJson::object();
    item["file"] = std::string(store_file_key(problem.file));
    item["message"] = problem.message;
    item["backupName"] = problem.backup ? tolvar::OrderedJson(*problem.backup) : tolvar::OrderedJson(nullptr);
    list.push_back(std::move(item));
  }
  tolvar::OrderedJson reply = tolvar::OrderedJson::object();
  reply["problems"] = std::move(list);
  reply["readOnly"] = read_only ? tolvar::OrderedJson(std::string(kReadOnlyNotice)) : tolvar::OrderedJson(nullptr);
  return reply;
}

tolvar::Result<tolvar::OrderedJson> get_store_recovery(tolvar::shell::Context& ctx) {
  const StoreRecovery& recovery = ctx.state<StoreRecovery>();
  return store_recovery_json(recovery.problems(), recovery.read_only());
}

tolvar::Result<tolvar::OrderedJson> restore_store_backup(tolvar::shell::Context& ctx, std::string file) {
  StoreRecovery& recovery = ctx.state<StoreRecovery>();
  if (file != "register" && file != "workspace") return tolvar::fail("Unknown store file '" + file + "'.");
  const StoreFile which = file == "register" ? StoreFile::kRegister : StoreFile::kWorkspace;
  const auto problem = recovery.find(which);
  if (!problem || !problem->backup) return tolvar::fail("There is no backup of the " + file + " to restore.");
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return tolvar::fail(data_dir.error());

  const std::filesystem::path backup = backups_path(*data_dir) / *problem->backup;
  const auto problem_of = which == StoreFile::kRegister ? register_file_problem : workspace_file_problem;
  if (auto damaged = problem_of(backup)) return tolvar::fail("The backup " + *problem->backup + " cannot be used: " + *damaged);
  auto bytes = tolvar::read_file_if_present(backup);
  if (!bytes || !bytes->has_value()) {
    return tolvar::fail("The backup " + *problem->backup + " cannot be read: " +
                        (bytes ? std::string("No such file or directory") : bytes.error()));
  }

  if (which == StoreFile::kRegister) {
    auto change = hold_register_for_change();
    if (auto written = tolvar::write_bytes_atomically(register_path(*data_dir), **bytes); !written) {
      return tolvar::fail("Cannot restore the lease register: " + written.error());
    }
  } else {
    auto restored = read_workspace_state_text(**bytes);
    if (!restored) return tolvar::fail("The backup " + *problem->backup + " cannot be used: " + restored.error());
    auto held = ctx.state<CompanyState>().lock();
    if (!held) return tolvar::fail(held.error());
    if (auto written = tolvar::write_bytes_atomically(workspace_path(*data_dir), **bytes); !written) {
      return tolvar::fail("Cannot restore the workspace: " + written.error());
    }
    **held = std::move(restored).value();
  }
  recovery.resolve(which);
  return store_recovery_json(recovery.problems(), recovery.read_only());
}

}  // namespace leasedesk
