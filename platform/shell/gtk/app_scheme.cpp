#include "shell/gtk/app_scheme.h"

#include "shell/content_policy.h"

#include <libsoup/soup.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar::shell::gtk {
namespace {

void finish(WebKitURISchemeRequest* request, int status, const char* reason, std::string body, const char* content_type,
            const std::string* policy) {
  const gsize size = body.size();
  GBytes* bytes = g_bytes_new_take(g_memdup2(body.data(), size), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, content_type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", content_type);
  soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-cache");
  if (policy != nullptr) soup_message_headers_append(headers, "Content-Security-Policy", policy->c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// A reply's bytes as a stream read in pieces small enough for one message each. WebKit
// reads a scheme's stream 8 KiB at a time and sends each piece to the web process; a
// message over 4 KiB goes through a shared-memory mapping that the receiver maps and
// unmaps, and on this virtual machine each unmapping stopped every processor of the web
// process (a TLB shootdown): 60 MiB took 11-14 s at a load of 30, most of it there. A
// piece under 4 KiB travels inside the message on the socket instead.
constexpr gsize kPieceBytes = 3840;

struct PiecesStream {
  GInputStream parent;
  GBytes* bytes;
  gsize at;
};
struct PiecesStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(PiecesStream, pieces_stream, G_TYPE_INPUT_STREAM)

gssize pieces_read(GInputStream* stream, void* buffer, gsize count, GCancellable*, GError**) {
  auto* self = reinterpret_cast<PiecesStream*>(stream);
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(self->bytes, &size));
  const gsize n = std::min({count, kPieceBytes, size - self->at});
  if (n > 0) std::memcpy(buffer, data + self->at, n);
  self->at += n;
  return static_cast<gssize>(n);
}

// Read at once, answered from the next turn of the main loop as GIO does for memory
// streams (no worker thread per piece).
void pieces_read_async(GInputStream* stream, void* buffer, gsize count, int, GCancellable* cancellable,
                       GAsyncReadyCallback callback, gpointer data) {
  GTask* task = g_task_new(stream, cancellable, callback, data);
  g_task_return_int(task, pieces_read(stream, buffer, count, cancellable, nullptr));
  g_object_unref(task);
}

gssize pieces_read_finish(GInputStream*, GAsyncResult* result, GError** error) {
  return g_task_propagate_int(G_TASK(result), error);
}

void pieces_stream_finalize(GObject* object) {
  g_bytes_unref(reinterpret_cast<PiecesStream*>(object)->bytes);
  G_OBJECT_CLASS(pieces_stream_parent_class)->finalize(object);
}

void pieces_stream_class_init(PiecesStreamClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = pieces_stream_finalize;
  GInputStreamClass* input = G_INPUT_STREAM_CLASS(klass);
  input->read_fn = pieces_read;
  input->read_async = pieces_read_async;
  input->read_finish = pieces_read_finish;
}

void pieces_stream_init(PiecesStream* self) {
  self->bytes = nullptr;
  self->at = 0;
}

GInputStream* pieces_stream_new(GBytes* bytes) {
  auto* self = static_cast<PiecesStream*>(g_object_new(pieces_stream_get_type(), nullptr));
  self->bytes = g_bytes_ref(bytes);
  return G_INPUT_STREAM(self);
}

// A reply's bytes, handed to WebKit without a copy: the stream owns the string.
void finish_bytes(WebKitURISchemeRequest* request, std::string body) {
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer s) { delete static_cast<std::string*>(s); }, owned);
  GInputStream* stream = pieces_stream_new(bytes);
  const auto size = static_cast<gint64>(g_bytes_get_size(bytes));
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, "application/octet-stream");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", "application/octet-stream");
  soup_message_headers_append(headers, "Content-Length", std::to_string(size).c_str());
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// The bytes of the reply whose token ends the path, once, for the window's own page.
void serve_reply_bytes(WebKitURISchemeRequest* request, const AppScheme& scheme, std::string_view token) {
  const char* page = scheme.view != nullptr ? webkit_web_view_get_uri(scheme.view) : nullptr;
  const bool own_page = webkit_uri_scheme_request_get_web_view(request) == scheme.view && page != nullptr &&
                        std::string_view(page).starts_with(std::string(kAppOrigin) + "/");
  auto bytes = own_page && scheme.replies != nullptr ? scheme.replies->take(token) : std::nullopt;
  if (!bytes) {
    finish(request, 404, "Not Found", "Not found", "text/plain; charset=utf-8", nullptr);
    return;
  }
  finish_bytes(request, std::move(*bytes));
}

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const AppScheme& scheme = *static_cast<const AppScheme*>(data);
  const Program& program = *scheme.program;
  const embed::FileTable& files = *program.files();
  const char* request_path = webkit_uri_scheme_request_get_path(request);
  const std::string_view raw_path = request_path != nullptr ? request_path : "";
  if (raw_path.starts_with(kReplyBytesPath)) {
    serve_reply_bytes(request, scheme, raw_path.substr(kReplyBytesPath.size()));
    return;
  }
  gchar* path = request_path != nullptr ? g_uri_unescape_string(request_path, nullptr) : nullptr;
  const embed::FileEntry* entry = path != nullptr ? program.served_file(path) : nullptr;
  g_free(path);
  if (entry == nullptr) {
    finish(request, 404, "Not Found", "Not found", "text/plain; charset=utf-8", nullptr);
    return;
  }
  auto body = files.read(*entry);
  if (!body) {
    finish(request, 500, "Internal Server Error", body.error(), "text/plain; charset=utf-8", nullptr);
    return;
  }
  std::vector<std::string_view> hashes = files.inline_script_hashes(*entry);
  for (const auto& h : program.extra_script_hashes()) hashes.emplace_back(h);
  const std::string policy = policy_with_script_hashes(program.csp(), hashes);
  finish(request, 200, "OK", std::move(body).value(), entry->content_type, &policy);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, AppScheme& scheme) {
  webkit_web_context_register_uri_scheme(context, "app", &serve, &scheme, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace tolvar::shell::gtk
