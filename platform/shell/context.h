#pragma once
// The application handle every command and the start-up hook receive: who the
// program is, its app data folder, the state it registered, and the services it
// declared. Service calls of an undeclared service fail with a sentence.

#include "native/clock.h"
#include "native/save_targets.h"
#include "shell/file_input.h"
#include "shell/program.h"
#include "shell/services.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tolvar::shell {

struct Platform {
  Dialogs* dialogs = nullptr;
  Opener* opener = nullptr;
  ProcessStarter* processes = nullptr;
  // The test host's --data-dir; empty for the roaming app data folder.
  std::filesystem::path data_dir_override;
  // The clock commands read; none for the system clock. Must outlive the context.
  const Clock* clock = nullptr;
};

class Context {
 public:
  Context(const Program& program, Platform platform);

  const Program& program() const { return program_; }

  // The program's app data folder, created when missing: the roaming folder joined
  // with the identifier, or the test host's --data-dir.
  Result<std::filesystem::path> app_data_dir() const;

  // The current time for timestamps, ids and file names: the system clock, or the
  // clock a test put in the platform.
  const Clock& clock() const { return platform_.clock != nullptr ? *platform_.clock : system_time(); }

  // The full path of the running executable (for finding files installed beside
  // it); the error is the system's own message.
  Result<std::filesystem::path> executable_path() const;

  // Registers managed state (normally from the start-up hook); one value per type.
  template <class T>
  void manage(std::shared_ptr<T> state) {
    std::lock_guard<std::mutex> g(state_mutex_);
    states_[std::type_index(typeid(T))] = std::move(state);
  }
  template <class T, class... A>
  T& manage_new(A&&... args) {
    auto state = std::make_shared<T>(std::forward<A>(args)...);
    manage(state);
    return *state;
  }
  // The registered state of type T; a command that asks for state nobody
  // registered is a programming error and ends the command abnormally.
  template <class T>
  T& state() {
    std::lock_guard<std::mutex> g(state_mutex_);
    const auto it = states_.find(std::type_index(typeid(T)));
    if (it == states_.end()) throw std::logic_error("no managed state of the requested type");
    return *static_cast<T*>(it->second.get());
  }

  // Native dialogs (declared SaveDialog / OpenDialog / FolderDialog / MessageDialog).
  // Every path the save dialog returns is remembered in dialog_choices().
  Result<std::optional<std::filesystem::path>> save_dialog(const SaveDialogOptions& options);
  const DialogChoices& dialog_choices() const { return dialog_choices_; }
  DialogChoices& dialog_choices() { return dialog_choices_; }
  // Every folder the folder dialog (an open dialog with `directory`) returns is
  // remembered in folder_choices(): for a setting that may name only a folder the
  // user picked.
  Result<std::optional<std::vector<std::filesystem::path>>> open_dialog(const OpenDialogOptions& options);
  const DialogChoices& folder_choices() const { return folder_choices_; }
  // The page's <input type=file> (declared FileInputs), answered by the open dialog:
  // the chosen paths, or nullopt when the user cancels.
  Result<std::optional<std::vector<std::filesystem::path>>> choose_file_input(const FileInputRequest& request);
  Status message_dialog(const MessageOptions& options);
  Result<bool> confirm_dialog(const MessageOptions& options);
  // Opener (declared Opener): http, https, mailto and tel addresses only.
  Status open_url(const std::string& url);
  Status open_path(const std::filesystem::path& path);
  // File manager (declared ShowInFolder).
  Status show_in_folder(const std::filesystem::path& path);
  // Detached process start (declared ProcessStart).
  Status start_process(const ProcessSpec& spec);

 private:
  Status require(Service service, const char* what) const;

  const Program& program_;
  Platform platform_;
  std::mutex state_mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  DialogChoices dialog_choices_;
  DialogChoices folder_choices_;
};

}  // namespace tolvar::shell
