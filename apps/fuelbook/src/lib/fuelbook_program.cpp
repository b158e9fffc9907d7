// fuelbook's entry: the window and its page, and the command table. The shell builds
// this description on its start-up thread (8 MiB stack) and runs the window, or the
// test host, with it.
#include "lib/fuelbook_program.h"

#include "native/heap_steps.h"

#include "commands/document_commands.h"
#include "commands/export_commands.h"
#include "commands/pdf_commands.h"
#include "commands/print_commands.h"
#include "commands/retention_commands.h"
#include "commands/workspace_commands.h"
#include "fuelbook_files.h"
#include "shell/context.h"
#include "shell/page_script_hashes.h"
#include "storage/storage_lock.h"

#include <cstdio>
#include <cstdlib>

namespace fuelbook {

const std::vector<std::string>& page_commands() {
  static const std::vector<std::string> commands = {
      "load_diesel_workspace", "save_diesel_workspace", "load_diesel_document", "save_diesel_document",
      "get_diesel_data_dir",   "export_diesel_evidence_workbook", "export_diesel_json_backup",
      "read_returned_weekly_sheet_pdf", "store_returned_weekly_sheet_pdf", "open_sheet_print_html",
      "save_sheet_print_html", "list_diesel_retention_files", "read_diesel_retention_file",
      "delete_diesel_entity",
  };
  return commands;
}

namespace {

// A company document's save builds and drops values of tens of megabytes on a worker
// thread. Set while the program's statics are made, before main starts any thread.
[[maybe_unused]] const bool kHeapGrowsInLargeSteps = (tolvar::grow_heap_in_large_steps(), true);

}  // namespace

tolvar::shell::Program describe_fuelbook() {
  using namespace tolvar::shell;
  const tolvar::embed::FileTable& files = tolvar::embedded::fuelbook_files();
  auto hashes = tolvar::shell::script_hash_sources(files);
  if (!hashes) {
    // The table is built with the program: a page without its manifest is a broken build.
    std::fprintf(stderr, "fuelbook: %s\n", hashes.error().c_str());
    std::exit(101);
  }
  Program program("fuelbook");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = "Tolvar Fuelbook",
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false})
      .csp(std::string(kContentSecurityPolicy), std::move(hashes).value())
      .files(files)
      .uses({Service::SaveDialog, Service::OpenDialog, Service::MessageDialog, Service::NativeAlerts,
             Service::Opener, Service::Downloads})
      .on_start_up([](Context& ctx) -> tolvar::Status {
        ctx.manage_new<StorageLock>();
        return {};
      })
      .command("load_diesel_workspace", load_diesel_workspace)
      .command("save_diesel_workspace", save_diesel_workspace, "expectedRevision", "workspace")
      .command("load_diesel_document", load_diesel_document, "entityId")
      // Asynchronous so that a large document's write never holds the window; the
      // page sends its saves one at a time, in order, on one queue.
      .async_command("save_diesel_document", save_diesel_document, "entityId", "expectedWorkspaceRevision",
                     "allowUnregisteredEntity", "document")
      .command("get_diesel_data_dir", get_diesel_data_dir)
      .async_command("export_diesel_evidence_workbook", export_diesel_evidence_workbook, "bytesBase64",
                     "suggestedName")
      .async_command("export_diesel_json_backup", export_diesel_json_backup, "bytesBase64", "suggestedName")
      .async_command("read_returned_weekly_sheet_pdf", read_returned_weekly_sheet_pdf, "sourcePath")
      .async_command("store_returned_weekly_sheet_pdf", store_returned_weekly_sheet_pdf, "entityId", "sourcePath",
                     "expectedSha256")
      .command("open_sheet_print_html", open_sheet_print_html, "html", "suggestedName")
      .async_command("save_sheet_print_html", save_sheet_print_html, "html", "suggestedName")
      // Retained files are hashed and read on a worker; the removal reads and proves a
      // saved backup of up to 100 MiB there too, so the window never waits on it.
      .async_command("list_diesel_retention_files", list_diesel_retention_files, "entityId")
      .async_command("read_diesel_retention_file", read_diesel_retention_file, "entityId", "relativePath")
      .async_command("delete_diesel_entity", delete_diesel_entity, "entityId", "backupPath", "expectedBackupBytes",
                     "expectedBackupSha256", "nextWorkspace")
      // A 100 MiB workbook is 139,810,136 characters of Base64, beyond the bridge's 64 MiB.
      .max_argument_bytes("export_diesel_evidence_workbook", kExportArgumentLimit)
      .max_argument_bytes("export_diesel_json_backup", kExportArgumentLimit);
  program.permission_set(std::string(kPermissionSetName), page_commands());
  return program;
}

}  // namespace fuelbook

TOLVAR_PROGRAM(fuelbook::describe_fuelbook)
