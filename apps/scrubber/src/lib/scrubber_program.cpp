// scrubber's entry on the shell. The shell builds this description on its start-up
// thread (8 MiB stack), creates the window "main" (or serves the test host) and runs
// the event loop. The native side keeps no state between commands: every command
// receives the full paths it works on.
#include "lib/scrubber_program.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "commands/file_commands.h"
#include "commands/seal_commands.h"
#include "commands/vault_commands.h"
#include "native/heap_steps.h"
#include "scrubber_files.h"
#include "shell/context.h"

namespace scrubber {

namespace {
// The largest argument text of the commands that carry a whole vault, report or workbook.
constexpr std::size_t kLargeTextLimit = 512u * 1024u * 1024u;
// A run seals one detailed report at a time; a few more leave room for a page that
// went away without its gathering being let go yet.
constexpr std::size_t kMostOpenGatherings = 4;

// Sealing the vault and a run's detailed report (tens of megabytes of text for a large
// ledger) runs on the task pool; with one arena for every thread the window gives that
// memory back once the export is done. Set while the program's statics are made,
// before main starts any thread.
[[maybe_unused]] const bool kOneHeap = (tolvar::one_heap_for_every_thread(), true);
}  // namespace

tolvar::shell::Program describe_scrubber() {
  using tolvar::shell::Program;
  using tolvar::shell::Service;
  Program program("scrubber");
  // The detailed report's pieces, held between the page's calls: let go when the page
  // goes, so a reload or an ended web process leaves nothing behind.
  auto gathering = std::make_shared<SealGathering>(kLargeTextLimit, kMostOpenGatherings);
  using tolvar::shell::Context;
  program.product_name(std::string(kProductName))
      .identifier(std::string(kIdentifier))
      .version(std::string(kVersion))
      .window({.label = "main",
               .title = std::string(kProductName),
               .width = 1200,
               .height = 800,
               .min_width = 900,
               .min_height = 600,
               // Painted as one surface: no layers and no compositor, which without a GPU
               // is a software GL drawing every frame.
               .composited = false,
               // A scan or an export loads the whole workbook in the page: without a
               // limit the page held 150-240 MiB of that freed heap on the screens after.
               .web_memory_limit_mb = 300})
      .csp(std::string(kContentSecurityPolicy))
      .files(tolvar::embedded::scrubber_files())
      // The folder and workbook pickers, the page's blocking confirm, and the file
      // manager on the output folder.
      .uses({Service::OpenDialog, Service::FolderDialog, Service::NativeAlerts, Service::ShowInFolder})
      .command("read_file_b64", read_file_b64, "path")
      .command("write_file_b64", write_file_b64, "path", "dataB64", "overwrite")
      .command("read_text_file", read_text_file, "path")
      .command("read_text_file_recoverable", read_text_file_recoverable_command, "path")
      .command("restore_text_file_from_backup", restore_text_file_from_backup_command, "path")
      .command("write_text_file", write_text_file, "path", "contents", "overwrite")
      .command("path_exists", path_exists, "path")
      .command("create_dir_all", create_dir_all, "path")
      .command("list_dir", list_dir, "path")
      // A key derivation takes about 0.4 s at the program's own costs and more for a
      // costly vault: on the task pool, so the window keeps answering meanwhile.
      .async_command("vault_seal", vault_seal_command, "passphrase", "plaintext")
      .async_command("vault_open", vault_open_command, "passphrase", "vaultJson")
      .async_command("seal_to_file", seal_to_file, "path", "passphrase", "plaintext", "overwrite")
      // The detailed report of a large run, sealed from pieces (seal_commands.h).
      .command(
          "seal_open", [gathering](Context&, const std::string& path, bool overwrite) {
            return seal_open(*gathering, path, overwrite);
          },
          "path", "overwrite")
      .command(
          "seal_append", [gathering](Context&, const std::string& id, std::string_view piece) {
            return seal_append(*gathering, id, piece);
          },
          "id", "piece")
      .async_command(
          "seal_finish", [gathering](Context&, const std::string& id, std::string_view passphrase) {
            return seal_finish(*gathering, id, passphrase);
          },
          "id", "passphrase")
      .command(
          "seal_give_up", [gathering](Context&, const std::string& id) { seal_give_up(*gathering, id); }, "id")
      .on_page_gone([gathering] { gathering->clear(); })
      .command("show_in_folder", show_in_folder, "path")
      .command("app_version", [](tolvar::shell::Context&) { return std::string(kVersion); })
      // The vault and detailed report of a ledger of a million cells, and their sealed
      // text, pass 64 MiB (the vault of 300,000 places is about 67 MB).
      .max_argument_bytes("vault_seal", kLargeTextLimit)
      .max_argument_bytes("vault_open", kLargeTextLimit)
      .max_argument_bytes("seal_to_file", kLargeTextLimit)
      .max_argument_bytes("write_text_file", kLargeTextLimit)
      .max_argument_bytes("write_file_b64", kLargeTextLimit);
  return program;
}

}  // namespace scrubber

TOLVAR_PROGRAM(scrubber::describe_scrubber)
