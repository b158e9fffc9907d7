#include "shell/page_scripts.h"

#include "shell/reply_bytes.h"

namespace tolvar::shell {
namespace {

// A reply that is bytes comes as {"ok":true,"bytes":TOKEN,"size":N}; the page fetches
// the bytes once from its own origin and its caller receives a Uint8Array. In the window
// a long reply text comes as {"ok":true,"text":TOKEN,"size":N} (envelope_for_page) and is
// fetched the same way.
std::string with_reply_bytes_path(std::string script) {
  const std::string_view mark = "REPLY_BYTES_PATH";
  script.replace(script.find(mark), mark.size(), kReplyBytesPath);
  return script;
}

}  // namespace

std::string window_bridge_script() {
  // A text longer than a piece (about a megabyte) goes in pieces, each posted once the
  // one before it is answered (argument_pieces.h), never cut inside a surrogate pair;
  // its first piece is posted before invoke returns, so the call keeps its place among
  // the page's calls. A shorter text goes whole.
  return with_reply_bytes_path(R"JS((() => {
  const channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tolvar;
  if (!channel) return;
  const PIECE = 1048576;
  let calls = 0;
  const inPieces = async (command, text) => {
    const call = String(++calls);
    for (let at = 0; ; ) {
      let end = Math.min(at + PIECE, text.length);
      const unit = text.charCodeAt(end - 1);
      if (end < text.length && unit >= 0xd800 && unit <= 0xdbff) end -= 1;
      let answer;
      try {
        answer = await channel.postMessage([command, text.slice(at, end), call, at, text.length]);
      } catch (error) {
        channel.postMessage([command, '', call, -1, text.length]).catch(() => {});
        throw error;
      }
      if (answer !== '') return answer;
      at = end;
    }
  };
  const fetched = async (token) => {
    const response = await fetch('REPLY_BYTES_PATH' + token, { cache: 'no-store' });
    if (!response.ok) throw 'The reply could not be read from the program. Try again.';
    return response.arrayBuffer();
  };
  const invoke = (command, args) => {
    const name = String(command);
    const text = JSON.stringify(args === undefined ? {} : args);
    const sent = typeof text === 'string' && text.length > PIECE ? inPieces(name, text) : channel.postMessage([name, text]);
    return sent.then(async (answer) => {
      let reply = JSON.parse(answer);
      // A long reply text waits apart too, as the envelope's UTF-8 bytes.
      if (typeof reply.text === 'string') reply = JSON.parse(new TextDecoder().decode(await fetched(reply.text)));
      if (reply.ok) return typeof reply.bytes === 'string' ? new Uint8Array(await fetched(reply.bytes)) : reply.value;
      throw reply.error;
    });
  };
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, kind: 'window' }) });
})();)JS");
}

std::string testhost_bridge_script(std::string_view token) {
  std::string script = with_reply_bytes_path(R"JS((() => {
  const token = 'TOKEN';
  const replyBytes = async (bytesToken) => {
    const response = await fetch('REPLY_BYTES_PATH' + bytesToken, { headers: { 'x-tolvar-token': token }, cache: 'no-store' });
    if (!response.ok) throw 'The reply could not be read from the program. Try again.';
    return new Uint8Array(await response.arrayBuffer());
  };
  const invoke = async (command, args) => {
    const response = await fetch('/invoke/' + encodeURIComponent(String(command)), {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
      body: JSON.stringify(args === undefined ? {} : args),
    });
    // Read whole, then decoded as UTF-8 in one call: the host sends its replies as
    // ASCII (escapes for other characters), which the decoder takes fastest.
    const reply = JSON.parse(new TextDecoder().decode(await response.arrayBuffer()));
    if (reply.ok) return typeof reply.bytes === 'string' ? replyBytes(reply.bytes) : reply.value;
    throw reply.error;
  };
  Object.defineProperty(window, '__TOLVAR__', { value: Object.freeze({ invoke, kind: 'testhost' }) });
})();)JS");
  script.replace(script.find("TOKEN"), 5, token);
  return script;
}

}  // namespace tolvar::shell
