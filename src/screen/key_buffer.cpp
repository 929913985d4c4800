/*
 * Moves keys from the platform into the queue and hands them out whole or in halves; an observer,
 * if set, hears of each key as it leaves the queue.
 */
#include "screen/key_buffer.hpp"

namespace brax {

void KeyBuffer::PollPlatform(Platform& platform) {
  std::vector<Key> arrived;
  platform.PollKeys(arrived);
  Pull(arrived);
}

std::optional<Key> KeyBuffer::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  if (observer_) observer_->OnKey(key);
  return key;
}

std::optional<char> KeyBuffer::TakeSecondHalf() {
  if (!second_half_) return std::nullopt;
  const char scan = static_cast<char>(*second_half_);
  second_half_.reset();
  return scan;
}

std::string KeyBuffer::TakeAsText() {
  const std::optional<Key> key = TakeKey();
  if (!key) return {};
  if (key->IsSpecial()) return std::string{'\0', static_cast<char>(key->scan)};
  return {static_cast<char>(key->code)};
}

char KeyBuffer::TakeAsChar() {
  // With no key waiting, value() throws std::bad_optional_access.
  const Key key = TakeKey().value();
  if (key.IsSpecial()) {
    // Replaces a half still unread, so that one must be taken first.
    second_half_ = key.scan;
    return '\0';
  }
  return static_cast<char>(key.code);
}

}  // namespace brax
