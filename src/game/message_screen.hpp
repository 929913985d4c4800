#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/game.hpp"

namespace brax {

// One printed line of the message screen.
struct MessageLine {
  int row;
  int column;
  std::string text;
};

// Where the message screen puts a text: word-wrapped at 80 columns from row 10,
// each line centred. The text must hold more than blanks.
std::vector<MessageLine> LayOutMessage(std::string_view text);

// The pause after each fade step, in paced polling slices: a fade of 64 steps
// takes 0.8 s down and 0.6 s up.
inline constexpr int kFadeDownSlices = 4;
inline constexpr int kFadeUpSlices = 3;

// Shows the text in pulsing red on a black mode-12 screen until a key is
// pressed (the key is taken); returns in mode 8. An empty or all-blank text is
// a programming error.
void ShowMessage(Game& game, std::string_view text);

}  // namespace brax
