/*
 * Shows GTK file choosers and message boxes and returns their answers as plain values. The public
 * methods go through run_chooser or run_message, which build the dialog inside a callback given to
 * wait_for_response; that function runs the callback on the main loop's thread and blocks the
 * caller until the response signal arrives. The callbacks borrow the caller's stack by reference,
 * which holds because the caller cannot return before the response. So a response handler stores
 * its result and lets go of the dialog before it reports the response.
 */
#include "shell/gtk/gtk_dialogs.h"

#include <future>
#include <memory>

namespace tolvar::shell::gtk {
namespace fs = std::filesystem;
namespace {

// A thread owns the default context while it iterates it, so code called from a main loop callback
// gets true and a task-pool worker gets false.
bool on_main_thread() { return g_main_context_is_owner(g_main_context_default()); }

// Runs `show` on the main loop: `show` opens a dialog and calls `done(response)`
// once; the caller blocks until then. On the main thread a nested loop waits.
int wait_for_response(const std::function<void(std::function<void(int)>)>& show) {
  auto result = std::make_shared<std::promise<int>>();
  auto answered = result->get_future();
  if (on_main_thread()) {
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    int response = GTK_RESPONSE_CANCEL;
    // The response must come from a later turn of the loop: a quit before g_main_loop_run would be
    // lost.
    show([&, loop](int r) {
      response = r;
      g_main_loop_quit(loop);
    });
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return response;
  }
  // The promise is shared because the worker may have its answer and return while set_value is
  // still finishing on the main thread.
  auto* task = new std::function<void()>([show, result] { show([result](int r) { result->set_value(r); }); });
  // Default priority, so the dialog does not wait behind redraws as an ordinary idle callback
  // would. The destroy notify frees the task after its single run.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
  return answered.get();
}

struct ResponseSlot {
  std::function<void(int)> done;
};

void on_native_response(GtkNativeDialog*, gint response, gpointer data) {
  auto* slot = static_cast<ResponseSlot*>(data);
  // The slot serves one response: the callback is moved out so that the slot can be freed before
  // the call.
  auto done = std::move(slot->done);
  delete slot;
  done(response);
}

// Extensions come without a dot: "png" adds *.png and *.PNG, while x.Png matches neither pattern.
// The chooser takes ownership of each filter, so none is released here.
void add_filters(GtkFileChooser* chooser, const std::vector<FileFilter>& filters) {
  for (const auto& f : filters) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, f.name.c_str());
    for (const auto& ext : f.extensions) {
      gtk_file_filter_add_pattern(filter, ("*." + ext).c_str());
      gchar* upper = g_ascii_strup(ext.c_str(), -1);
      gtk_file_filter_add_pattern(filter, (std::string("*.") + upper).c_str());
      g_free(upper);
    }
    for (const auto& type : f.mime_types) gtk_file_filter_add_mime_type(filter, type.c_str());
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

std::vector<fs::path> chosen_paths(GtkFileChooser* chooser) {
  std::vector<fs::path> paths;
  // GTK hands over both the list and its strings. A chosen file without a local path is left out,
  // so the result can be empty.
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* it = files; it != nullptr; it = it->next) {
    paths.emplace_back(static_cast<char*>(it->data));
    g_free(it->data);
  }
  g_slist_free(files);
  return paths;
}

// Shows a file chooser and collects its paths on accept.
std::optional<std::vector<fs::path>> run_chooser(GtkWindow* parent, GtkFileChooserAction action, const std::string& title,
                                                 const std::function<void(GtkFileChooser*)>& configure) {
  std::optional<std::vector<fs::path>> chosen;
  GtkFileChooserNative* native = nullptr;
  wait_for_response([&](std::function<void(int)> done) {
    native = gtk_file_chooser_native_new(title.c_str(), parent, action, nullptr, nullptr);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(native), TRUE);
    configure(GTK_FILE_CHOOSER(native));
    auto* slot = new ResponseSlot{[&, native, done = std::move(done)](int response) {
      // The paths are read while the dialog still exists, and done comes last: it may wake a
      // worker whose frame holds chosen.
      if (response == GTK_RESPONSE_ACCEPT) chosen = chosen_paths(GTK_FILE_CHOOSER(native));
      g_object_unref(native);
      done(response);
    }};
    g_signal_connect(native, "response", G_CALLBACK(on_native_response), slot);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
  });
  // An accept without a local path counts as a cancel, so a returned list has at least one entry
  // and save can take its front.
  if (chosen && chosen->empty()) return std::nullopt;
  return chosen;
}

int run_message(GtkWindow* parent, const MessageOptions& options, GtkButtonsType buttons) {
  return wait_for_response([&](std::function<void(int)> done) {
    const GtkMessageType type = options.kind == MessageKind::Error     ? GTK_MESSAGE_ERROR
                                : options.kind == MessageKind::Warning ? GTK_MESSAGE_WARNING
                                : buttons == GTK_BUTTONS_OK_CANCEL     ? GTK_MESSAGE_QUESTION
                                                                       : GTK_MESSAGE_INFO;
    // The text goes in through "%s", so a percent sign in the message is shown as it is.
    GtkWidget* dialog = gtk_message_dialog_new(parent, GTK_DIALOG_MODAL, type, buttons, "%s", options.message.c_str());
    if (!options.title.empty()) gtk_window_set_title(GTK_WINDOW(dialog), options.title.c_str());
    auto* slot = new std::function<void(int)>(std::move(done));
    g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* d, gint response, gpointer data) {
                       auto* fn = static_cast<std::function<void(int)>*>(data);
                       gtk_widget_destroy(GTK_WIDGET(d));
                       (*fn)(response);
                       delete fn;
                     }),
                     slot);
    gtk_widget_show(dialog);
  });
}

}  // namespace

std::optional<fs::path> GtkDialogs::save(const SaveDialogOptions& options) {
  auto chosen = run_chooser(*parent_, GTK_FILE_CHOOSER_ACTION_SAVE, options.title.empty() ? "Save" : options.title,
                            [&](GtkFileChooser* chooser) {
                              gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
                              const fs::path proposed(options.default_path);
                              // /home/a/x.txt proposes the folder /home/a and the name x.txt; a
                              // relative docs/x.txt proposes only the name, and /home/a/ only the
                              // folder.
                              if (proposed.is_absolute() && proposed.has_parent_path()) {
                                gtk_file_chooser_set_current_folder(chooser, proposed.parent_path().c_str());
                              }
                              if (!proposed.filename().empty()) {
                                gtk_file_chooser_set_current_name(chooser, proposed.filename().c_str());
                              }
                              add_filters(chooser, options.filters);
                            });
  if (!chosen) return std::nullopt;
  return chosen->front();
}

std::optional<std::vector<fs::path>> GtkDialogs::open(const OpenDialogOptions& options) {
  const auto action = options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN;
  return run_chooser(*parent_, action, options.title.empty() ? "Open" : options.title, [&](GtkFileChooser* chooser) {
    gtk_file_chooser_set_select_multiple(chooser, options.multiple ? TRUE : FALSE);
    if (!options.default_path.empty()) gtk_file_chooser_set_current_folder(chooser, options.default_path.c_str());
    add_filters(chooser, options.filters);
  });
}

void GtkDialogs::message(const MessageOptions& options) { run_message(*parent_, options, GTK_BUTTONS_OK); }

bool GtkDialogs::confirm(const MessageOptions& options) {
  // Closing the box without a button gives a response other than OK, so it counts as a no.
  return run_message(*parent_, options, GTK_BUTTONS_OK_CANCEL) == GTK_RESPONSE_OK;
}

}  // namespace tolvar::shell::gtk
