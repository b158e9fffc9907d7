#include "shell/testhost/testhost.h"

#include "native/json_reader.h"
#include "shell/bridge.h"
#include "shell/content_policy.h"
#include "shell/context.h"
#include "shell/backend.h"
#include "shell/describe.h"
#include "shell/page_scripts.h"
#include "shell/reply_bytes.h"
#include "shell/startup.h"
#include "shell/test_seams.h"
#include "shell/testhost/ascii_json.h"
#include "shell/testhost/http.h"
#include "shell/testhost/server.h"

#include <sodium.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>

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
  std::unique_ptr<MainLoop> loop = make_main_loop();
  std::unique_ptr<Bridge> bridge;
  // Bytes replies until the caller fetches them (GET kReplyBytesPath + their token).
  ReplyByteStore replies;
  std::string token;
  std::atomic<int> port = 0;  // 0 until listening: every request is refused meanwhile

  explicit Host(Program p) : program(std::move(p)) {}
};

[[noreturn]] void usage(const char* message) {
  std::fprintf(stderr, "%s\nusage: <program>-testhost --port PORT --data-dir DIR\n       <program>-testhost --describe\n",
               message);
  exit_now(2);
}

std::string random_token() {
  if (sodium_init() < 0) usage("cannot read random bytes");
  unsigned char bytes[24];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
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

// The call goes to the bridge on the main loop, which delivers the envelope there;
// this connection's thread waits for it and sends it, so other connections' calls
// are answered meanwhile. The argument text is copied here, on the connection's
// thread, and handed over whole: a document of tens of megabytes is never copied on
// the main loop (a task-pool command reads it on its worker).
// Its characters outside ASCII go as JSON escapes (see ascii_json.h).
HttpResponse invoke(Host& host, const std::string& command, std::string_view body) {
  auto done = std::make_shared<std::promise<std::string>>();
  auto envelope = done->get_future();
  auto args = std::make_shared<std::string>(body);
  host.loop->post([&host, command, args, done] {
    host.bridge->invoke_owned(command, std::move(*args), [done](std::string text) { done->set_value(std::move(text)); });
  });
  std::string text = envelope.get();
  escape_non_ascii(text);
  return json(std::move(text));
}

HttpResponse queue_dialog_answers(Host& host, const std::string& body) {
  auto parsed = parse_json_strict_ordered(body);
  if (!parsed || !parsed->is_object() || !parsed->contains("answers") || !(*parsed)["answers"].is_array()) {
    return text(400, "expected {\"answers\": [...]}");
  }
  for (const auto& answer : (*parsed)["answers"]) host.dialogs.enqueue(answer);
  return json("{\"ok\":true}");
}

// The Host header and, for commands and test seams, the token, judged from the
// request's head: a refused request's body is never read.
std::optional<HttpResponse> admit(const Host& host, const HttpRequest& head) {
  const std::string* host_header = head.header("host");
  const std::string port = std::to_string(host.port);
  if (host.port == 0 || host_header == nullptr ||
      (*host_header != "127.0.0.1:" + port && *host_header != "localhost:" + port)) {
    return text(403, "Refused: unexpected Host header.");
  }
  const std::string path = head.target.substr(0, head.target.find('?'));
  const bool needs_token = path.rfind("/invoke/", 0) == 0 || path.rfind("/test/", 0) == 0 ||
                           path.starts_with(kReplyBytesPath);
  if (needs_token) {
    const std::string* token = head.header("x-tolvar-token");
    if (token == nullptr || !same_secret(*token, host.token)) return text(403, "Refused: missing or wrong token.");
  }
  return std::nullopt;
}

HttpResponse route(Host& host, const HttpRequest& request) {
  if (auto refused = admit(host, request)) return std::move(*refused);
  std::string path = request.target.substr(0, request.target.find('?'));
  if (request.refused_body_bytes > 0 && path.rfind("/invoke/", 0) == 0) {
    // Refused from its headers: the body is never read. The page's bridge shows the
    // envelope's sentence like any other refusal.
    const auto command = percent_decode(std::string_view(path).substr(std::strlen("/invoke/")));
    const std::string name = command.value_or("?");
    HttpResponse refused = json(reply_envelope(fail_with(OrderedJson(
        too_large_arguments(name, request.refused_body_bytes, host.program.argument_limit(name))))));
    refused.status = 413;
    return refused;
  }
  if (request.refused_body_bytes > 0) return text(413, "Refused: the request body is too large.");
  if (path.rfind("/invoke/", 0) == 0) {
    if (request.method != "POST") return text(405, "Use POST.");
    const auto command = percent_decode(std::string_view(path).substr(std::strlen("/invoke/")));
    if (!command) return text(400, "Bad command name.");
    return invoke(host, *command, request.body);
  }
  if (path.starts_with(kReplyBytesPath)) {
    // A bytes reply, once: an unknown, used or expired token finds nothing.
    if (request.method != "GET") return text(405, "Use GET.");
    auto bytes = host.replies.take(std::string_view(path).substr(kReplyBytesPath.size()));
    if (!bytes) return text(404, "Not found");
    return {200, "application/octet-stream", {}, std::move(*bytes)};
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
  const auto file_path = percent_decode(path);
  if (!file_path) return text(404, "Not found");
  HttpResponse response = serve_file(host, *file_path);
  if (request.method == "HEAD") response.body.clear();
  return response;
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
  host->bridge = std::make_unique<Bridge>(host->program, *host->context, *host->loop);
  host->bridge->keep_bytes_in(&host->replies);
  host->token = random_token();

  if (const auto& hook = host->program.start_up()) {
    if (auto started = hook(*host->context); !started) fail_start_up(started.error());
  }

  Host* serving = host.get();
  // A call's body may be as long as its command's argument limit; any other body as
  // long as the default one.
  const BodyLimit body_limit = [serving](const HttpRequest& head) {
    const std::string path = head.target.substr(0, head.target.find('?'));
    if (path.rfind("/invoke/", 0) != 0) return kMaxBodyBytes;
    const auto command = percent_decode(std::string_view(path).substr(std::strlen("/invoke/")));
    return command ? serving->program.argument_limit(*command) : kMaxBodyBytes;
  };
  auto port = listen_on_loopback(
      static_cast<int>(wanted_port), [serving](const HttpRequest& request) { return route(*serving, request); },
      [serving](const HttpRequest& head) { return admit(*serving, head); }, body_limit);
  if (!port) fail_running(host->program, "cannot listen: " + port.error());
  host->port = *port;
  std::printf("listening http://127.0.0.1:%d token=%s\n", host->port.load(), host->token.c_str());
  std::fflush(stdout);
  run_until_terminated();
  exit_now(0);
}

}  // namespace tolvar::shell::testhost
