#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/platform.hpp"
#include "screen/display.hpp"
#include "screen/screen_observer.hpp"

namespace brax {

enum class Ending { Stay, LineEnd };

// A tab item of PrintText: blanks up to the given column.
struct Tab {
  int column;
};

// One item of PrintText: a text, a whole number or a tab.
using PrintItem = std::variant<std::string_view, long long, Tab>;

// Text in rows and columns of the mode's character cells, on the active page
// (or the platform's console in mode 0): the cursor, the text colour,
// wrapping and scrolling. Each run of characters written into one row goes to
// the observer as one piece of text; every operation here that writes ends
// its run, so that a wait or a tick never finds one open.
class TextConsole {
 public:
  TextConsole(Display& display, Platform& platform) : display_(display), platform_(platform) {}

  void SetObserver(ScreenObserver* observer) { observer_ = observer; }

  // Cursor to the top left; with a mode change the colour goes back to white.
  void Home() {
    FlushRun();
    row_ = 1;
    column_ = 1;
  }
  void ResetForMode() {
    Home();
    colour_ = 15;
  }
  // Arguments checked by the caller.
  void SetColour(int attribute) { colour_ = attribute; }
  void MoveTo(int row, int column) {
    FlushRun();
    row_ = row;
    column_ = column;
  }
  int row() const { return row_; }
  int column() const { return column_; }
  int colour() const { return colour_; }
  // The cursor stands beyond the row's last column (after a character written
  // there); only the next character wraps.
  bool PastRowEnd() const { return column_ > display_.mode_info().columns; }

  void Print(std::initializer_list<PrintItem> items, Ending ending);
  void PrintPicture(std::string_view picture, long long number, Ending ending);
  static std::string DecimalText(long long number);

  // One typed character's echo, and the rub-out of the one before the cursor.
  void Echo(std::uint8_t c) {
    WriteChar(c);
    FlushRun();
  }
  void RubOut() {
    --column_;
    WriteChar(' ');
    --column_;
    FlushRun();
  }
  void LineEnd();
  void FlushRun();

 private:
  void WriteChar(std::uint8_t c);
  void WriteChars(std::string_view text);  // wraps at the row's end as one character at a time
  void ScrollUp();

  Display& display_;
  Platform& platform_;
  ScreenObserver* observer_ = nullptr;
  int row_ = 1, column_ = 1;
  int colour_ = 15;
  // The run of characters written into one row, for the trace.
  std::string run_text_;
  int run_row_ = 0, run_column_ = 0, run_colour_ = 0, run_page_ = 0;
};

}  // namespace brax
