#include "shell/testhost/testhost.h"

#include "native/json_reader.h"
#include "shell/bridge.h"
#include "shell/content_policy.h"
#include "shell/context.h"
#include "shell/describe.h"
#include "shell/glib_main_loop.h"
#include "shell/page_scripts.h"
#include "shell/startup.h"
#include "shell/test_seams.h"
#include "shell/testhost/http.h"

#include <gio/gio.h>
#include <glib-unix.h>
#include <sys/random.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>
#include <memory>

namespace tolvar::shell::testhost {
namespace fs = std::filesystem;
namespace {

struct Host {
  Program program;
  Recorder recorder;
  QueuedDialogs dialogs{recorder};
  RecordingOpener opener{recorder};
  RecordingProcessStarter processes{recorder};
  std::unique_ptr<Context> context;
  GlibMainLoop loop;
  std::unique_ptr<Bridge> bridge;
  std::string token;
  int port = 0;

  explicit Host(Program p) : program(std::move(p)) {}
};

[[noreturn]] void usage(const char* message) {
  std::fprintf(stderr, "%s\nusage: <program>-testhost --port PORT --data-dir DIR\n       <program>-testhost --describe\n",
               message);
  exit_now(2);
}

std::string random_token() {
  unsigned char bytes[24];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) usage("cannot read random bytes");
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

bool same_secret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

HttpResponse text(int status, std::string body) {
  return {status, "text/plain; charset=utf-8", {}, std::move(body)};
}

HttpResponse json(std::string body) { return {200, "application/json", {}, std::move(body)}; }

// The page gets its bridge as the first script of <head>, allowed by its hash.
std::string with_bridge(std::string html, const std::string& script) {
  const std::string tag = "<script>" + script + "</script>";
  auto head = html.find("<head");
  if (head != std::string::npos) head = html.find('>', head);
  if (head == std::string::npos) return tag + html;
  html.insert(head + 1, tag);
  return html;
}

HttpResponse serve_file(Host& host, std::string_view path) {
  const embed::FileTable& files = *host.program.files();
  const bool page = path == "/" || path == host.program.window().page;
  const embed::FileEntry* entry = host.program.served_file(page ? std::string_view(host.program.window().page) : path);
  const bool page_entry = entry != nullptr && entry == files.find(host.program.window().page);
  if (entry == nullptr) return text(404, "Not found");
  auto body = files.read(*entry);
  if (!body) return text(500, body.error());
  std::vector<std::string> owned;
  std::vector<std::string_view> hashes = files.inline_script_hashes(*entry);
  for (const auto& h : host.program.extra_script_hashes()) hashes.emplace_back(h);
  std::string content = std::move(body).value();
  if (page || page_entry) {
    const std::string script = testhost_bridge_script(host.token);
    owned.push_back(script_hash_source(script));
    hashes.emplace_back(owned.back());
    content = with_bridge(std::move(content), script);
  }
  HttpResponse response{200, entry->content_type, {}, std::move(content)};
  response.headers.emplace_back("Content-Security-Policy", policy_with_script_hashes(host.program.csp(), hashes));
  return response;
}

HttpResponse invoke(Host& host, const std::string& command, std::string body) {
  auto done = std::make_shared<std::promise<std::string>>();
  auto envelope = done->get_future();
  host.loop.post([&host, command, body = std::move(body), done] {
    host.bridge->invoke(command, body, [done](const Reply& reply) { done->set_value(reply_envelope(reply)); });
  });
  return json(envelope.get());
}

HttpResponse queue_dialog_answers(Host& host, const std::string& body) {
  auto parsed = parse_json_strict_ordered(body);
  if (!parsed || !parsed->is_object() || !parsed->contains("answers") || !(*parsed)["answers"].is_array()) {
    return text(400, "expected {\"answers\": [...]}");
  }
  for (const auto& answer : (*parsed)["answers"]) host.dialogs.enqueue(answer);
  return json("{\"ok\":true}");
}

HttpResponse route(Host& host, const HttpRequest& request) {
  const std::string* host_header = request.header("host");
  const std::string port = std::to_string(host.port);
  if (host_header == nullptr || (*host_header != "127.0.0.1:" + port && *host_header != "localhost:" + port)) {
    return text(403, "Refused: unexpected Host header.");
  }
  std::string path = request.target.substr(0, request.target.find('?'));
  const bool needs_token = path.rfind("/invoke/", 0) == 0 || path.rfind("/test/", 0) == 0;
  if (needs_token) {
    const std::string* token = request.header("x-tolvar-token");
    if (token == nullptr || !same_secret(*token, host.token)) return text(403, "Refused: missing or wrong token.");
  }
  if (path.rfind("/invoke/", 0) == 0) {
    if (request.method != "POST") return text(405, "Use POST.");
    gchar* name = g_uri_unescape_string(path.c_str() + std::strlen("/invoke/"), nullptr);
    if (name == nullptr) return text(400, "Bad command name.");
    std::string command = name;
    g_free(name);
    return invoke(host, command, request.body);
  }
  if (path == "/test/dialogs") {
    if (request.method != "POST") return text(405, "Use POST.");
    return queue_dialog_answers(host, request.body);
  }
  if (path == "/test/opened") {
    if (request.method != "GET") return text(405, "Use GET.");
    return json(write_json_compact(host.recorder.list()));
  }
  if (request.method != "GET" && request.method != "HEAD") return text(405, "Use GET.");
  gchar* decoded = g_uri_unescape_string(path.c_str(), nullptr);
  if (decoded == nullptr) return text(404, "Not found");
  std::string file_path = decoded;
  g_free(decoded);
  HttpResponse response = serve_file(host, file_path);
  if (request.method == "HEAD") response.body.clear();
  return response;
}

gboolean on_connection(GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer data) {
  auto& host = *static_cast<Host*>(data);
  GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
  GOutputStream* out = g_io_stream_get_output_stream(G_IO_STREAM(connection));
  auto request = read_request(in);
  const HttpResponse response = request ? route(host, *request) : text(400, request.error());
  const std::string bytes = serialize(response);
  g_output_stream_write_all(out, bytes.data(), bytes.size(), nullptr, nullptr, nullptr);
  g_io_stream_close(G_IO_STREAM(connection), nullptr, nullptr);
  return TRUE;
}

// The command table on standard output; no data folder, no server.
[[noreturn]] void describe() {
  const Program program = build_program_or_exit();
  std::printf("%s\n", write_json_compact(describe_commands(program)).c_str());
  exit_now(0);
}

}  // namespace

int run_testhost(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--describe") {
    if (argc > 2) usage("--describe takes no other arguments");
    describe();
  }
  std::string port_text = "0";
  std::string data_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--port" || arg == "--data-dir") && i + 1 < argc) {
      (arg == "--port" ? port_text : data_dir) = argv[++i];
    } else {
      usage(("unknown argument: " + arg).c_str());
    }
  }
  if (data_dir.empty()) usage("--data-dir is required");
  char* end = nullptr;
  const long wanted_port = std::strtol(port_text.c_str(), &end, 10);
  if (*end != '\0' || wanted_port < 0 || wanted_port > 65535) usage("--port must be 0..65535");

  auto host = std::make_unique<Host>(build_program_or_exit());
  std::error_code ec;
  const fs::path dir = fs::absolute(data_dir, ec);
  host->context = std::make_unique<Context>(host->program,
                                            Platform{&host->dialogs, &host->opener, &host->processes, dir});
  if (auto made = host->context->app_data_dir(); !made) fail_running(host->program, made.error());
  host->bridge = std::make_unique<Bridge>(host->program, *host->context, host->loop);
  host->token = random_token();

  if (const auto& hook = host->program.start_up()) {
    if (auto started = hook(*host->context); !started) fail_start_up(started.error());
  }

  GSocketService* service = g_threaded_socket_service_new(32);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* address = g_inet_socket_address_new(loopback, static_cast<guint16>(wanted_port));
  GSocketAddress* bound = nullptr;
  GError* error = nullptr;
  if (!g_socket_listener_add_address(G_SOCKET_LISTENER(service), address, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP,
                                     nullptr, &bound, &error)) {
    fail_running(host->program, std::string("cannot listen: ") + (error ? error->message : "unknown error"));
  }
  host->port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
  g_object_unref(bound);
  g_object_unref(address);
  g_object_unref(loopback);
  g_signal_connect(service, "run", G_CALLBACK(on_connection), host.get());
  g_socket_service_start(service);

  GMainLoop* main_loop = g_main_loop_new(nullptr, FALSE);
  auto quit = +[](gpointer loop) -> gboolean {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
  };
  g_unix_signal_add(SIGTERM, quit, main_loop);
  g_unix_signal_add(SIGINT, quit, main_loop);
  std::printf("listening http://127.0.0.1:%d token=%s\n", host->port, host->token.c_str());
  std::fflush(stdout);
  g_main_loop_run(main_loop);
  exit_now(0);
}

}  // namespace tolvar::shell::testhost
