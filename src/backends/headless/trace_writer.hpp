#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "platform/program_end.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

// Writes the run's trace as JSON Lines: one object an event, each with the
// virtual time "t" and the event name "ev".
class TraceWriter : public ScreenObserver {
 public:
  // `clock` gives the virtual seconds since start; `out` may be null (no trace).
  TraceWriter(std::FILE* out, std::function<double()> clock);

  void OnMode(int mode, int active, int visible) override;
  void OnClear(int page) override;
  void OnText(int page, int row, int column, int colour, std::string_view text) override;
  void OnTitle(std::string_view text, std::string_view prefix) override;
  void OnRandomize(double seed) override;
  void OnKey(const Key& key) override;
  void OnBeep() override;
  void OnShot(std::string_view name);
  void OnEnd(const ProgramEnd& end);

 private:
  // Starts the event's line in line_ (false without a trace); Finish writes it.
  bool Begin(std::string_view ev);
  void Finish();
  void Field(std::string_view name, long long value);
  void TextField(std::string_view name, std::string_view text);

  std::FILE* out_;
  std::function<double()> clock_;
  std::string line_;  // kept, so a line costs no allocation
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
