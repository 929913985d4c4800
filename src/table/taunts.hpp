#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/game.hpp"

namespace brax {

// The last of Brax's answers to a lost hand, quotes around "Jerk" included.
inline constexpr std::string_view InsultText = "What a \"Jerk\". Who do you think you are, Binky?";

inline constexpr std::int16_t LoseTauntCount = 14;
inline constexpr std::int16_t WinTauntCount = 14;

// Brax's answers, numbered from 1 (slot 0 is unused). Runs of blanks belong to
// the texts.
inline constexpr std::array<std::string_view, LoseTauntCount + 1> LoseTaunts{
    "",
    "Ha Ha!   Brax got ya!  Good work Dex!",
    "Stupid! You really messed up that one! Maybe next time...",
    "Wow! That's one for the books...",
    "Ha Ha Ha!  How stupid! I knew you would lose!",
    "Wow! How bad can you get?",
    "Real good playing there, Dex!",
    "Nice play, Poetface.   When's act II?",
    "Good job. Next time, try to win!",
    "In your face, Dex!",
    "You win...       SIEKE!!",
    "Yo dork,  who taught you how to play...  Mr. Pudding?",
    "...and now for the further adventures of BrokeMan!",
    "Here's a tip. Don't ever go to Las Vegas.",
    InsultText,
};

inline constexpr std::array<std::string_view, WinTauntCount + 1> WinTaunts{
    "",
    "Poor Brax! How could you!",
    "Brax's thugs whip out the ghetto blaster and slowly drain your screaming body of all "
    "fluids. How about that for a bad day!",
    "Good job, but Brax thinks you cheated.",
    "Brax promises you won't do that again.",
    "Great Job!  Brax's thugs are waiting outside for you...",
    "You won again. If I were you, I'd watch my back!!!",
    "Brax hates when that happens...",
    "Nice win... Retards luck!",
    "The alarm sounds as the gaurds come crashing in and graciously give you a Colombian Neck "
    "Tie free of charge! Wow,  what a deal!",
    "Brax sees that ace up your sleeve, SCUMBAG!",
    "Braxs thugs rip a new place of excretion for your body...",
    "Heroshima was a big bang. Too bad your not!",
    "Life goes on! But you won't!",
    "Ooooooo...  I'm scared now Dex!",
};

// A random answer to a lost (or tied) hand on the message screen.
void LoseTaunt(Game& game);
// A random answer to a won hand on the message screen.
void WinTaunt(Game& game);

}  // namespace brax
