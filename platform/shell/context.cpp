/*
 * Carries out a command's requests for dialogs, opening, and process starts by handing them to the
 * platform's service objects. Each such call first passes a check that the program declared the
 * service, and a refusal comes back as an error value, not an exception. Paths from the save and
 * folder dialogs are also recorded in two separate stores before the caller gets them.
 */
#include "shell/context.h"

#include "native/app_data_dir.h"
#include "shell/backend.h"

namespace tolvar::shell {
namespace fs = std::filesystem;

bool is_openable_url(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://", "mailto:", "tel:"}) {
    // The address must be longer than its scheme, so a bare "tel:" is refused while "tel:1"
    // passes.
    if (url.size() > scheme.size() && url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

Context::Context(const Program& program, Platform platform) : program_(program), platform_(std::move(platform)) {}

Result<fs::path> Context::app_data_dir() const {
  if (platform_.data_dir_override.empty()) return tolvar::app_data_dir(program_.identifier());
  std::error_code ec;
  fs::create_directories(platform_.data_dir_override, ec);
  // The error code decides, not the return value: create_directories also returns false when the
  // folder already exists.
  if (ec) return fail("Cannot create app data directory: " + ec.message());
  return platform_.data_dir_override;
}

Result<fs::path> Context::executable_path() const { return running_executable_path(); }

// Runs before any platform pointer is used, so a service object left null does no harm while its
// service is undeclared. `what` completes the sentence shown in the error.
Status Context::require(Service service, const char* what) const {
  if (!program_.offers(service)) return fail(std::string("This program does not use ") + what + ".");
  return {};
}

Result<std::optional<fs::path>> Context::save_dialog(const SaveDialogOptions& options) {
  if (auto ok = require(Service::SaveDialog, "save dialogs"); !ok) return fail(ok.error());
  auto chosen = platform_.dialogs->save(options);
  // A cancelled dialog is a success holding nullopt, so there is no path to remember.
  if (chosen) dialog_choices_.remember(*chosen);
  return chosen;
}

Result<std::optional<std::vector<fs::path>>> Context::open_dialog(const OpenDialogOptions& options) {
  // One dialog call covers two services: declaring OpenDialog does not permit picking folders, nor
  // FolderDialog files.
  const auto service = options.directory ? Service::FolderDialog : Service::OpenDialog;
  if (auto ok = require(service, options.directory ? "folder dialogs" : "open dialogs"); !ok) return fail(ok.error());
  auto chosen = platform_.dialogs->open(options);
  // Only folders are remembered here; files picked through this dialog are returned without being
  // recorded.
  if (chosen && options.directory) {
    for (const auto& folder : *chosen) folder_choices_.remember(folder);
  }
  return chosen;
}

Result<std::optional<std::vector<fs::path>>> Context::choose_file_input(const FileInputRequest& request) {
  if (auto ok = require(Service::FileInputs, "file inputs"); !ok) return fail(ok.error());
  auto chosen = platform_.dialogs->open(file_input_dialog(request));
  // An empty selection counts as a cancel. This must come before the resize below, which would
  // grow an empty list to one empty path.
  if (chosen && chosen->empty()) return std::optional<std::vector<fs::path>>();
  if (chosen && !request.multiple) chosen->resize(1);
  return chosen;
}

Status Context::message_dialog(const MessageOptions& options) {
  if (auto ok = require(Service::MessageDialog, "message dialogs"); !ok) return ok;
  platform_.dialogs->message(options);
  return {};
}

Result<bool> Context::confirm_dialog(const MessageOptions& options) {
  if (auto ok = require(Service::MessageDialog, "message dialogs"); !ok) return fail(ok.error());
  return platform_.dialogs->confirm(options);
}

Status Context::open_url(const std::string& url) {
  if (auto ok = require(Service::Opener, "the opener"); !ok) return ok;
  // The scheme is checked after the declaration, so an undeclared opener reports that error first,
  // whatever the address.
  if (!is_openable_url(url)) return fail("Only http, https, mailto and tel addresses can be opened.");
  return platform_.opener->open_url(url);
}

Status Context::open_path(const fs::path& path) {
  if (auto ok = require(Service::Opener, "the opener"); !ok) return ok;
  return platform_.opener->open_path(path);
}

Status Context::show_in_folder(const fs::path& path) {
  if (auto ok = require(Service::ShowInFolder, "show in folder"); !ok) return ok;
  return platform_.opener->show_in_folder(path);
}

Status Context::start_process(const ProcessSpec& spec) {
  if (auto ok = require(Service::ProcessStart, "process start"); !ok) return ok;
  return platform_.processes->start(spec);
}

}  // namespace tolvar::shell
