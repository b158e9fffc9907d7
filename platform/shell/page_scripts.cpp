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
  const hex = '0123456789abcdef';
  // The reply's text taken as its bytes arrive, kept all ASCII: each run of bytes above
  // 0x7f (which JSON text holds only inside strings) becomes the \uXXXX escapes of the
  // characters it decodes to, exactly as a UTF-8 decoder of the whole text gives them
  // (a malformed sequence as U+FFFD). The parsed value is the same, and a reply of tens
  // of megabytes with a few dashes in it is decoded and parsed as one-byte text, which
  // Chromium does several times faster than two-byte text.
  const asciiJson = () => {
    const decoder = new TextDecoder();
    const parts = [];
    let run = [];
    const endRun = () => {
      const bytes = new Uint8Array(run.reduce((n, part) => n + part.length, 0));
      let at = 0;
      for (const part of run) {
        bytes.set(part, at);
        at += part.length;
      }
      run = [];
      const text = decoder.decode(bytes);
      let escaped = '';
      for (let k = 0; k < text.length; k++) {
        const c = text.charCodeAt(k);
        escaped += '\\u' + hex[c >> 12] + hex[(c >> 8) & 15] + hex[(c >> 4) & 15] + hex[c & 15];
      }
      parts.push(escaped);
    };
    return {
      add(chunk) {
        const n = chunk.length;
        for (let i = 0; i < n; ) {
          let j = i;
          while (j < n && chunk[j] < 0x80) j++;
          if (j > i) {
            if (run.length) endRun();
            parts.push(decoder.decode(chunk.subarray(i, j)));
          }
          for (i = j; i < n && chunk[i] >= 0x80; ) i++;
          if (i > j) run.push(chunk.slice(j, i));
        }
      },
      text() {
        if (run.length) endRun();
        return parts.join('');
      },
    };
  };
  const invoke = async (command, args) => {
    const response = await fetch('/invoke/' + encodeURIComponent(String(command)), {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
      body: JSON.stringify(args === undefined ? {} : args),
    });
    const text = asciiJson();
    if (response.body) {
      const reader = response.body.getReader();
      for (let part = await reader.read(); !part.done; part = await reader.read()) text.add(part.value);
    }
    const reply = JSON.parse(text.text());
    if (reply.ok) return reply.value;
    throw reply.error;
  };
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, kind: 'testhost' }) });
})();)JS";
  script.replace(script.find("TOKEN"), 5, token);
  return script;
}

}  // namespace tolvar::shell
