#pragma once
// The script that gives a page its bridge, window.__TOLVAR__ = {invoke, kind},
// before any of the page's own scripts run. invoke(command, args) resolves with
// the reply value and rejects with the error value exactly as the command gave it.

#include <string>
#include <string_view>

namespace tolvar::shell {

// For the window: a document-start user script over the reply-capable message
// handler named kMessageHandlerName.
inline constexpr const char* kMessageHandlerName = "tolvar";
std::string window_bridge_script();

// For the test host's page: fetch() to POST /invoke/<command> with the token.
std::string testhost_bridge_script(std::string_view token);

}  // namespace tolvar::shell
