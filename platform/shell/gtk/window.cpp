// The window on GTK 3 + WebKitGTK 4.1: the web view on app://, the bridge on
// WebKit's reply-capable message handler, navigation and new-window policy,
// script dialogs, printing and downloads.
#include "shell/window.h"

#include "native/json_reader.h"
#include "shell/argument_pieces.h"
#include "shell/backend.h"
#include "shell/bridge.h"
#include "shell/context.h"
#include "shell/gtk/app_scheme.h"
#include "shell/gtk/freed_memory.h"
#include "shell/gtk/gio_opener.h"
#include "shell/gtk/gtk_dialogs.h"
#include "shell/gtk/steady_caret.h"
#include "shell/heap_release_delay.h"
#include "shell/page_scripts.h"
#include "shell/reply_bytes.h"
#include "shell/posix/glib_main_loop.h"
#include "shell/startup.h"
#include "shell/test_seams.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string_view>

namespace tolvar::shell {
namespace fs = std::filesystem;
using namespace tolvar::shell::gtk;
namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

constexpr std::string_view kLeavePageQuestion = "Leave this page? Changes you have not saved will be lost.";

struct WindowApp {
  Program program;
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  std::unique_ptr<Recorder> recorder;
  std::unique_ptr<Dialogs> dialogs;
  std::unique_ptr<Opener> opener;
  std::unique_ptr<ProcessStarter> processes;
  std::unique_ptr<Context> context;
  GlibMainLoop loop;
  std::unique_ptr<Bridge> bridge;
  // Long argument texts waiting for their remaining pieces, given up when the page
  // that sent them goes (a reload, a navigation, an ended web process).
  std::unique_ptr<ArgumentPieces> pieces;
  // Bytes replies waiting for this window's page to fetch them, dropped when it goes.
  ReplyByteStore replies;
  FreedMemoryRelease freed_memory;
  SteadyCaret caret;
  AppScheme scheme;
  bool loaded_once = false;
  bool replied_once = false;
  // Set while a close the user asked for waits for the page to say whether it holds
  // unsaved work; cancelled when the window ends without that answer.
  GCancellable* asking_page = nullptr;
  gint64 asked_at_us = 0;
  // Set while the question about unsaved work is on screen.
  bool asking_user = false;

  explicit WindowApp(Program p) : program(std::move(p)) {}
};

// Written to a temporary sibling and renamed, so a reader never sees it half written.
void write_ns(const char* path, long long ns) {
  const std::string tmp = std::string(path) + ".tmp";
  std::ofstream(tmp) << ns << '\n';
  std::rename(tmp.c_str(), path);
}

void write_now_ns(const char* path) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  write_ns(path, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
}

// The length of a string value in UTF-16 units; 0 for any other value.
double argument_length(JSCValue* value) {
  if (!jsc_value_is_string(value)) return 0;
  JSCValue* length = jsc_value_object_get_property(value, "length");
  const double units = jsc_value_is_number(length) ? jsc_value_to_double(length) : 0;
  g_object_unref(length);
  return units;
}

// A call's argument text out of the script engine, converted to UTF-8 once: the bytes
// the engine wrote are lent to the bridge as they are (no copy of tens of megabytes on
// the main loop) and freed by whichever thread is done with them.
ArgumentText argument_text(JSCValue* value) {
  GBytes* bytes = jsc_value_to_string_as_bytes(value);
  if (bytes == nullptr) return {};
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  return {std::string_view(data != nullptr ? data : "", size),
          std::shared_ptr<const void>(bytes, [](const void* b) { g_bytes_unref(static_cast<GBytes*>(const_cast<void*>(b))); })};
}

// A member of a piece message: a number (-2 for anything else, which the pieces refuse),
// or a text ("" for anything else).
double number_at(JSCValue* message, unsigned index) {
  JSCValue* value = jsc_value_object_get_property_at_index(message, index);
  const double n = jsc_value_is_number(value) ? jsc_value_to_double(value) : -2;
  g_object_unref(value);
  return n;
}

std::string text_at(JSCValue* message, unsigned index) {
  JSCValue* value = jsc_value_object_get_property_at_index(message, index);
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  std::string out = text != nullptr ? text : "";
  g_free(text);
  g_object_unref(value);
  return out;
}

// Sends an envelope (or "" for a piece taken) back to the page's postMessage.
void answer_with(JSCContext* js, WebKitScriptMessageReply* reply, const std::string& envelope) {
  JSCValue* value = jsc_value_new_string(js, envelope.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

// An answer given later, on the main loop: the reply and its script context are kept
// alive until then. `large_call`: the call carried a large argument (for how long its
// freed heap is kept).
Bridge::Deliver later_answer(WindowApp* app, JSCContext* js, WebKitScriptMessageReply* reply, bool large_call) {
  g_object_ref(js);
  webkit_script_message_reply_ref(reply);
  return [app, js, reply, large_call](std::string envelope) {
    envelope = envelope_for_page(std::move(envelope), app->replies);
    JSCValue* value = jsc_value_new_string(js, envelope.c_str());
    const bool ok = !envelope.empty();
    envelope = std::string();
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
    webkit_script_message_reply_unref(reply);
    g_object_unref(js);
    app->freed_memory.after_answer(large_call);
    if (ok && !app->replied_once) {
      app->replied_once = true;
      if (const char* file = env("TOLVAR_FIRST_COMMAND_FILE")) write_now_ns(file);
    }
  };
}

// One piece of a long argument text: [command, piece, call, offset, total].
void take_piece(WindowApp* app, JSCValue* message, Bridge::Deliver deliver) {
  JSCValue* piece_value = jsc_value_object_get_property_at_index(message, 1);
  ArgumentPiece piece{text_at(message, 0), text_at(message, 2), number_at(message, 3), number_at(message, 4),
                      argument_length(piece_value)};
  if (!jsc_value_is_string(piece_value)) piece.total = -1;  // refused as an invalid call
  app->pieces->take(piece, [piece_value] { return argument_text(piece_value); }, std::move(deliver));
  g_object_unref(piece_value);
}

// Page -> native: postMessage([command, argsJson]) answered with one envelope text, or
// a long argument text in pieces (argument_pieces.h).
gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  JSCContext* js = jsc_value_get_context(message);
  auto answer = [js, reply](const std::string& envelope) { answer_with(js, reply, envelope); };
  // Only the program's own page may call commands.
  const char* page = webkit_web_view_get_uri(app->view);
  if (page == nullptr || !starts_with(page, std::string(kAppOrigin) + "/")) {
    answer(reply_envelope(fail_with(OrderedJson("Commands can only be called from the program's own page."))));
    return TRUE;
  }
  if (!jsc_value_is_array(message)) {
    answer(reply_envelope(fail_with(OrderedJson("Invalid call: expected a command and its arguments."))));
    return TRUE;
  }
  // Five members: a piece of a long argument text; any other array is a call as before.
  JSCValue* length = jsc_value_object_get_property(message, "length");
  const bool piece = jsc_value_is_number(length) && jsc_value_to_double(length) == 5;
  g_object_unref(length);
  if (piece) {
    // Only a long argument text comes in pieces.
    take_piece(app, message, later_answer(app, js, reply, true));
    return TRUE;
  }
  JSCValue* name_value = jsc_value_object_get_property_at_index(message, 0);
  JSCValue* args_value = jsc_value_object_get_property_at_index(message, 1);
  gchar* name = jsc_value_to_string(name_value);
  std::string command = name != nullptr ? name : "";
  g_free(name);
  g_object_unref(name_value);
  // An argument text above the command's limit is refused from its length, before it
  // is read out of the script engine (each UTF-16 unit is at least one UTF-8 byte).
  const double units = argument_length(args_value);
  const std::size_t limit = app->program.argument_limit(command);
  if (units > static_cast<double>(limit)) {
    g_object_unref(args_value);
    answer(reply_envelope(
        fail_with(OrderedJson(too_large_arguments(command, static_cast<std::size_t>(units), limit)))));
    return TRUE;
  }
  ArgumentText args_text = argument_text(args_value);
  g_object_unref(args_value);
  const bool large = units >= static_cast<double>(kLargeArgumentChars);
  app->bridge->invoke_owned(std::move(command), std::move(args_text), later_answer(app, js, reply, large));
  return TRUE;
}

// Navigation stays inside app://; new-window links with an openable address go to
// the opener when the program declared it; everything else is refused.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    // A clicked link (target="_blank"), or window.open() from a user's gesture.
    const bool asked = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED ||
                       webkit_navigation_action_is_user_gesture(action);
    if (asked && is_openable_url(uri) && app->program.offers(Service::Opener)) {
      (void)app->context->open_url(uri);
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  const bool inside = starts_with(uri, std::string(kAppOrigin) + "/") || uri == "about:blank" || uri == "about:srcdoc";
  if (inside) {
    webkit_policy_decision_use(decision);
  } else if (app->program.offers(Service::Downloads) && (starts_with(uri, "blob:") || starts_with(uri, "data:"))) {
    // A Blob or data address is saved where the user chooses; the page never
    // navigates away to it.
    webkit_policy_decision_download(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// What the page that went left waiting: its argument pieces, the bytes of its replies,
// and the program's own.
void page_gone(WindowApp& app) {
  app.pieces->clear();
  app.replies.clear();
  if (const auto& hook = app.program.page_gone()) hook();
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  // The document that sent any waiting pieces is gone once another is committed. Its
  // messages come over the same connection as the commit, so none of them arrives after.
  if (event == WEBKIT_LOAD_COMMITTED) page_gone(*app);
  if (event != WEBKIT_LOAD_FINISHED || app->loaded_once) return;
  app->loaded_once = true;
  if (const char* file = env("TOLVAR_READY_FILE")) std::ofstream(file) << "ready\n";
}

// Test seam: with TOLVAR_TEST_LOOP_GAPS naming a file, a 10 ms tick watches the main
// loop, and every gap between ticks over 30 ms is appended there as one line,
// "<its end, nanoseconds since the epoch> <its length in milliseconds>": benchmarks
// find the loop's longest stall while a call runs.
void watch_loop_gaps(const char* file) {
  struct Watch {
    std::string file;
    gint64 last_us = g_get_monotonic_time();
  };
  auto* watch = new Watch{file};  // lives as long as the process
  g_timeout_add(10, +[](gpointer data) -> gboolean {
    auto* w = static_cast<Watch*>(data);
    const gint64 now = g_get_monotonic_time();
    const double gap_ms = static_cast<double>(now - w->last_us) / 1000.0;
    w->last_us = now;
    if (gap_ms > 30) {
      timespec ts{};
      clock_gettime(CLOCK_REALTIME, &ts);
      std::ofstream(w->file, std::ios::app) << static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec << ' ' << gap_ms << '\n';
    }
    return G_SOURCE_CONTINUE;
  }, watch);
}

void on_first_paint(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_number(value)) return;
  const auto ns = static_cast<long long>(jsc_value_to_double(value) * 1e6);
  if (const char* file = env("TOLVAR_FIRST_PAINT_FILE")) write_ns(file, ns);
}

// Test seam: a page script's report, posted as text to "tolvarProbe" while
// TOLVAR_TEST_RECORD is set, goes into the record as a message (as a page's alert()
// does where the program shows alerts natively), for every program alike.
void on_probe(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  char* text = jsc_value_to_string(value);
  app->recorder->add({{"kind", "message"}, {"title", "probe"}, {"message", text}});
  g_free(text);
}

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  if (!app->program.offers(Service::NativeAlerts)) return FALSE;
  const auto type = webkit_script_dialog_get_dialog_type(dialog);
  MessageOptions options{app->program.product_name(), webkit_script_dialog_get_message(dialog), MessageKind::Info};
  if (type == WEBKIT_SCRIPT_DIALOG_ALERT) {
    app->dialogs->message(options);
    return TRUE;
  }
  if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
    webkit_script_dialog_confirm_set_confirmed(dialog, app->dialogs->confirm(options) ? TRUE : FALSE);
    return TRUE;
  }
  if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
    // The page has unsaved work (its unload handler cancelled the unload); WebKit's
    // own text is generic, so the question is the shell's.
    options.message = std::string(kLeavePageQuestion);
    options.kind = MessageKind::Warning;
    webkit_script_dialog_confirm_set_confirmed(dialog, app->dialogs->confirm(options) ? TRUE : FALSE);
    return TRUE;
  }
  return FALSE;
}

// Closing the window (its close button, the window manager's WM_DELETE_WINDOW) asks
// the page first whether it holds unsaved work: the shell dispatches a cancelable
// "beforeunload" event in it, and a page whose handler cancels it (preventDefault)
// gets the question. WebKit's own try-close gives a page only a moment to answer and
// closes it unasked when it is busy, which on a loaded machine lost unsaved work; here
// the page is waited for. A close repeated once the page has not answered for a few
// seconds ends the window, so a page that has hung cannot hold it open.
constexpr gint64 kHungPageUs = 3 * G_USEC_PER_SEC;
constexpr const char* kAskUnsaved =
    "(() => { const e = new Event('beforeunload', { cancelable: true }); window.dispatchEvent(e); return e.defaultPrevented; })()";

void end_window(WindowApp* app) {
  if (app->asking_page != nullptr) {
    g_cancellable_cancel(app->asking_page);
    g_clear_object(&app->asking_page);
  }
  gtk_widget_destroy(GTK_WIDGET(app->window));
}

void on_unsaved_answer(GObject* source, GAsyncResult* result, gpointer data) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
  const bool cancelled = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  // A page whose script failed is not known to hold anything, as with a page that has
  // no handler.
  const bool unsaved = value != nullptr && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  if (error != nullptr) g_error_free(error);
  if (value != nullptr) g_object_unref(value);
  if (cancelled) return;  // the window has ended meanwhile
  auto* app = static_cast<WindowApp*>(data);
  g_clear_object(&app->asking_page);
  if (unsaved) {
    MessageOptions options{app->program.product_name(), std::string(kLeavePageQuestion), MessageKind::Warning};
    app->asking_user = true;
    const bool leave = app->dialogs->confirm(options);
    app->asking_user = false;
    if (!leave) return;
  }
  end_window(app);
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  if (app->asking_user) return TRUE;
  if (app->asking_page != nullptr) {
    const bool hung = !webkit_web_view_get_is_web_process_responsive(app->view) ||
                      g_get_monotonic_time() - app->asked_at_us >= kHungPageUs;
    if (hung) end_window(app);
    return TRUE;
  }
  app->asking_page = g_cancellable_new();
  app->asked_at_us = g_get_monotonic_time();
  webkit_web_view_evaluate_javascript(app->view, kAskUnsaved, -1, nullptr, nullptr, app->asking_page, on_unsaved_answer, app);
  return TRUE;
}

// The page's <input type=file>, answered by the open dialog (declared FileInputs);
// refused (as a cancel) otherwise. WebKit reports the MIME types of the input's
// accept list (its file name extensions it leaves out).
std::vector<std::string> accepted_types(WebKitFileChooserRequest* request) {
  std::vector<std::string> accept;
  if (const gchar* const* types = webkit_file_chooser_request_get_mime_types(request)) {
    for (auto* t = types; *t != nullptr; ++t) accept.emplace_back(*t);
  }
  return accept;
}

gboolean on_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  const FileInputRequest input{accepted_types(request), webkit_file_chooser_request_get_select_multiple(request) != FALSE};
  auto chosen = app->context->choose_file_input(input);
  if (!chosen || !*chosen) {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
  }
  std::vector<std::string> paths;
  for (const auto& p : **chosen) paths.push_back(p.string());
  std::vector<const gchar*> list;
  for (const auto& p : paths) list.push_back(p.c_str());
  list.push_back(nullptr);
  webkit_file_chooser_request_select_files(request, list.data());
  return TRUE;
}

gboolean on_print(WebKitWebView*, WebKitPrintOperation*, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  if (!app->program.offers(Service::Printing)) return TRUE;  // refused
  if (app->recorder) {
    app->recorder->add({{"kind", "print"}});
    return TRUE;
  }
  return FALSE;  // WebKit shows the print dialog
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  auto chosen = app->dialogs->save({"Save download", suggested != nullptr ? suggested : "download", {}});
  if (!chosen) {
    webkit_download_cancel(download);
    return TRUE;
  }
  GFile* file = g_file_new_for_path(chosen->c_str());
  gchar* uri = g_file_get_uri(file);
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, uri);
  g_free(uri);
  g_object_unref(file);
  return TRUE;
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  auto* app = static_cast<WindowApp*>(data);
  if (!app->program.offers(Service::Downloads)) {
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), app);
}

void choose_services(WindowApp& app) {
  Platform platform;
  const char* answers = env("TOLVAR_TEST_DIALOGS");
  const char* record = env("TOLVAR_TEST_RECORD");
  if (answers != nullptr || record != nullptr) {
    app.recorder = std::make_unique<Recorder>(record != nullptr ? fs::path(record) : fs::path());
  }
  if (answers != nullptr) {
    auto queued = std::make_unique<QueuedDialogs>(*app.recorder);
    auto parsed = parse_json_strict_ordered(answers);
    if (parsed && parsed->is_array()) {
      for (auto& a : *parsed) queued->enqueue(a);
    }
    app.dialogs = std::move(queued);
  } else {
    app.dialogs = std::make_unique<GtkDialogs>(&app.window);
  }
  if (record != nullptr) {
    app.opener = std::make_unique<RecordingOpener>(*app.recorder);
    app.processes = std::make_unique<RecordingProcessStarter>(*app.recorder);
  } else {
    app.opener = std::make_unique<GioOpener>();
    app.processes = make_process_starter();
  }
}

// Sets one of WebKit's features by its identifier; a WebKit without it is left as it is.
void set_feature(WebKitSettings* settings, std::string_view identifier, bool enabled) {
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (identifier == webkit_feature_get_identifier(feature)) webkit_settings_set_feature_enabled(settings, feature, enabled);
  }
  webkit_feature_list_unref(features);
}

// The web context of the window's page; with a memory limit, the page's memory is
// looked at every few seconds (WebKit's default is half a minute, long after a large
// file's screen is drawn), and the page is never ended for its memory.
WebKitWebContext* new_web_context(WebKitWebsiteDataManager* manager, unsigned memory_limit_mb) {
  if (memory_limit_mb == 0) return webkit_web_context_new_with_website_data_manager(manager);
  WebKitMemoryPressureSettings* pressure = webkit_memory_pressure_settings_new();
  webkit_memory_pressure_settings_set_memory_limit(pressure, memory_limit_mb);
  webkit_memory_pressure_settings_set_kill_threshold(pressure, 0);
  webkit_memory_pressure_settings_set_poll_interval(pressure, 5);
  auto* context = WEBKIT_WEB_CONTEXT(
      g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", manager, "memory-pressure-settings", pressure, nullptr));
  webkit_memory_pressure_settings_free(pressure);
  return context;
}

WebKitWebView* create_view(WindowApp& app, const fs::path& data_dir) {
  const std::string data = (data_dir / "webview" / "data").string();
  const std::string cache = (data_dir / "webview" / "cache").string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* web_context = new_web_context(manager, app.program.window().web_memory_limit_mb);
  g_object_unref(manager);
  webkit_web_context_set_cache_model(web_context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  app.scheme = AppScheme{&app.program, &app.replies, nullptr};
  register_app_scheme(web_context, app.scheme);
  g_signal_connect(web_context, "download-started", G_CALLBACK(on_download_started), &app);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  WebKitUserScript* script = webkit_user_script_new(window_bridge_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  // Test seam: TOLVAR_TEST_PAGE_SCRIPT names a file of script run in the page once it
  // has loaded (window tests probe the page's policy from inside the real window).
  if (const char* probe = env("TOLVAR_TEST_PAGE_SCRIPT")) {
    std::ifstream in(probe, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebKitUserScript* test_script = webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                           WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, test_script);
    webkit_user_script_unref(test_script);
  }
  // Test seam: with TOLVAR_FIRST_PAINT_FILE set, a page script may post its first
  // contentful paint (milliseconds since the epoch) to "tolvarFirstPaint"; the instant is
  // written there in nanoseconds, beside TOLVAR_FIRST_COMMAND_FILE's.
  if (env("TOLVAR_FIRST_PAINT_FILE") != nullptr) {
    g_signal_connect(content, "script-message-received::tolvarFirstPaint", G_CALLBACK(on_first_paint), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "tolvarFirstPaint");
  }
  // Registered only with a record, which choose_services has then made.
  if (env("TOLVAR_TEST_RECORD") != nullptr) {
    g_signal_connect(content, "script-message-received::tolvarProbe", G_CALLBACK(on_probe), &app);
    webkit_user_content_manager_register_script_message_handler(content, "tolvarProbe");
  }
  g_signal_connect(content, (std::string("script-message-with-reply-received::") + kMessageHandlerName).c_str(),
                   G_CALLBACK(on_message), &app);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, kMessageHandlerName, nullptr);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context, "user-content-manager",
                                            content, nullptr));
  g_object_unref(web_context);
  g_object_unref(content);
  app.scheme.view = view;
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // New-window requests all reach decide-policy (which never opens a window), so a
  // scripted click on a target="_blank" link can go to the opener.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);
  if (!app.program.window().overflow_scroll_layers) set_feature(settings, "AsyncOverflowScrolling", false);
  if (!app.program.window().composited) {
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &app);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &app);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    page_gone(*static_cast<WindowApp*>(data));
  }), &app);
  g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), &app);
  g_signal_connect(view, "print", G_CALLBACK(on_print), &app);
  // WebKit's "close" (a script's window.close()) is left unconnected: only the user
  // ends the window.
  g_signal_connect(view, "run-file-chooser", G_CALLBACK(on_file_chooser), &app);
  return view;
}

GtkWindow* create_window(const WindowConfig& config) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_role(window, config.label.c_str());
  gtk_window_set_default_size(window, config.width, config.height);
  if (config.min_width > 0 || config.min_height > 0) {
    GdkGeometry hints{};
    hints.min_width = config.min_width;
    hints.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_resizable(window, config.resizable ? TRUE : FALSE);
  if (config.centered) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

}  // namespace

int run_window(int argc, char** argv) {
  auto app = std::make_unique<WindowApp>(build_program_or_exit());
  // Read by WebKit's web process, which inherits this environment when it starts. One
  // painting thread: each keeps its own raster buffers.
  if (app->program.window().cpu_painting) {
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", FALSE);
    g_setenv("WEBKIT_SKIA_CPU_PAINTING_THREADS", "1", FALSE);
  }
  if (app->program.window().whole_heap_collections) g_setenv("JSC_useGenerationalGC", "0", FALSE);
  if (!gtk_init_check(&argc, &argv)) fail_running(app->program, "cannot open the display");

  Context probe(app->program, {});
  auto data_dir = probe.app_data_dir();
  if (!data_dir) fail_running(app->program, data_dir.error());
  choose_services(*app);
  app->context = std::make_unique<Context>(
      app->program, Platform{app->dialogs.get(), app->opener.get(), app->processes.get(), {}});
  app->bridge = std::make_unique<Bridge>(app->program, *app->context, app->loop);
  app->bridge->keep_bytes_in(&app->replies);
  // Replies a page never fetched are freed once they have waited their time.
  g_timeout_add_seconds(10, +[](gpointer replies) -> gboolean {
    static_cast<ReplyByteStore*>(replies)->drop_expired();
    return G_SOURCE_CONTINUE;
  }, &app->replies);
  app->pieces = std::make_unique<ArgumentPieces>(app->program, *app->bridge);

  app->window = create_window(app->program.window());
  app->view = create_view(*app, *data_dir);
  gtk_container_add(GTK_CONTAINER(app->window), GTK_WIDGET(app->view));
  app->caret.watch(app->window, app->view);
  g_signal_connect(app->window, "delete-event", G_CALLBACK(on_delete), app.get());
  // Loading first starts WebKit's helper processes while the window is realised.
  webkit_web_view_load_uri(app->view, (std::string(kAppOrigin) + app->program.window().page).c_str());
  gtk_widget_show_all(GTK_WIDGET(app->window));

  // The page loads meanwhile, but no call is delivered before the hook returns:
  // calls are dispatched by the main loop, which starts below.
  if (const auto& hook = app->program.start_up()) {
    if (auto started = hook(*app->context); !started) fail_start_up(started.error());
  }
  // SIGTERM and SIGINT close the window at once: nobody is there to answer the
  // page's unload question.
  for (int sig : {SIGTERM, SIGINT}) {
    g_unix_signal_add(sig, +[](gpointer window) -> gboolean {
      gtk_widget_destroy(GTK_WIDGET(window));
      return G_SOURCE_REMOVE;
    }, app->window);
  }
  if (const char* gaps = env("TOLVAR_TEST_LOOP_GAPS")) watch_loop_gaps(gaps);
  gtk_main();
  exit_now(0);
}

}  // namespace tolvar::shell
