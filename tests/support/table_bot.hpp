#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "game/game.hpp"
#include "screen/screen_ops.hpp"

namespace brax::testing {

// What one hand came to, as the bot saw it.
struct HandRecord {
  std::int32_t money_before = 0;
  std::int32_t bet = 0;
  int player_cards = 0;
  int player_total = 0;
  bool dealer_played = false;
  int dealer_total = 0;
  std::int32_t money_after = 0;
};

// Plays hands like a cautious player: bets a fixed amount (or the minimum,
// whichever is more, never more than it has), hits below 17, dismisses every
// taunt. It reacts to what the screen prints and feeds keys through the
// headless platform, so the real game runs unchanged.
class TableBot : public ScreenObserver {
 public:
  TableBot(Game& game, HeadlessPlatform& platform, std::int32_t bet, int hand_count)
      : game_(game), platform_(platform), bet_(bet), hands_(hand_count) {}

  void OnText(int, int row, int column, int colour, std::string_view text) override {
    if (text == "All right Dex. How much do you want to bet?") {
      if (!hands.empty()) hands.back().money_after = game_.state.Money;
      if (static_cast<int>(hands.size()) == hands_) return;  // done: the run stalls here
      HandRecord hand;
      hand.money_before = game_.state.Money;
      const std::int32_t minimum = game_.state.Money / 20;
      hand.bet = std::min(game_.state.Money, std::max({bet_, minimum, std::int32_t{1}}));
      hands.push_back(hand);
      platform_.Type(std::to_string(hand.bet) + "\r");
    } else if (text == "Brax likes that...") {
      platform_.Type("\r");
    } else if (text == "Hit or Stay(H/S)?") {
      platform_.Type(game_.state.PlayerTotal < 17 ? "h" : "s");
    } else if (row == 18 && column == 60 && text.substr(0, 6) == "Score:") {
      hands.back().player_cards = game_.state.PlayerCount;
      hands.back().player_total = game_.state.PlayerTotal;
    } else if (row == 4 && column == 60 && text.substr(0, 6) == "Score:") {
      hands.back().dealer_played = true;
      hands.back().dealer_total = game_.state.DealerTotal;
    } else if (row == 10 && colour == 4 && game_.screen.mode() == 12 && !hands.empty()) {
      platform_.Type("\r");  // a taunt: one key ends it after the fade
    }
  }

  std::vector<HandRecord> hands;

 private:
  Game& game_;
  HeadlessPlatform& platform_;
  std::int32_t bet_;
  int hands_;
};

}  // namespace brax::testing
