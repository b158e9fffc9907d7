#include "shell/gtk/app_scheme.h"

#include "shell/content_policy.h"

#include <libsoup/soup.h>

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

// A reply's bytes, handed to WebKit without a copy: the stream owns the string.
void finish_bytes(WebKitURISchemeRequest* request, std::string body) {
  auto* owned = new std::string(std::move(body));
  GBytes* bytes = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                             [](gpointer s) { delete static_cast<std::string*>(s); }, owned);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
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
