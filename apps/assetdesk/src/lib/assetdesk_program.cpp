// assetdesk's entry on the shell. The shell builds this description on its start-up
// thread (8 MiB stack), creates the window "main" (or serves the test host) and runs
// the event loop. The commands keep no state between calls: there is no start-up hook.
#include "lib/assetdesk_program.h"

#include "assetdesk_files.h"
#include "config/config_commands.h"
#include "exports/binary_file.h"
#include "registers/register_commands.h"
#include "registers/register_list.h"
#include "shell/context.h"

namespace assetdesk {

const std::vector<std::string>& asset_commands() {
  static const std::vector<std::string> names = {
      "get_app_config", "save_app_config",  "set_storage_directory", "get_clients_dir",
      "list_registers", "load_register",    "save_register",         "create_register",
      "delete_register", "backup_active_register", "restore_register_from_backup", "write_binary_file"};
  return names;
}

tolvar::shell::Program describe_assetdesk() {
  using tolvar::shell::Program;
  using tolvar::shell::Service;
  Program program("assetdesk");
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = std::string(kWindowTitle),
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false})
      .csp(std::string(kContentSecurityPolicy))
      .files(tolvar::embedded::assetdesk_files())
      // Exports and imports ask where to save or what to open (the import page's file
      // input too), the settings ask for a storage folder, the asset label is printed,
      // and links open outside.
      .uses({Service::SaveDialog, Service::OpenDialog, Service::FolderDialog, Service::MessageDialog,
             Service::Opener, Service::Printing, Service::FileInputs})
      .command("get_app_config", get_app_config)
      .command("save_app_config", save_app_config, "config")
      .command("set_storage_directory", set_storage_directory, "path")
      .command("get_clients_dir", get_clients_dir)
      .command("list_registers", list_registers)
      .command("load_register", load_register, "path")
      .command("save_register", save_register, "path", "data")
      .command("create_register", create_register, "companyName")
      .command("delete_register", delete_register, "path")
      .command("backup_active_register", backup_active_register, "filename", "data")
      .command("restore_register_from_backup", restore_register_from_backup, "registerPath")
      .command("write_binary_file", write_binary_file, "path", "bytes")
      .permission_set(std::string(kPermissionSetName), asset_commands());
  return program;
}

}  // namespace assetdesk

TOLVAR_PROGRAM(assetdesk::describe_assetdesk)
