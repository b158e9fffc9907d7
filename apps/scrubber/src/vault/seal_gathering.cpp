/*
 * Collects long texts in pieces under random identifiers and hands each over joined, once. A
 * gathering leaves the map through finish, give_up, clear or an append past the limit, and from
 * then on append and finish answer kGatheringGone for it. One mutex guards the map and a byte
 * count that all gatherings share, so the pieces of one reduce the room left for the others.
 */
#include "vault/seal_gathering.h"

#include <sodium.h>

#include <array>

namespace scrubber {
using tolvar::fail;

namespace {

// Zeroed before the swap releases the buffer, since releasing alone would leave the characters in
// memory.
void wipe(std::string& text) {
  if (!text.empty()) sodium_memzero(text.data(), text.size());
  std::string().swap(text);
}

std::string random_id() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // 16 bytes give 32 hex digits; the extra place takes the terminator sodium_bin2hex writes, which
  // pop_back removes.
  std::string hex(bytes.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
  hex.pop_back();
  return hex;
}

}  // namespace

GatheredText::~GatheredText() { wipe(text); }

std::string too_large_to_seal(std::size_t limit_bytes) {
  return "The text to seal is larger than the " + std::to_string(limit_bytes / (1024u * 1024u)) +
         " MiB that can be sealed; nothing was written.";
}

tolvar::Result<std::string> SealGathering::open(SealTarget target) {
  if (sodium_init() < 0) return fail(std::string("Could not start the cipher."));
  std::lock_guard<std::mutex> lock(mutex_);
  if (open_.size() >= most_open_) return fail(std::string(kTooManyGatherings));
  std::string id = random_id();
  while (open_.count(id) != 0) id = random_id();
  open_.emplace(id, Open{std::move(target), {}, 0});
  return id;
}

tolvar::Status SealGathering::append(const std::string& id, std::string_view piece) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = open_.find(id);
  if (it == open_.end()) return fail(std::string(kGatheringGone));
  // held_bytes_ never passes limit_bytes_, so the subtraction cannot wrap. With a limit of 10 and
  // 7 held, a piece of 3 fits and one of 4 drops the whole gathering.
  if (piece.size() > limit_bytes_ - held_bytes_) {
    drop_locked(it);
    return fail(too_large_to_seal(limit_bytes_));
  }
  if (piece.empty()) return {};
  it->second.pieces.emplace_back(piece);
  it->second.bytes += piece.size();
  held_bytes_ += piece.size();
  return {};
}

tolvar::Result<GatheredText> SealGathering::finish(const std::string& id) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto it = open_.find(id);
  if (it == open_.end()) return fail(std::string(kGatheringGone));
  // Taken out of the map under the lock, so a second finish finds nothing.
  Open taken = std::move(it->second);
  open_.erase(it);
  lock.unlock();
  // Joined outside the lock; the pieces count as held until each is wiped.
  GatheredText whole;
  whole.target = std::move(taken.target);
  // Reserved in full, so append never reallocates and leaves an unwiped partial copy in freed
  // memory.
  whole.text.reserve(taken.bytes);
  for (std::string& piece : taken.pieces) {
    whole.text.append(piece);
    const std::size_t size = piece.size();
    wipe(piece);
    std::lock_guard<std::mutex> relock(mutex_);
    held_bytes_ -= size;
  }
  return whole;
}

void SealGathering::drop_locked(std::unordered_map<std::string, Open>::iterator it) {
  for (std::string& piece : it->second.pieces) wipe(piece);
  held_bytes_ -= it->second.bytes;
  open_.erase(it);
}

void SealGathering::give_up(const std::string& id) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = open_.find(id);
  if (it != open_.end()) drop_locked(it);
}

void SealGathering::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  while (!open_.empty()) drop_locked(open_.begin());
}

std::size_t SealGathering::open_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return open_.size();
}

std::size_t SealGathering::held_bytes() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return held_bytes_;
}

}  // namespace scrubber
