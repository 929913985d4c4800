/*
 * Checks two handlers that run off the screen's one-second tick: KeyWatch takes one waiting key a
 * call and turns it into a skip request, and LoadWatch prints a notice when a loading lasts too
 * long. Both are first called directly, then driven by the headless platform's clock. The loading
 * tests put LoadLineSet between BeginLoading, which leaves the tick on, and EndLoading, which
 * leaves it off. In those tests page 0 is on view, page 1 is the work page and page 2 holds a copy
 * of the picture.
 */
#include "shows/tick_watch.hpp"

#include <gtest/gtest.h>

#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

TEST(KeyWatch, TakesOneKeyATickAndClearsTheRequestWhenNoneWaits) {
  Rig rig;
  Game& game = rig.game;
  rig.KeysWaiting({Key::Char('a'), Key::Special(scan::F1)});

  KeyWatch(game);
  EXPECT_EQ(game.intro.IntroKey, "a");
  EXPECT_EQ(game.intro.SkipRequested, -1);
  EXPECT_EQ(game.screen.keys_waiting(), 1u);

  KeyWatch(game);
  // A special key is kept as two characters, a zero byte and its scan code. The string is built
  // from a list because a plain literal would end at the zero.
  EXPECT_EQ(game.intro.IntroKey, (std::string{'\0', static_cast<char>(scan::F1)}));
  EXPECT_EQ(game.intro.SkipRequested, -1);

  // With no key waiting the call still acts: it empties IntroKey and drops the request from -1 to
  // 0, so a request lasts only until the next idle tick.
  KeyWatch(game);
  EXPECT_EQ(game.intro.IntroKey, "");
  EXPECT_EQ(game.intro.SkipRequested, 0);
}

TEST(KeyWatch, RunsOnceASecondOnceArmed) {
  Rig rig;
  Game& game = rig.game;
  game.screen.SetScreen(7, 1, 0);
  rig.platform.AddSteps({step::Delay{2.5}, step::Press{Key::Char('x')}});
  ArmKeyWatch(game);
  EXPECT_TRUE(game.screen.tick_on());
  // The key arrives at 2.5 s; the tick at 3 s reads it.
  game.screen.WaitClockPassed(10, [&game] { return SkipRequested(game); });
  EXPECT_EQ(game.intro.IntroKey, "x");
  EXPECT_NEAR(rig.platform.elapsed(), 3.0, 0.06);
}

// Mode 7 with a picture on view and the work page active, as every loading
// starts.
void PictureOnView(Game& game) {
  game.screen.SetScreen(7, 0, 0);
  // The box and the odd pixel both lie under the notice, whose cells cover x 96 to 207 and y 176
  // to 183, so filling that area with one colour would not pass for restoring it.
  game.screen.DrawLine(10, 180, 300, 190, 12, LineKind::FilledBox);
  game.screen.PlotPixel(120, 180, 3);
  game.screen.SetScreen(7, 1, 0);
}

TEST(LoadWatch, PutsTheNoticeOnTheVisiblePageAndSwitchesItselfOff) {
  Rig rig;
  Game& game = rig.game;
  PictureOnView(game);
  const std::vector<std::uint8_t> before(game.screen.page(0).begin(), game.screen.page(0).end());
  game.screen.SetTickHandler([&game] { LoadWatch(game); });
  game.screen.TickOn();

  LoadWatch(game);

  EXPECT_EQ(testing::TextAt(rig.observer, 0, 23, 13, 14), "Please Wait...");
  const testing::TextRun* run = rig.observer.Find("Please Wait...");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->colour, 1);
  EXPECT_EQ(game.intro.WaitNoticeShown, -1);
  EXPECT_FALSE(game.screen.tick_on());
  // The handler cuts into a loading that draws on page 1. If it left page 0 active, later drawing
  // would land on the visible page.
  EXPECT_EQ(game.screen.active_page(), 1);
  EXPECT_EQ(game.screen.visible_page(), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game.screen.page(2).begin()))
      << "page 2 keeps the picture from under the notice";
  EXPECT_FALSE(std::equal(before.begin(), before.end(), game.screen.page(0).begin()));
}

TEST(LoadingProtocol, QuickLoadingShowsNoNotice) {
  Rig rig;
  Game& game = rig.game;
  testing::WriteLineSet(rig.dir.path(), kLetterK, testing::Encoded(testing::kCodeK));
  PictureOnView(game);
  const std::vector<std::uint8_t> before(game.screen.page(0).begin(), game.screen.page(0).end());

  LineAnimation k;
  BeginLoading(game);
  EXPECT_TRUE(game.screen.tick_on());
  LoadLineSet(game, kLetterK, k);
  EndLoading(game);

  EXPECT_EQ(game.intro.WaitNoticeShown, 0);
  EXPECT_EQ(rig.observer.Find("Please Wait"), nullptr);
  EXPECT_FALSE(game.screen.tick_on());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game.screen.page(0).begin()));
  // The copy on page 2 is there even though no notice came up, so it does not depend on the
  // notice.
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game.screen.page(2).begin()));
}

TEST(LoadingProtocol, SlowLoadingShowsTheNoticeAndLeavesNoTrace) {
  Rig rig;
  Game& game = rig.game;
  testing::WriteLineSet(rig.dir.path(), kLetterK, testing::Encoded(testing::kCodeK));
  PictureOnView(game);
  const std::vector<std::uint8_t> before(game.screen.page(0).begin(), game.screen.page(0).end());

  LineAnimation k;
  BeginLoading(game);
  rig.platform.now_step = 0.3;  // the second runs out while the files load
  LoadLineSet(game, kLetterK, k);
  rig.platform.now_step = 0;

  EXPECT_EQ(game.intro.WaitNoticeShown, -1);
  EXPECT_EQ(testing::TextAt(rig.observer, 0, 23, 13, 14), "Please Wait...");
  EXPECT_FALSE(game.screen.tick_on()) << "the notice turns the tick off itself";
  // The files were read whole all the same.
  EXPECT_EQ(k.At(k.YE, 150, 52),
            testing::EncodedValue(testing::kCodeK, CoordinateArray::YE, 150, 52));

  // The tick is already off here, while after a quick loading it is still on; EndLoading has to
  // cope with both.
  EndLoading(game);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), game.screen.page(0).begin()))
      << "the notice is wiped from the visible page";
  EXPECT_FALSE(game.screen.tick_on());
}

TEST(LoadingProtocol, TheNoticeOfASlowLoadReachesTheScreen) {
  Rig rig;
  Game& game = rig.game;
  testing::WriteLineSet(rig.dir.path(), kLetterK, testing::Encoded(testing::kCodeK));
  PictureOnView(game);
  // The notice's row: text row 23 of the 8-pixel cells, from column 13.
  const auto notice_pixels = [](const testing::Picture& picture) {
    int ink = 0;
    for (int y = 22 * 8; y < 23 * 8; ++y) {
      for (int x = 12 * 8; x < 26 * 8; ++x) ink += picture.At(x, y) == 1;
    }
    return ink;
  };
  int shown_with_notice = 0;
  rig.WatchPictures([&](const testing::Picture& picture) {
    if (notice_pixels(picture) > 0) ++shown_with_notice;
  });

  LineAnimation k;
  BeginLoading(game);
  rig.platform.now_step = 0.3;  // the loading has no wait of its own
  LoadLineSet(game, kLetterK, k);
  rig.platform.now_step = 0;
  ASSERT_EQ(game.intro.WaitNoticeShown, kTrue);
  // The count is read before EndLoading wipes the notice, so a picture shown only from there on
  // cannot satisfy it.
  EXPECT_GE(shown_with_notice, 1) << "the notice was drawn but never shown";
  EndLoading(game);
}

}  // namespace
}  // namespace brax
