#include "shell/page_scripts.h"

namespace tolvar::shell {

std::string window_bridge_script() {
  return R"JS((() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tolvar;
  if (!channel) return;
  const invoke = (command, args) =>
    channel.postMessage([String(command), JSON.stringify(args === undefined ? {} : args)])
      .then((text) => {
        const reply = JSON.parse(text);
        if (reply.ok) return reply.value;
        throw reply.error;
      });
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, kind: 'window' }) });
})();)JS";
}

std::string testhost_bridge_script(std::string_view token) {
  std::string script = R"JS((() => {
  const token = 'TOKEN';
  const invoke = async (command, args) => {
    const response = await fetch('/invoke/' + encodeURIComponent(String(command)), {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
      body: JSON.stringify(args === undefined ? {} : args),
    });
    // Read whole, then decoded as UTF-8 in one call: the host sends its replies as
    // ASCII (escapes for other characters), which the decoder takes fastest.
    const reply = JSON.parse(new TextDecoder().decode(await response.arrayBuffer()));
    if (reply.ok) return reply.value;
    throw reply.error;
  };
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, kind: 'testhost' }) });
})();)JS";
  script.replace(script.find("TOKEN"), 5, token);
  return script;
}

}  // namespace tolvar::shell
