#pragma once
// Long argument texts reach the window in pieces. WebKit's message handler takes a
// string in one piece on the main loop, and converting a 10 MB text there held the loop
// for hundreds of milliseconds; the page's bridge therefore sends a text longer than
// about a megabyte in pieces, each posted once the one before it is answered:
//   [command, piece, call, offset, total]
// `call` names the call among the page's calls, `offset` is the piece's place in the
// whole text and `total` the whole text's length (both in UTF-16 units, as the page
// counts), and no piece ends inside a surrogate pair. A piece of offset -1 gives the
// call up. Each piece but the last is answered with an empty text; the last with the
// call's reply envelope; a refusal at any piece ends the call.
//
// The call takes its place in arrival order with its first piece (Bridge::open), so
// calls the page makes after it run after it, as they would with the text in one piece.
// The joined text is what the command would have received in one piece, and it meets
// the same limits with the same sentences: the command's limit on the whole length
// (checked from `total` at the first piece) and on its UTF-8 bytes (once joined).

#include "shell/bridge.h"
#include "shell/program.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tolvar::shell {

// At most this much argument text waits for its remaining pieces, over all calls.
inline constexpr std::size_t kMaxWaitingArgumentBytes = 1024u * 1024u * 1024u;

// A piece's place, before its text is read out of the script engine.
struct ArgumentPiece {
  std::string command;
  std::string call;
  double offset = 0;  // UTF-16 units before the piece; -1 gives the call up
  double total = 0;   // UTF-16 units of the whole text
  double units = 0;   // UTF-16 units of this piece
};

class ArgumentPieces {
 public:
  // The piece's text as UTF-8, read only when the piece is taken.
  using ReadText = std::function<ArgumentText()>;

  ArgumentPieces(const Program& program, Bridge& bridge, std::size_t waiting_limit = kMaxWaitingArgumentBytes)
      : program_(program), bridge_(bridge), waiting_limit_(waiting_limit) {}
  ~ArgumentPieces() { clear(); }
  ArgumentPieces(const ArgumentPieces&) = delete;
  ArgumentPieces& operator=(const ArgumentPieces&) = delete;

  // Takes one piece; `deliver` runs exactly once, on the main loop: with "" when the
  // next piece may come, else with the call's reply envelope.
  void take(const ArgumentPiece& piece, const ReadText& read, Bridge::Deliver deliver);
  // Gives up every call still waiting for pieces (the page that sent them has gone).
  void clear();
  // Calls waiting for pieces, and the bytes they hold.
  std::size_t waiting_calls() const { return calls_.size(); }
  std::size_t waiting_bytes() const { return waiting_bytes_; }

 private:
  struct Waiting {
    std::string command;
    Bridge::Ticket ticket = 0;
    double total = 0;
    double received = 0;
    std::size_t limit = 0;
    std::size_t bytes = 0;  // UTF-8 bytes received, kept or not
    std::string text;       // emptied once `bytes` passes `limit`
  };
  void give_up(const std::string& call);

  const Program& program_;
  Bridge& bridge_;
  std::size_t waiting_limit_;
  std::size_t waiting_bytes_ = 0;
  std::unordered_map<std::string, Waiting> calls_;
};

}  // namespace tolvar::shell
