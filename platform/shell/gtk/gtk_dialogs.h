#pragma once
// Native dialogs with GTK. Called on the main loop they run modally; called from
// a task-pool worker they are shown on the main loop and the worker waits for
// the answer while the window stays live.

#include "shell/services.h"

#include <gtk/gtk.h>

namespace tolvar::shell::gtk {

class GtkDialogs : public Dialogs {
 public:
  // `parent` is read when a dialog opens (the window may not exist yet at construction).
  explicit GtkDialogs(GtkWindow* const* parent) : parent_(parent) {}
  std::optional<std::filesystem::path> save(const SaveDialogOptions& options) override;
  std::optional<std::vector<std::filesystem::path>> open(const OpenDialogOptions& options) override;
  void message(const MessageOptions& options) override;
  bool confirm(const MessageOptions& options) override;

 private:
  GtkWindow* const* parent_;
};

}  // namespace tolvar::shell::gtk
