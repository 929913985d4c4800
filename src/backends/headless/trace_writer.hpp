#pragma once

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_end.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

// Writes the run's trace as JSON Lines: one object an event, each with the
// virtual time "t" and the event name "ev".
class TraceWriter : public ScreenObserver {
 public:
  // `clock` gives the virtual seconds since start; `out` may be null (no trace).
  TraceWriter(std::FILE* out, std::function<double()> clock);
  ~TraceWriter() override;
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  void OnMode(int mode, int active, int visible) override;
  void OnClear(int page) override;
  void OnText(int page, int row, int column, int colour, std::string_view text) override;
  void OnTitle(std::string_view text, std::string_view prefix) override;
  void OnRandomize(double seed) override;
  void OnKey(const Key& key) override;
  void OnBeep() override;
  void OnShot(std::string_view name);
  void OnEnd(const ProgramEnd& end);
  // Writes out what is gathered; false once any write to the file failed.
  bool Flush();

 private:
  // Starts the event's line (false without a trace), with room for `room`
  // more bytes of fields; Finish ends it. Lines gather in buffer_ and go to
  // the file in big writes: a long visit writes a line every few microseconds.
  bool Begin(std::string_view ev, std::size_t room = 0);
  void Finish();
  void Put(std::string_view text) {
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Field(std::string_view name, long long value);
  void TextField(std::string_view name, std::string_view text);
  // Room for a field of either kind in the line.
  static constexpr std::size_t kNumberRoom = 40;
  static std::size_t TextRoom(std::string_view name, std::string_view text) {
    return name.size() + 6 * text.size() + 8;
  }

  std::FILE* out_;
  std::function<double()> clock_;
  std::vector<char> buffer_;
  char* at_ = nullptr;  // the end of what buffer_ holds
  bool failed_ = false;
  // Most events share the time of the one before: its digits are kept.
  double last_time_ = -1;
  std::string last_time_text_;
};

// A number that reads back exactly, as short as possible.
std::string ExactNumber(double value);
// Text in the PC character set as a JSON string: each byte the character of that code.
std::string JsonText(std::string_view bytes);
// The same, added to the end of `out`.
void AppendExactNumber(std::string& out, double value);
void AppendJsonText(std::string& out, std::string_view bytes);

}  // namespace brax
