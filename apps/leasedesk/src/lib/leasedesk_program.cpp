// leasedesk's entry on the shell. The shell builds this description on its start-up
// thread (8 MiB stack), creates the window "main" (or serves the test host), runs
// the start-up hook before the first command is answered, and runs the event loop.
#include "lib/leasedesk_program.h"

#include "commands/arguments.h"
#include "commands/company_commands.h"
#include "commands/config_commands.h"
#include "commands/file_commands.h"
#include "commands/lease_commands.h"
#include "commands/modify_lease.h"
#include "commands/compile_lease.h"
#include "commands/save_lease.h"
#include "exports/archive_deletion.h"
#include "exports/audit_trail_export.h"
#include "exports/case_export.h"
#include "import/import_leases.h"
#include "import/import_template.h"
#include "lib/start_up.h"
#include "lib/store_recovery.h"
#include "portfolio/consolidated_disclosure_command.h"
#include "leasedesk_files.h"
#include "shell/context.h"

namespace leasedesk {

const std::vector<std::string>& catalogue_commands() {
  static const std::vector<std::string> names = {
      "compile_lease",          "save_lease",
      "get_leases",             "delete_lease",
      "delete_lease_with_archive", "modify_lease",
      "generate_consolidated_disclosure", "get_lease_register_path",
      "write_text_file",        "write_binary_file",
      "generate_lease_import_template", "save_lease_import_template",
      "import_leases",          "export_leases_to_excel",
      "export_lease_case_csv",  "export_audit_trail_csv",
      "get_app_config",         "save_app_config",
      "get_companies",          "create_company",
      "set_active_company",     "delete_company",
      "delete_entity_with_archive",
      // The start-up recovery of the store files.
      "get_store_recovery",     "restore_store_backup",
      // The register page's list and the one lease it opens, so a large register is
      // drawn without sending every lease's schedules and journals.
      "get_lease_register",     "get_lease"};
  return names;
}

const std::vector<std::string>& page_commands() {
  static const std::vector<std::string> names = {
      "compile_lease",          "save_lease",           "get_leases",
      "delete_lease_with_archive", "modify_lease",      "generate_consolidated_disclosure",
      "export_lease_case_csv",  "export_audit_trail_csv", "get_app_config",
      "save_app_config",        "get_companies",        "create_company",
      "set_active_company",     "delete_entity_with_archive",
      "generate_lease_import_template", "save_lease_import_template", "import_leases",
      "get_store_recovery",     "restore_store_backup", "get_lease_register", "get_lease"};
  return names;
}

tolvar::shell::Program describe_leasedesk() {
  using tolvar::shell::Program;
  Program program("leasedesk");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = std::string(kWindowTitle),
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               .centered = true,
               .cpu_painting = true,
               .overflow_scroll_layers = false,
               .composited = false})
      .csp(std::string(kContentSecurityPolicy))
      .files(tolvar::embedded::leasedesk_files())
      // The archive and export commands ask where to save; the page gets the dialog
      // and opener services its permission set grants.
      .uses({tolvar::shell::Service::SaveDialog, tolvar::shell::Service::OpenDialog,
             tolvar::shell::Service::MessageDialog, tolvar::shell::Service::Opener})
      .on_start_up(start_up)
      .command("compile_lease", compile_lease, "input")
      .command("save_lease", save_lease, "request")
      .command("get_leases", get_leases)
      .command("delete_lease", delete_lease, "request")
      .async_command("delete_lease_with_archive", delete_lease_with_archive, "leaseId", "activeCompanyId")
      .command("modify_lease", modify_lease, "request")
      .command("generate_consolidated_disclosure", generate_consolidated_disclosure, "request")
      .command("get_lease_register_path", get_lease_register_path)
      .command("write_text_file", write_text_file, "path", "contents")
      .command("write_binary_file", write_binary_file, "path", "bytes")
      .command("generate_lease_import_template", generate_lease_import_template)
      .async_command("save_lease_import_template", save_lease_import_template)
      .command("import_leases", import_leases, "request")
      .command("export_leases_to_excel", export_leases_to_excel)
      .async_command("export_lease_case_csv", export_lease_case_csv, "activeCompanyId", "leaseId")
      .async_command("export_audit_trail_csv", export_audit_trail_csv, "contents", "suggestedName")
      .command("get_app_config", get_app_config)
      .command("save_app_config", save_app_config, "config")
      .command("get_companies", get_companies)
      .command("create_company", create_company, "name", "framework", "financialYearEndMonth")
      .command("set_active_company", set_active_company, "id")
      .command("delete_company", delete_company, "id")
      .async_command("delete_entity_with_archive", delete_entity_with_archive, "entityId")
      // What start-up found wrong with the store files, and the restore the user agrees to.
      .command("get_store_recovery", get_store_recovery)
      .command("restore_store_backup", restore_store_backup, "file")
      // The register page's list, and one lease as get_leases lists it.
      .command("get_lease_register", get_lease_register)
      .command("get_lease", get_lease, "leaseId")
      // Commands that only read: a long register read holds neither the window nor
      // the page's other reads, and still waits for every change sent before it.
      .reads_only({"compile_lease", "get_leases", "generate_consolidated_disclosure", "get_lease_register_path",
                   "generate_lease_import_template", "get_app_config", "get_companies", "get_store_recovery",
                   "get_lease_register", "get_lease"})
      .permission_set(std::string(kPermissionSetName), page_commands());
  return program;
}

}  // namespace leasedesk

TOLVAR_PROGRAM(leasedesk::describe_leasedesk)
