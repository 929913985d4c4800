/*
 * Holds the rules of the game as two arrays with one string per screen row, which the welcome
 * screen prints in order, each with a line end. Nothing here wraps or measures them, so the breaks
 * and leading spaces are the layout. The text also describes what the program does, so a change to
 * the play, the login or the high score board may need a change here.
 */
#pragma once

#include <string_view>

namespace brax {

// The two pages a player sees until the first save, one line per row: page 1
// from row 6 under the welcome title, page 2 from row 1.
inline constexpr int kInstructionsFirstRow = 6;

// The 22 strings fill rows 6 to 27, above the key prompt that the welcome screen prints on row 30
// by itself, so there is little room for more. Login bears out two of the statements: it
// upper-cases the typed password before comparing it, and a wrong one leads back to the name
// question.
inline constexpr std::string_view kInstructionsPage1[] = {
    "       Brax greets you to his latest new way of making money! This game of",
    "   BlackJack  plays  just  like  the  real thing  except  splits  are  not",
    "   allowed(well,  that  was  just  too complicated  for  Brax. What do you",
    "   expect from a first grade education, anyway?) ",
    "       When the dealer has the same score as you, you lose the hand. Also,",
    "   the computer never cheats(well, I hope Brax doesn't cheat...). The deck",
    "   is handled just like a real deck.",
    "       The accounting system Brax has set up is very simple. At the",
    "   beginning of a game, Brax will ask for your  name. After  your name  is",
    "   inputted, Brax will see if  you  have played  this  game before. If you",
    "   haven't, then Brax will  take  ask  your  name and a password so he can",
    "   make an account for you. If you do have an  account, then Brax will ask",
    "   for your password(choose a simple password so you don't forget it).  If",
    "   you input the correct password(upper and lowercase  are ignored),  then",
    "   you may play the game. If you input an incorrect password, then you are",
    "   asked to input your name again.",
    // Rows 22 to 27. There is no way back to a lost password, and the file is
    // not offered as one: it holds everybody's passwords.
    "       Forgot your password? Too bad. Brax never tells anybody a password,",
    "   not even its owner, and no amount of begging will change his mind. The",
    "   only way back to the table is a new account under a different name,",
    "   starting out with $500 again. Your old name stays with the old account.",
    "   So pick a password you will remember, and keep it to yourself: anybody",
    "   who knows it can walk in under your name and lose your money for you.",
};

// Printed after the screen is cleared, these 20 strings take rows 1 to 20. The empty ones are rows
// too and keep the paragraphs apart. The last string is this page's own key prompt and has to stay
// last, as the screen prints no other before it waits.
inline constexpr std::string_view kInstructionsPage2[] = {
    "While playing the game:",
    "   Playing Brax's BlackJack is very simple. To get a card, press the \"H\" or",
    "spacebar keys. To stay, press the \"S\" key. The computer will automatically",
    "tally your correct score for you after each card.",
    "   If you don't wish tp play the game anymore while you still have money left,",
    "press the ESC while on the play screen. This will save your game in your account",
    "for later play.",
    "",
    "   Brax runs this table by himself. He deals every card from one deck of",
    "fifty-two, he shuffles whenever the deck runs dry, and he never forgets a face.",
    "",
    "   The ten richest players ever to leave his table make the high score board.",
    "Save with ESC while you are ahead and your name might end up there too.",
    "",
    "   Lose every last dollar and Brax tears up your account. You can always open",
    "a new one, and Brax will gladly take your money all over again.",
    "",
    "   Sit down, place your bet, and try not to cry when he wins.",
    "",
    "Press any key to begin...",
};

}  // namespace brax
