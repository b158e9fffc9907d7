#pragma once
// Replies that are bytes (a file the page reads whole) travel apart from the reply
// text. The bridge keeps them under a one-time token and answers the page with a small
// envelope naming it, {"ok":true,"bytes":"TOKEN","size":N}; the page's bridge fetches
// them from the reserved path kReplyBytesPath + TOKEN of its own origin (the window's
// app:// scheme, the test host's loopback server) as an ArrayBuffer. Each token is
// served once and then forgotten; unused ones are dropped when the page goes and after
// a short time. Without a store (native tests, in-process callers) a bytes reply is
// one Base64 string, as any reply text.

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tolvar::shell {

// The path, on the page's own origin, under which a reply's bytes are fetched.
inline constexpr std::string_view kReplyBytesPath = "/__tolvar/reply-bytes/";

// The envelope that tells the page where its reply's bytes wait.
std::string bytes_envelope(std::string_view token, std::size_t size);

// A reply text this long reaches the window's page the same way: a script string made
// of it in the window's own process stayed there until that process's script engine next
// collected (after a company's 38 MB load, two mappings of its size for up to 30 s).
inline constexpr std::size_t kLongReplyBytes = 1024 * 1024;

class ReplyByteStore;
// What the window sends its page for `envelope`: the envelope itself, or, from
// kLongReplyBytes on, {"ok":true,"text":"TOKEN","size":N} with the envelope kept in
// `store` under TOKEN; the page fetches it as bytes and reads them as the envelope.
std::string envelope_for_page(std::string envelope, ReplyByteStore& store);

// Bytes waiting for their page, each under a random single-use token. Thread-safe: a
// task-pool command keeps its reply from its worker, the page takes it on the main loop
// (the window) or on a connection's thread (the test host).
class ReplyByteStore {
 public:
  using Clock = std::chrono::steady_clock;
  // How long bytes wait for their page; a page fetches them as soon as the envelope
  // arrives, so this only bounds what a page that never asked leaves behind.
  static constexpr Clock::duration kKeepFor = std::chrono::seconds(60);

  explicit ReplyByteStore(Clock::duration keep_for = kKeepFor, std::function<Clock::time_point()> now = Clock::now);

  // Keeps `bytes` and answers their token: 32 random bytes from the system's
  // cryptographic source, as 64 hexadecimal digits.
  std::string put(std::string bytes);
  // The bytes of `token`, handed over once: nothing for an unknown, used or expired token.
  std::optional<std::string> take(std::string_view token);
  // Drops every waiting reply (the page that would fetch them went away).
  void clear();
  // Drops what has waited its time (every other call does too; a transport calls this
  // now and then so that a page that never asks frees its replies' memory).
  void drop_expired();
  // How many replies wait (expired ones are dropped first).
  std::size_t waiting();

 private:
  struct Kept {
    std::string bytes;
    Clock::time_point since;
  };
  void drop_expired_at(Clock::time_point now);

  Clock::duration keep_for_;
  std::function<Clock::time_point()> now_;
  std::mutex mutex_;
  std::unordered_map<std::string, Kept> kept_;
};

}  // namespace tolvar::shell
