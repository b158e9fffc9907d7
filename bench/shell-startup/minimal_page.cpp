// The yardstick for a program's start: a GTK window with one WebKit view showing a
// minimal page with WebKit's defaults (compositing included), whose script sends one
// message through a reply-capable handler as soon as it runs, the way a program's page
// sends its first command. It reports the same instants a program's window reports:
//   TOLVAR_FIRST_COMMAND_FILE  the first message answered (nanoseconds since the epoch),
//   TOLVAR_FIRST_PAINT_FILE    the page's first contentful paint, as the page's probe
//                              script (TOLVAR_TEST_PAGE_SCRIPT) posts it to the
//                              "tolvarFirstPaint" handler.
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : nullptr;
}

void write_text(const char* path, const std::string& text) {
  const std::string tmp = std::string(path) + ".tmp";
  std::ofstream(tmp) << text << '\n';
  std::rename(tmp.c_str(), path);
}

std::string now_ns() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return std::to_string(static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
}

constexpr const char* kPage = R"HTML(<!doctype html>
<html lang="en"><head><meta charset="UTF-8"><title>Minimal page</title></head>
<body><h1>Minimal page</h1>
<script>window.webkit.messageHandlers.tolvar.postMessage(['first', '{}']);</script>
</body></html>)HTML";

gboolean on_message(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer data) {
  JSCValue* value = jsc_value_new_string(jsc_value_get_context(message), R"({"ok":true,"value":{}})");
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
  bool* answered = static_cast<bool*>(data);
  if (!*answered) {
    *answered = true;
    if (const char* file = env("TOLVAR_FIRST_COMMAND_FILE")) write_text(file, now_ns());
  }
  return TRUE;
}

void on_first_paint(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  const double ms = jsc_value_to_double(webkit_javascript_result_get_js_value(result));
  if (const char* file = env("TOLVAR_FIRST_PAINT_FILE")) {
    write_text(file, std::to_string(static_cast<long long>(ms * 1e6)));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 1;
  bool answered = false;
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_signal_connect(content, "script-message-with-reply-received::tolvar", G_CALLBACK(on_message), &answered);
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "tolvar", nullptr);
  if (const char* probe = env("TOLVAR_TEST_PAGE_SCRIPT")) {
    std::ifstream in(probe, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WebKitUserScript* script = webkit_user_script_new(text.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
  }
  if (env("TOLVAR_FIRST_PAINT_FILE") != nullptr) {
    g_signal_connect(content, "script-message-received::tolvarFirstPaint", G_CALLBACK(on_first_paint), nullptr);
    webkit_user_content_manager_register_script_message_handler(content, "tolvarFirstPaint");
  }
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "user-content-manager", content, nullptr));
  g_object_unref(content);

  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_default_size(window, 1280, 800);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  webkit_web_view_load_html(view, kPage, "about:blank");
  gtk_widget_show_all(GTK_WIDGET(window));
  g_unix_signal_add(SIGTERM, +[](gpointer w) -> gboolean {
    gtk_widget_destroy(GTK_WIDGET(w));
    return G_SOURCE_REMOVE;
  }, window);
  gtk_main();
  return 0;
}
