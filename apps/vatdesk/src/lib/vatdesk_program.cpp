// vatdesk's entry: the window and its page, and the command table. The shell builds
// this description on its start-up thread (8 MiB stack) and runs the window, or the
// test host, with it.
#include "lib/vatdesk_program.h"

#include "commands/export_command.h"
#include "commands/storage_lock.h"
#include "commands/workbook_commands.h"
#include "shell/context.h"
#include "shell/page_script_hashes.h"
#include "vatdesk_files.h"

#include <cstdio>
#include <cstdlib>

namespace vatdesk {

const std::vector<std::string>& page_commands() {
  static const std::vector<std::string> commands = {"load_vat_workbook", "save_vat_workbook", "export_vat_workbook"};
  return commands;
}

tolvar::shell::Program describe_vatdesk() {
  using namespace tolvar::shell;
  const tolvar::embed::FileTable& files = tolvar::embedded::vatdesk_files();
  auto hashes = tolvar::shell::script_hash_sources(files);
  if (!hashes) {
    // The table is built with the program: a page without its manifest is a broken build.
    std::fprintf(stderr, "vatdesk: %s\n", hashes.error().c_str());
    std::exit(101);
  }
  Program program("vatdesk");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = "Tolvar Vatdesk",
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false})
      .csp(std::string(kContentSecurityPolicy), std::move(hashes).value())
      .files(files)
      .serve_page_for_unknown_paths()
      // The save dialog serves the export command, the open dialog the page's PDF file
      // inputs; the page itself calls no service.
      .uses({Service::SaveDialog, Service::FileInputs})
      .keep_services_native()
      .on_start_up([](Context& ctx) -> tolvar::Status {
        ctx.manage_new<StorageLock>();
        return {};
      })
      .command("load_vat_workbook", load_vat_workbook)
      .command("save_vat_workbook", save_vat_workbook, "workbook")
      .async_command("export_vat_workbook", export_vat_workbook, "bytes", "suggestedName");
  program.permission_set(std::string(kPermissionSetName), page_commands());
  return program;
}

}  // namespace vatdesk

TOLVAR_PROGRAM(vatdesk::describe_vatdesk)
