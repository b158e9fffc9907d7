/*
 * Hands addresses and paths to the desktop through GIO and turns a refusal into a failed Status
 * with a readable message. Paths are first made into file URIs, so one launcher serves both kinds.
 * Showing an item asks over the session bus before it falls back to that launcher.
 */
#include "shell/gtk/gio_opener.h"

#include <gio/gio.h>

namespace tolvar::shell::gtk {
namespace fs = std::filesystem;
namespace {

Status launch_uri(const char* uri, const std::string& what) {
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri, nullptr, &error)) {
    std::string message = "Cannot open " + what + ": " + (error ? error->message : "unknown error");
    g_clear_error(&error);
    return fail(message);
  }
  return {};
}

// The URI form escapes what a raw path may hold: a space becomes %20.
Status launch_path(const fs::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  Status result = launch_uri(uri, path.string());
  g_free(uri);
  g_object_unref(file);
  return result;
}

}  // namespace

Status GioOpener::open_url(const std::string& url) { return launch_uri(url.c_str(), url); }

Status GioOpener::open_path(const fs::path& path) { return launch_path(path); }

Status GioOpener::show_in_folder(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return fail("Cannot open folder: " + path.string() + " does not exist");
  // The file manager's own interface selects the item; without one, open the folder.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus != nullptr) {
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    const gchar* uris[] = {uri, nullptr};
    // Without auto-start, a bus with no running file manager fails at once; a running one gets
    // 2000 ms. Any failure leaves the reply null and leads to the fallback below.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1", "org.freedesktop.FileManager1",
        fs::is_directory(path, ec) ? "ShowFolders" : "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, nullptr);
    g_free(uri);
    g_object_unref(file);
    g_object_unref(bus);
    if (reply != nullptr) {
      g_variant_unref(reply);
      return {};
    }
  }
  // A file's folder is opened, not the file: /home/a/x.txt opens /home/a.
  return launch_path(fs::is_directory(path, ec) ? path : path.parent_path());
}

}  // namespace tolvar::shell::gtk
