#include "screen/screen_ops.hpp"

namespace brax {
namespace {

constexpr std::uint8_t kEnter = 13, kBackspace = 8;

}  // namespace

std::optional<Key> ScreenOps::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  if (observer_) observer_->OnKey(key);
  return key;
}

std::string ScreenOps::ReadKey() {
  PollPoint();
  if (pending_scan_) {
    const char scan = static_cast<char>(*pending_scan_);
    pending_scan_.reset();
    return std::string(1, scan);
  }
  if (keys_.empty()) {
    std::vector<Key> arrived;
    platform_.PollKeys(arrived);
    PullKeys(arrived);
  }
  const std::optional<Key> key = TakeKey();
  if (!key) return {};
  if (key->IsSpecial()) return std::string{'\0', static_cast<char>(key->scan)};
  return std::string(1, static_cast<char>(key->code));
}

char ScreenOps::WaitKeyChar() {
  PollPoint();
  if (pending_scan_) {
    const char scan = static_cast<char>(*pending_scan_);
    pending_scan_.reset();
    return scan;
  }
  while (keys_.empty()) WaitUntil(kForever);
  const Key key = *TakeKey();
  // A special key reads as a zero character now and its scan code next.
  if (key.IsSpecial()) {
    pending_scan_ = key.scan;
    return '\0';
  }
  return static_cast<char>(key.code);
}

std::string ScreenOps::ReadLine(std::string_view prompt, bool masked, std::string_view refused,
                                bool secret) {
  // The second half of a special key read by an earlier question is no typing.
  pending_scan_.reset();
  PrintText(prompt, Ending::Stay);
  secret = secret || masked;
  if (observer_) observer_->OnLineStart(cursor_row_, cursor_column_, secret);
  std::string line;
  for (;;) {
    const auto c = static_cast<std::uint8_t>(WaitKeyChar());
    if (c == 0) {  // special keys have no place in a typed line
      WaitKeyChar();
      continue;
    }
    if (c == kEnter) break;
    if (c == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        --cursor_column_;
        WriteChar(' ');
        --cursor_column_;
        FlushRun();
      }
      continue;
    }
    if (c < 32 || refused.find(static_cast<char>(c)) != std::string_view::npos) continue;
    // The line ends at the end of the row: typing never wraps or scrolls.
    if (cursor_column_ > mode_->columns) continue;
    line += static_cast<char>(c);
    WriteChar(masked ? '*' : c);
    FlushRun();
  }
  LineEnd();
  if (observer_) observer_->OnLineEntered(line, secret);
  return line;
}

void ScreenOps::WaitForKey() {
  while (!ReadKey().empty()) {
  }
  for (;;) {
    if (!ReadKey().empty()) return;
    WaitUntil(kForever);
  }
}

}  // namespace brax
