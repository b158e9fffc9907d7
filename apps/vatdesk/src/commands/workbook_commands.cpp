#include "commands/workbook_commands.h"

#include "commands/storage_lock.h"
#include "commands/workbook_file.h"
#include "shell/app_data_file.h"

namespace vatdesk {

tolvar::Result<std::filesystem::path> workbook_path(tolvar::shell::Context& ctx) {
  return tolvar::app_data_file(ctx, kWorkbookFileName);
}

tolvar::Result<tolvar::OrderedJson> load_vat_workbook(tolvar::shell::Context& ctx) {
  auto active = workbook_path(ctx);
  if (!active) return tolvar::fail(std::move(active).error());
  auto lock = ctx.state<StorageLock>().lock();
  if (!lock) return tolvar::fail(std::move(lock).error());

  auto loaded = tolvar::load_state(workbook_state_file(*active));
  if (!loaded) return tolvar::fail(std::move(loaded).error());
  tolvar::OrderedJson reply = tolvar::OrderedJson::object();
  // The stored value is a sorted document; its members keep that order in the reply.
  reply["workbook"] = loaded->document ? tolvar::OrderedJson(*loaded->document) : tolvar::OrderedJson(nullptr);
  reply["recoveryNotice"] = loaded->notice ? tolvar::OrderedJson(*loaded->notice) : tolvar::OrderedJson(nullptr);
  reply["recoveredFromBackup"] = loaded->recovered_from_backup;
  return reply;
}

tolvar::Status save_vat_workbook(tolvar::shell::Context& ctx, const tolvar::OrderedJson& workbook) {
  auto active = workbook_path(ctx);
  if (!active) return tolvar::fail(std::move(active).error());
  auto lock = ctx.state<StorageLock>().lock();
  if (!lock) return tolvar::fail(std::move(lock).error());
  // A sorted value: the file lists every object's members in ascending order of name.
  return tolvar::save_state(workbook_state_file(*active), tolvar::Json(workbook));
}

}  // namespace vatdesk
