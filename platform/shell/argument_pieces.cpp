/*
 * Joins an argument text that arrives in pieces and hands the whole to the bridge. The first piece
 * opens a ticket there, later ones append to the call's entry in calls_, and the last completes or
 * drops the ticket. waiting_bytes_ equals the summed sizes of the texts held in calls_, so code
 * that changes or removes an entry must adjust it too.
 */
#include "shell/argument_pieces.h"

#include <algorithm>
#include <utility>

namespace tolvar::shell {
namespace {

std::string refusal(std::string sentence) { return reply_envelope(fail_with(OrderedJson(std::move(sentence)))); }

constexpr std::string_view kInvalidCall = "Invalid call: expected a command and its arguments.";
constexpr std::string_view kTooMuchWaiting =
    "Invalid call: too much argument text is waiting for its remaining pieces; try again once other work has ended.";

// The range test comes first because casting a negative, NaN or too large double to an integer is
// undefined; 2.5 casts to 2 and fails the comparison.
bool whole_units(double n) { return n >= 0 && n <= 9007199254740991.0 && n == static_cast<double>(static_cast<std::uint64_t>(n)); }

}  // namespace

void ArgumentPieces::give_up(const std::string& call) {
  const auto it = calls_.find(call);
  if (it == calls_.end()) return;
  waiting_bytes_ -= it->second.text.size();
  // Copied out because the erase destroys the entry; drop() comes last since it can run queued
  // commands.
  const Bridge::Ticket ticket = it->second.ticket;
  calls_.erase(it);
  bridge_.drop(ticket);
}

void ArgumentPieces::clear() {
  while (!calls_.empty()) give_up(calls_.begin()->first);
}

void ArgumentPieces::take(const ArgumentPiece& piece, const ReadText& read, Bridge::Deliver deliver) {
  if (piece.offset == -1) {
    give_up(piece.call);
    return deliver(std::string());
  }
  auto it = calls_.find(piece.call);
  const bool first = piece.offset == 0 && it == calls_.end();
  const bool fits = whole_units(piece.offset) && whole_units(piece.total) && piece.offset + piece.units <= piece.total;
  // After a 6-unit piece of 10, only offset 6 follows; a repeated or skipped piece ends the call.
  const bool follows = it != calls_.end() && it->second.command == piece.command && it->second.received == piece.offset &&
                       it->second.total == piece.total;
  if (!fits || (!first && !follows)) {
    give_up(piece.call);
    return deliver(refusal(std::string(kInvalidCall)));
  }
  if (first) {
    // As with a text in one piece: a length above the command's limit is refused before
    // anything is read (each UTF-16 unit is at least one UTF-8 byte).
    const std::size_t limit = program_.argument_limit(piece.command);
    if (piece.total > static_cast<double>(limit)) {
      return deliver(refusal(too_large_arguments(piece.command, static_cast<std::size_t>(piece.total), limit)));
    }
    const auto ticket = bridge_.open(piece.command, deliver);
    // open() has already sent its refusal through `deliver`.
    if (!ticket) return;
    Waiting call{piece.command, *ticket, piece.total, 0, limit, 0, {}};
    call.text.reserve(std::min(static_cast<std::size_t>(piece.total), limit));
    it = calls_.emplace(piece.call, std::move(call)).first;
  }
  Waiting& call = it->second;
  const ArgumentText text = read();
  const std::string_view bytes = text.view();
  call.bytes += bytes.size();
  call.received += piece.units;
  if (call.bytes > call.limit) {
    // Past the limit: the rest is only counted, for the refusal's figure.
    waiting_bytes_ -= call.text.size();
    // Swapping frees the buffer, which clear() need not do.
    std::string().swap(call.text);
  } else {
    if (waiting_bytes_ + bytes.size() > waiting_limit_) {
      give_up(piece.call);
      return deliver(refusal(std::string(kTooMuchWaiting)));
    }
    call.text.append(bytes);
    waiting_bytes_ += bytes.size();
  }
  if (call.received < call.total) return deliver(std::string());
  // Moved out and erased first, as complete() may run commands before it returns.
  Waiting done = std::move(call);
  calls_.erase(it);
  waiting_bytes_ -= done.text.size();
  // With a limit of 100, 60 units of three bytes each pass the check on `total` but make 180 bytes
  // here.
  if (done.bytes > done.limit) {
    bridge_.drop(done.ticket);
    return deliver(refusal(too_large_arguments(done.command, done.bytes, done.limit)));
  }
  bridge_.complete(done.ticket, ArgumentText(std::move(done.text)), std::move(deliver));
}

}  // namespace tolvar::shell
