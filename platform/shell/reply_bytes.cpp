/*
 * Keeps reply bytes in memory under random tokens until the page fetches them, and writes the
 * small envelopes that name those tokens. envelope_for_page moves a long envelope into the store
 * through put and returns its token and size instead; take later hands the bytes over and erases
 * the entry. The store's calls share one map behind one mutex, and put, take, drop_expired and
 * waiting sweep out expired entries before their own work.
 */
#include "shell/reply_bytes.h"

#include <sodium.h>

#include <stdexcept>

namespace tolvar::shell {
namespace {

std::string random_token() {
  if (sodium_init() < 0) throw std::runtime_error("the system's random source is unavailable");
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

// {"ok":true,"<member>":"TOKEN","size":N}: where what waits for the page is, and how big.
std::string waiting_envelope(std::string_view member, std::string_view token, std::size_t size) {
  // The token is hexadecimal: nothing in it needs an escape.
  return R"({"ok":true,")" + std::string(member) + R"(":")" + std::string(token) + R"(","size":)" + std::to_string(size) + "}";
}

}  // namespace

std::string bytes_envelope(std::string_view token, std::size_t size) { return waiting_envelope("bytes", token, size); }

std::string envelope_for_page(std::string envelope, ReplyByteStore& store) {
  if (envelope.size() < kLongReplyBytes) return envelope;
  // Read before the move below, since put takes the string over and the page must be told the full
  // length.
  const std::size_t size = envelope.size();
  return waiting_envelope("text", store.put(std::move(envelope)), size);
}

ReplyByteStore::ReplyByteStore(Clock::duration keep_for, std::function<Clock::time_point()> now)
    : keep_for_(keep_for), now_(std::move(now)) {}

// Callers already hold mutex_; locking it again here would deadlock. An entry expires at exactly
// keep_for_: with 60 s, one kept at 10 s is gone at 70 s.
void ReplyByteStore::drop_expired_at(Clock::time_point now) {
  std::erase_if(kept_, [&](const auto& entry) { return now - entry.second.since >= keep_for_; });
}

std::string ReplyByteStore::put(std::string bytes) {
  std::string token = random_token();
  const auto now = now_();
  std::lock_guard lock(mutex_);
  drop_expired_at(now);
  kept_.insert_or_assign(token, Kept{std::move(bytes), now});
  return token;
}

std::optional<std::string> ReplyByteStore::take(std::string_view token) {
  const auto now = now_();
  std::lock_guard lock(mutex_);
  drop_expired_at(now);
  const auto found = kept_.find(std::string(token));
  if (found == kept_.end()) return std::nullopt;
  std::string bytes = std::move(found->second.bytes);
  kept_.erase(found);
  return bytes;
}

void ReplyByteStore::clear() {
  // Declared outside the locked block so that the strings are freed after the mutex is released,
  // and other threads don't wait for that.
  std::unordered_map<std::string, Kept> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(kept_);
  }
}

void ReplyByteStore::drop_expired() {
  const auto now = now_();
  std::lock_guard lock(mutex_);
  drop_expired_at(now);
}

std::size_t ReplyByteStore::waiting() {
  const auto now = now_();
  std::lock_guard lock(mutex_);
  drop_expired_at(now);
  return kept_.size();
}

}  // namespace tolvar::shell
