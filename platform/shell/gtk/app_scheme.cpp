#include "shell/gtk/app_scheme.h"

#include "shell/content_policy.h"

#include <libsoup/soup.h>

#include <string>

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

void serve(WebKitURISchemeRequest* request, gpointer data) {
  const Program& program = *static_cast<const Program*>(data);
  const embed::FileTable& files = *program.files();
  gchar* path = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr);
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

void register_app_scheme(WebKitWebContext* context, const Program& program) {
  webkit_web_context_register_uri_scheme(context, "app", &serve, const_cast<Program*>(&program), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "app");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "app");
}

}  // namespace tolvar::shell::gtk
