#include "shows/intro.hpp"

#include "files/upper_case.hpp"
#include "records/high_scores.hpp"
#include "shows/credits.hpp"
#include "shows/letter_k.hpp"
#include "shows/opening_animation.hpp"

namespace brax {

bool IntroKeyDecision(Game& game) {
  std::string& key = game.intro.IntroKey;
  key = UpperCase(key);
  if (key.empty()) return false;
  if (key == "H") ShowHighScores(game);
  return true;
}

void PlayIntro(Game& game) {
  // The intro picks mode 7 itself; saying 8 here makes the next ChangeMode (12)
  // a full switch of mode and pages rather than a clear of the page on view.
  game.screen.ScreenMode = 8;
  for (;;) {
    PlayOpening(game);
    if (IntroKeyDecision(game)) return;
    PlayLetterK(game);
    if (IntroKeyDecision(game)) return;
    ShowCredits(game);
    if (IntroKeyDecision(game)) return;
  }
}

}  // namespace brax
