#pragma once

#include <string>

namespace brax {

// Every way a run can end. The game's end points and its programming-error
// stops unwind to the program's entry as a ProgramEnd.
enum class EndReason {
  MissingFile,     // a required data file is missing (detail: its name as printed)
  UnreadableFile,  // a data file is there but cannot be read (detail: its name as printed)
  QuitAtLogin,     // the player chose to quit at the login
  QuickQuit,       // Q while choosing to hit or stay
  Declined,        // N at a yes/no question
  WindowClosed,    // the window was closed or the process told to stop
  Error,           // a programming error (detail: the message)
  Stalled,         // headless runs: the script ran out
  Timeout,         // headless runs: the time limit ran out
};

struct ProgramEnd {
  EndReason reason;
  std::string detail;
};

const char* EndReasonName(EndReason reason);

// The stop for an argument outside an operation's range.
[[noreturn]] void IllegalFunctionCall();

}  // namespace brax
