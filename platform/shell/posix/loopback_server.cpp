// The test host's server on GIO: a threaded socket service on the loopback
// address, one request per connection, and the GLib main loop that ends on
// SIGTERM or SIGINT.
#include "shell/testhost/server.h"

#include <gio/gio.h>
#include <glib-unix.h>

#include <csignal>
#include <memory>
#include <string>

namespace tolvar::shell::testhost {
namespace {

struct Served {
  RequestHandler handler;
  RequestGate gate;
  BodyLimit limit;
};

gboolean on_connection(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  const auto& served = *static_cast<const Served*>(data);
  GInputStream* in = g_buffered_input_stream_new(g_io_stream_get_input_stream(G_IO_STREAM(connection)));
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  const ReadBytes read = [in](char* buffer, std::size_t size) -> std::size_t {
    const gssize got = g_input_stream_read(in, buffer, size, nullptr, nullptr);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
  };
  const HttpResponse response = answer(read, served.handler, served.gate, served.limit);
  g_object_unref(in);
  // The head, then the body as the handler made it (a reply runs to tens of megabytes).
  const std::string head = serialize_head(response);
  if (g_output_stream_write_all(out, head.data(), head.size(), nullptr, nullptr, nullptr)) {
    g_output_stream_write_all(out, response.body.data(), response.body.size(), nullptr, nullptr, nullptr);
  }
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  return TRUE;
}

}  // namespace

Result<int> listen_on_loopback(int port, RequestHandler handler, RequestGate gate, BodyLimit limit) {
  // No cap on the threads: a capped service stops and restarts its listening from its
  // worker threads while the main loop may be dispatching an accept, which GLib 2.74
  // does not survive (a burst of a few hundred connections ended the process), and
  // while stopped the kernel's short queue of waiting connections overflows.
  GSocketService* service = g_threaded_socket_service_new(-1);
  g_socket_listener_set_backlog(G_SOCKET_LISTENER(service), 128);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(port));
  GSocketAddress* bound = nullptr;
  GError* error = nullptr;
  const gboolean listening = g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM,
                                                           G_SOCKET_PROTOCOL_TCP, nullptr, &bound, &error);
  g_object_unref(address);
  g_object_unref(loopback);
  if (!listening) {
    std::string reason = error != nullptr ? error->message : "unknown error";
    g_clear_error(&error);
    g_object_unref(service);
    return fail(reason);
  }
  const int bound_port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  // The service and its handler live as long as the process.
  auto* kept = new Served{std::move(handler), std::move(gate), std::move(limit)};
  g_signal_connect(service, "run", G_CALLBACK(on_connection), kept);
  g_socket_service_start(service);
  return bound_port;
}

void run_until_terminated() {
  GMainLoop* main_loop = g_main_loop_new(nullptr, FALSE);
  auto quit = +[](gpointer loop) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, main_loop);
  g_unix_signal_add(SIGINT, quit, main_loop);
  g_main_loop_run(main_loop);
}

}  // namespace tolvar::shell::testhost
