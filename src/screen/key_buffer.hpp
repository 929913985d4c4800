#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "screen/screen_observer.hpp"

namespace brax {

// The keys typed and not yet read. A special key reads as two characters, a
// zero and its scan code; the scan code waits here as the second half.
class KeyBuffer {
 public:
  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

  // Keys the platform delivered, in order, behind those already waiting.
  void Pull(std::vector<Key>& arrived) {
    if (arrived.empty()) return;
    for (const Key& key : arrived) keys_.push_back(key);
    arrived.clear();
  }
  // Takes what the platform has without waiting.
  void PollPlatform(Platform& platform);

  bool empty() const { return keys_.empty(); }
  // Nothing at all to read: no key and no second half.
  bool idle() const { return keys_.empty() && !second_half_; }
  std::size_t waiting() const { return keys_.size() + (second_half_ ? 1 : 0); }

  // The scan code of a special key whose zero was read, if one waits.
  std::optional<char> TakeSecondHalf();
  void DropSecondHalf() { second_half_.reset(); }
  // The next key whole: empty when none waits, a zero and the scan code for a
  // special key.
  std::string TakeAsText();
  // The next key as one character, with a key waiting: a special key gives
  // its zero now and keeps its scan code as the second half.
  char TakeAsChar();

 private:
  std::optional<Key> TakeKey();

  std::deque<Key> keys_;
  std::optional<std::uint8_t> second_half_;
  ScreenObserver* observer_ = nullptr;
};

}  // namespace brax
