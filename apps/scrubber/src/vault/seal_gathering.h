#pragma once
// The text of a long sealed file (a run's detailed report) gathered piece by piece, so
// the page never sends it whole: the page opens a gathering for one file, appends
// pieces in order and finishes it, which hands the whole text over once, for sealing.
// Every piece is wiped when it is let go (finished, given up, refused or cleared), as
// the text holds the client's original values. All members may be called from any
// thread.

#include "native/result.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scrubber {

// Where the gathered text goes once it is sealed.
struct SealTarget {
  std::string path;
  bool overwrite = false;
};

// The whole text of a finished gathering and its target. The text is wiped when
// this is destroyed.
struct GatheredText {
  SealTarget target;
  std::string text;
  GatheredText() = default;
  GatheredText(GatheredText&&) = default;
  GatheredText& operator=(GatheredText&&) = delete;
  GatheredText(const GatheredText&) = delete;
  ~GatheredText();
};

inline constexpr std::string_view kGatheringGone =
    "The text to seal was given up before it was finished (the page was reloaded or the export stopped); nothing was "
    "written.";
inline constexpr std::string_view kTooManyGatherings = "Too many files are being sealed at once; nothing was written.";
// The refusal of a text past `limit_bytes`, which gives its gathering up.
std::string too_large_to_seal(std::size_t limit_bytes);

class SealGathering {
 public:
  // `limit_bytes`: the most text all open gatherings hold together; `most_open`: how
  // many may be open at once.
  SealGathering(std::size_t limit_bytes, std::size_t most_open) : limit_bytes_(limit_bytes), most_open_(most_open) {}
  ~SealGathering() { clear(); }
  SealGathering(const SealGathering&) = delete;
  SealGathering& operator=(const SealGathering&) = delete;

  // A new gathering for `target`; its identifier is random and names it in the calls below.
  tolvar::Result<std::string> open(SealTarget target);
  // Appends a piece. A piece that takes the held text past the limit gives the
  // gathering up and answers too_large_to_seal.
  tolvar::Status append(const std::string& id, std::string_view piece);
  // The whole text, joined in one buffer of its exact size; the gathering is closed.
  tolvar::Result<GatheredText> finish(const std::string& id);
  // Gives one gathering up (an unknown one is no error).
  void give_up(const std::string& id);
  // Gives every gathering up: the page that opened them has gone.
  void clear();

  std::size_t open_count() const;
  std::size_t held_bytes() const;

 private:
  struct Open {
    SealTarget target;
    std::vector<std::string> pieces;
    std::size_t bytes = 0;
  };
  // Wipes and drops one gathering; the caller holds the lock.
  void drop_locked(std::unordered_map<std::string, Open>::iterator it);

  const std::size_t limit_bytes_;
  const std::size_t most_open_;
  mutable std::mutex mutex_;
  std::size_t held_bytes_ = 0;
  std::unordered_map<std::string, Open> open_;
};

}  // namespace scrubber
