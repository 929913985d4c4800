#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen_ops.hpp"

namespace brax::web {

// The words on the visible screen, for a screen reader: every row the game
// printed and each title drawn in the vector font, kept per page as the game
// prints, clears, copies and scrolls them. A typed line counts once Enter ends
// it; a password only by its length.
class TextView : public ScreenObserver {
 public:
  void OnMode(int mode, int active, int visible) override;
  void OnClear(int page) override;
  void OnCopyPage(int source, int destination) override;
  void OnScrollUp(int page) override;
  void OnText(int page, int row, int column, int colour, std::string_view text) override;
  void OnTitle(std::string_view text, std::string_view prefix) override;
  void OnLineStart(int row, int column, bool secret) override;
  void OnLineEntered(std::string_view typed, bool secret) override;

  // The visible page's text as UTF-8 lines: its titles, then its rows from the
  // top without their leading and trailing blanks; blank rows are left out.
  std::vector<std::string> Lines() const;
  // Whether the visible text may have changed since the last call.
  bool TakeChanged();

 private:
  struct PageText {
    std::vector<std::string> titles;
    std::map<int, std::string> rows;  // PC characters, column 1 first
  };
  void Put(int page, int row, int column, std::string_view text);
  void Touched(int page);

  std::map<int, PageText> pages_;
  int mode_ = 0, active_ = 0, visible_ = 0;
  bool changed_ = false;
  // While a line is typed its echo is held back; only the typing before the
  // line's start (its prompt) is taken.
  bool typing_ = false;
  int typing_page_ = 0, typing_row_ = 0, typing_column_ = 0;
};

// "1 character", "8 characters": what a password reads as.
std::string CharacterCount(std::size_t count);

}  // namespace brax::web
