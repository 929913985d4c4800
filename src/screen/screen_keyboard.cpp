#include "screen/screen_ops.hpp"

namespace brax {
namespace {

constexpr std::uint8_t kEnter = 13, kBackspace = 8;

}  // namespace

std::string ScreenOps::ReadKey() {
  PollPoint();
  if (const std::optional<char> scan = keys_.TakeSecondHalf()) return {*scan};
  if (keys_.empty()) keys_.PollPlatform(platform_);
  return keys_.TakeAsText();
}

char ScreenOps::WaitKeyChar() {
  PollPoint();
  if (const std::optional<char> scan = keys_.TakeSecondHalf()) return *scan;
  while (keys_.empty()) WaitUntil(kForever);
  return keys_.TakeAsChar();
}

std::string ScreenOps::ReadLine(std::string_view prompt, const LineOptions& options) {
  // The second half of a special key read by an earlier question is no typing.
  keys_.DropSecondHalf();
  PrintText(prompt, Ending::Stay);
  const bool secret = options.secret || options.masked;
  if (observer_) observer_->OnLineStart(console_.row(), console_.column(), secret);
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
        console_.RubOut();
      }
      continue;
    }
    if (c < 32 || options.refused.find(static_cast<char>(c)) != std::string_view::npos) continue;
    // The line ends at the end of the row: typing never wraps or scrolls.
    if (console_.PastRowEnd()) continue;
    line += static_cast<char>(c);
    console_.Echo(options.masked ? '*' : c);
  }
  console_.LineEnd();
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
