/*
 * Gives each way a run can end a fixed lower-case word, and turns an illegal argument into a
 * thrown end with the reason Error.
 */
#include "platform/program_end.hpp"

namespace brax {

const char* EndReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::MissingFile:
      return "missing-file";
    case EndReason::UnreadableFile:
      return "unreadable-file";
    case EndReason::QuitAtLogin:
      return "quit-at-login";
    case EndReason::QuickQuit:
      return "quick-quit";
    case EndReason::Declined:
      return "declined";
    case EndReason::WindowClosed:
      return "window-closed";
    case EndReason::Error:
      return "error";
    case EndReason::Stalled:
      return "stalled";
    case EndReason::Timeout:
      return "timeout";
  }
  // Only a value that matches no enumerator gets here, and it reads as an error.
  return "error";
}

void IllegalFunctionCall() { throw ProgramEnd{EndReason::Error, "Illegal function call"}; }

}  // namespace brax
