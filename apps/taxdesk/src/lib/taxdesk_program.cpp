// taxdesk's entry: the window and its page, and the command table. The shell builds
// this description on its start-up thread (8 MiB stack) and runs the window, or the
// test host, with it.
#include "lib/taxdesk_program.h"

#include "commands/export_command.h"
#include "commands/workbook_commands.h"
#include "shell/page_script_hashes.h"
#include "taxdesk_files.h"

#include <cstdio>
#include <cstdlib>

namespace taxdesk {

const std::vector<std::string>& page_commands() {
  static const std::vector<std::string> commands = {"get_tax_workbooks",  "create_tax_workbook", "load_tax_workbook",
                                                    "save_tax_workbook",  "delete_tax_workbook", "export_tax_workbook"};
  return commands;
}

tolvar::shell::Program describe_taxdesk() {
  using namespace tolvar::shell;
  const tolvar::embed::FileTable& files = tolvar::embedded::taxdesk_files();
  auto hashes = script_hash_sources(files);
  if (!hashes) {
    // The table is built with the program: a page without its manifest is a broken build.
    std::fprintf(stderr, "taxdesk: %s\n", hashes.error().c_str());
    std::exit(101);
  }
  Program program("taxdesk");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = "Tolvar Taxdesk",
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false,
               // Current Tax draws each difference's fields as its table is scrolled;
               // with young collections first, the removed rows stayed in the page.
               .whole_heap_collections = true})
      .csp(std::string(kContentSecurityPolicy), std::move(hashes).value())
      .files(files)
      .serve_page_for_unknown_paths()
      // The save dialog serves the export command; the page shows its failures with
      // alert() and prints the visible page. It calls no dialog or opener itself.
      .uses({Service::SaveDialog, Service::NativeAlerts, Service::Printing})
      .keep_services_native()
      .command("get_tax_workbooks", get_tax_workbooks)
      .command("create_tax_workbook", create_tax_workbook, "request")
      .command("load_tax_workbook", load_tax_workbook, "id")
      .command("save_tax_workbook", save_tax_workbook, "request")
      .command("delete_tax_workbook", delete_tax_workbook, "id")
      .async_command("export_tax_workbook", export_tax_workbook, "bytesBase64", "suggestedName");
  program.permission_set(std::string(kPermissionSetName), page_commands());
  return program;
}

}  // namespace taxdesk

TOLVAR_PROGRAM(taxdesk::describe_taxdesk)
