#include "recorder/key_recorder.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace brax {
namespace {

struct SpecialName {
  std::uint8_t scan;
  std::string_view name;
};

constexpr std::array<SpecialName, 22> kSpecialNames{{
    {scan::Up, "Up"},     {scan::Down, "Down"}, {scan::Left, "Left"}, {scan::Right, "Right"},
    {scan::Home, "Home"}, {scan::End, "End"},   {scan::PgUp, "PgUp"}, {scan::PgDn, "PgDn"},
    {scan::Ins, "Ins"},   {scan::Del, "Del"},   {59, "F1"},           {60, "F2"},
    {61, "F3"},           {62, "F4"},           {63, "F5"},           {64, "F6"},
    {65, "F7"},           {66, "F8"},           {67, "F9"},           {68, "F10"},
    {scan::F11, "F11"},   {scan::F12, "F12"},
}};

// Replays must keep the visit no longer than this many virtual seconds; the
// runner's own default is an hour, shorter than a long evening at the table.
constexpr int kReplaySecondsLimit = 86400;

// Text for a comment line: one line, whatever the detail holds.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  return text;
}

// A folder as the replay's command names it: whole, so that it can be run
// from anywhere.
std::string FullPath(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(path, error);
  if (error) full = path;
  full = full.lexically_normal();
  if (full.has_relative_path() && full.filename().empty()) full = full.parent_path();
  return full.string();
}

}  // namespace

std::string KeyLine(const Key& key) {
  if (key.IsSpecial()) {
    for (const SpecialName& special : kSpecialNames) {
      if (special.scan == key.scan) return "key " + std::string(special.name);
    }
    return {};
  }
  switch (key.code) {
    case 13:
      return "key Enter";
    case 27:
      return "key Esc";
    case 8:
      return "key Backspace";
    case 9:
      return "key Tab";
    case ' ':  // a blank at the end of a line is easily lost
      return "key Space";
    default:
      break;
  }
  // Control codes would break the line, and other bytes would make the script
  // a file of the PC character set rather than plain text.
  if (key.code < 32 || key.code > 126) {
    char text[16];
    std::snprintf(text, sizeof text, "key 0x%02X", key.code);
    return text;
  }
  return std::string("type ") + static_cast<char>(key.code);
}

std::string WaitSeconds(double seconds) {
  char text[40];
  std::snprintf(text, sizeof text, "%.6f", seconds);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

std::string ExactSeed(double seed) {
  char text[40];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, seed);
  return {text, result.ptr};
}

std::string StartText(const LocalDateTime& start) {
  // Cut, never rounded up: the time of day stays within the recorded day.
  const auto ms = static_cast<long long>(std::floor(start.seconds_since_midnight * 1000.0));
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02lld:%02lld:%02lld.%03lld", start.year,
                start.month, start.day, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
  return text;
}

std::string ShellWord(const std::string& word) {
  constexpr std::string_view kPlain =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:@%+=,-";
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos) return word;
  bool control = false;
  for (char c : word) control = control || static_cast<unsigned char>(c) < 32 || c == 127;
  if (!control) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }
  // A line end inside a path must not end the comment line.
  std::string quoted = "$'";
  for (char c : word) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      quoted += '\\';
      quoted += c;
    } else if (code < 32 || code == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", code);
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

KeyRecorder::KeyRecorder(Platform& inner, std::ostream& out, const RecordingPlaces& places,
                         ScreenObserver* next)
    : inner_(inner), out_(out), next_(next) {
  const LocalDateTime start = inner_.LocalNow();
  origin_ = inner_.Now();
  const std::string data = FullPath(places.data);
  std::string command = "# brax-script --dir " + ShellWord(data);
  if (!places.saves.empty() && FullPath(places.saves) != data) {
    command += " --saves " + ShellWord(FullPath(places.saves));
  }
  command += " --start \"" + StartText(start) + "\" --max-seconds " +
             std::to_string(kReplaySecondsLimit) + " " + ShellWord(FullPath(places.script));
  Line(command);
  Line("# Replay it on the saved files as they were when it began: the replay writes to them.");
}

void KeyRecorder::Line(const std::string& text) {
  out_ << text << '\n';
  out_.flush();
}

void KeyRecorder::WriteWaitUntil(double at) {
  if (!base_) return;
  const std::string seconds = WaitSeconds(std::max(0.0, at - *base_));
  if (seconds != "0") Line("wait " + seconds);
  base_.reset();
}

void KeyRecorder::Note(const std::vector<Key>& keys, std::size_t from) {
  if (from >= keys.size()) return;
  WriteWaitUntil(Now());
  for (std::size_t i = from; i < keys.size(); ++i) {
    const std::string line = KeyLine(keys[i]);
    if (line.empty()) {
      Line("# a special key with scan code " + std::to_string(keys[i].scan) +
           ", which a script cannot name");
    } else {
      Line(line);
    }
  }
  // Keys that came together: the runner offers each as soon as the one before
  // it has been taken, which a missing wait line says.
  base_.reset();
}

void KeyRecorder::PollKeys(std::vector<Key>& keys) {
  const std::size_t before = keys.size();
  inner_.PollKeys(keys);
  Note(keys, before);
}

void KeyRecorder::Wait(const WaitRequest& request, std::vector<Key>& keys) {
  if (request.key_buffer_empty && !base_) base_ = Now();
  const std::size_t before = keys.size();
  inner_.Wait(request, keys);
  Note(keys, before);
}

void KeyRecorder::OnMode(int mode, int active, int visible) {
  if (next_) next_->OnMode(mode, active, visible);
}

void KeyRecorder::OnClear(int page) {
  if (next_) next_->OnClear(page);
}

void KeyRecorder::OnText(int page, int row, int column, int colour, std::string_view text) {
  if (next_) next_->OnText(page, row, column, colour, text);
}

void KeyRecorder::OnTitle(std::string_view text, std::string_view prefix) {
  if (next_) next_->OnTitle(text, prefix);
}

void KeyRecorder::OnRandomize(double seed) {
  Line("seed " + ExactSeed(seed));
  if (next_) next_->OnRandomize(seed);
}

void KeyRecorder::OnKey(const Key& key) {
  if (next_) next_->OnKey(key);
}

void KeyRecorder::OnBeep() {
  if (next_) next_->OnBeep();
}

void KeyRecorder::Finish(const ProgramEnd& end) {
  const double at = Now();
  WriteWaitUntil(at);
  if (end.reason == EndReason::WindowClosed) Line("close");
  std::string how = EndReasonName(end.reason);
  if (!end.detail.empty()) how += " (" + OneLine(end.detail) + ")";
  Line("# the visit ended after " + WaitSeconds(at - origin_) + " s: " + how);
}

}  // namespace brax
