#include "shell/page_scripts.h"

namespace tolvar::shell {

std::string window_bridge_script() {
  return R"JS((() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tolvar;
  if (!channel) return;
  const answer = (text) => {
    const reply = JSON.parse(text);
    if (reply.ok) return reply.value;
    throw reply.error;
  };
  // The argument object as JSON text the caller already wrote: passed on as it stands.
  const invokeJson = (command, argsJson) => channel.postMessage([String(command), String(argsJson)]).then(answer);
  const invoke = (command, args) => invokeJson(command, JSON.stringify(args === undefined ? {} : args));
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, invokeJson, kind: 'window' }) });
})();)JS";
}

std::string testhost_bridge_script(std::string_view token) {
  std::string script = R"JS((() => {
  const token = 'TOKEN';
  // The argument object as JSON text the caller already wrote: sent as it stands.
  const invokeJson = async (command, argsJson) => {
    const response = await fetch('/invoke/' + encodeURIComponent(String(command)), {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
      body: String(argsJson),
    });
    // Read whole, then decoded as UTF-8 in one call: the host sends its replies as
    // ASCII (escapes for other characters), which the decoder takes fastest.
    const reply = JSON.parse(new TextDecoder().decode(await response.arrayBuffer()));
    if (reply.ok) return reply.value;
    throw reply.error;
  };
  const invoke = (command, args) => invokeJson(command, JSON.stringify(args === undefined ? {} : args));
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, invokeJson, kind: 'testhost' }) });
})();)JS";
  script.replace(script.find("TOKEN"), 5, token);
  return script;
}

}  // namespace tolvar::shell
