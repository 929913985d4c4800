/*
 * Checks the order and timing of the intro and the ways out of it. Left alone, it goes round from
 * opening to K animation to credits without end; a key ends it, and H shows the high-score table
 * first. The tests write encoded picture sets into the rig's folder, script the keys and then
 * inspect what PlayIntro left in the game and the observer. StepLog turns the observer's events
 * and the pictures shown into a list of steps with their times.
 */
#include "shows/intro.hpp"

#include <gtest/gtest.h>

#include <ostream>

#include "shows_fixture.hpp"

namespace brax {
namespace {

using testing::Rig;

// The steps of the intro as they come: each opening seeds the generator,
// each K animation shows its frames, each credits screen prints its title.
class StepLog : public testing::RecordingObserver {
 public:
  // Both the screen and the picture watcher keep a pointer to this object, so it must stay alive
  // as long as the intro plays. The overrides below call the base class first, so its own
  // recording goes on.
  explicit StepLog(Rig& rig) : rig_(rig) {
    rig.game.screen.SetObserver(this);
    rig.WatchPictures([this](const testing::Picture& picture) {
      if (testing::DecodeFrame(picture, testing::kCodeK) >= 0) Note("K");
    });
  }
  void OnRandomize(double seed) override {
    RecordingObserver::OnRandomize(seed);
    Note("opening");
  }
  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    RecordingObserver::OnText(page, row, column, colour, text);
    if (text.find("Brax's BlackJack") != std::string_view::npos) Note("credits");
  }

  std::vector<std::string> steps;
  std::vector<double> times;

 private:
  void Note(const std::string& step) {
    // The K animation shows many frames, so a step equal to the last one is dropped; the time kept
    // is that of its first sign.
    if (!steps.empty() && steps.back() == step) return;
    steps.push_back(step);
    times.push_back(rig_.platform.elapsed());
  }
  Rig& rig_;
};

TEST(PlayIntro, WithoutAKeyCyclesForever) {
  // The idle stretch has to cover two full rounds and the start of a third, or the seven steps
  // expected below would not all be logged.
  Rig rig(testing::LongIdle(80));
  testing::WriteEncodedSets(rig.dir.path());
  StepLog log(rig);

  // Nothing ends it: the run stops only when the headless script gives up.
  EXPECT_THROW(PlayIntro(rig.game), ProgramEnd);

  const std::vector<std::string> expected = {"opening", "K",       "credits", "opening",
                                             "K",       "credits", "opening"};
  ASSERT_GE(log.steps.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(log.steps.begin(), log.steps.begin() + 7), expected);
  // The credits stand ten seconds before the next opening.
  EXPECT_GT(log.times[3] - log.times[2], 10.0);
  EXPECT_LT(log.times[3] - log.times[2], 10.1);
}

struct KeyCase {
  const char* name;
  double at;
  Key key;
  // Letters come out in upper case, so 'a' gives "A". A special key gives two characters, a zero
  // and its scan code.
  std::string intro_key;  // as the key decision leaves it
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class IntroKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(IntroKeys, AnyOtherKeyEndsTheIntroAtOnce) {
  const KeyCase& c = GetParam();
  Rig rig;
  testing::WriteEncodedSets(rig.dir.path());
  // Two keys arrive together: the first ends the intro, and the m must still be waiting
  // afterwards.
  rig.platform.Arrive(c.at, {c.key, Key::Char('m')});

  PlayIntro(rig.game);

  const Game& game = rig.game;
  EXPECT_EQ(game.intro.IntroKey, c.intro_key);
  EXPECT_GT(rig.platform.elapsed(), c.at);
  // Allows one second for the key to be noticed and two frames on top: a key at 2.3 must have
  // ended the intro soon after 3.3.
  EXPECT_LT(rig.platform.elapsed(), c.at + 1.0 + 2 * kFrameSeconds);
  EXPECT_FALSE(game.screen.tick_on());
  EXPECT_EQ(game.screen.mode(), 7);
  EXPECT_EQ(game.screen.ScreenMode, 8) << "so that the login's ChangeMode switches modes";
  EXPECT_TRUE(rig.observer.titles.empty()) << "no high-score table";
  EXPECT_EQ(game.screen.keys_waiting(), 1u) << "the key typed after it stays";
}

// The special key's text is built from a list of characters, because a string literal starting
// with a zero would be read as empty.
INSTANTIATE_TEST_SUITE_P(Keys, IntroKeys,
                         ::testing::Values(KeyCase{"Letter", 2.3, Key::Char('a'), "A"},
                                           KeyCase{"Digit", 2.3, Key::Char('7'), "7"},
                                           KeyCase{"Esc", 2.3, Key::Char(27), "\x1b"},
                                           KeyCase{"Enter", 2.3, Key::Char(13), "\r"},
                                           KeyCase{"Special", 2.3, Key::Special(scan::Up),
                                                   std::string{'\0', static_cast<char>(scan::Up)}},
                                           KeyCase{"DuringLetterK", 20.4, Key::Char('x'), "X"},
                                           KeyCase{"DuringCredits", 30.6, Key::Char(' '), " "}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class IntroHighScores : public ::testing::TestWithParam<char> {};

TEST_P(IntroHighScores, HShowsTheTableThenEndsTheIntro) {
  Rig rig;
  testing::WriteEncodedSets(rig.dir.path());
  // The first key opens the table and the x a second later closes it. Had the table not waited,
  // the x would be left in the script.
  rig.platform.AddSteps({step::Delay{2.0}, step::Press{Key::Char(GetParam())}, step::Delay{1.0},
                         step::Press{Key::Char('x')}});

  PlayIntro(rig.game);

  const Game& game = rig.game;
  ASSERT_FALSE(rig.observer.titles.empty());
  EXPECT_EQ(rig.observer.titles.front().first, "THE GOOD PLAYERS");
  EXPECT_EQ(game.screen.mode(), 12);
  EXPECT_EQ(game.screen.ScreenMode, 12);
  EXPECT_FALSE(game.screen.tick_on());
  EXPECT_TRUE(rig.platform.script_done()) << "the table waited for its own key";
  // Each opening seeds the generator once, so a single seed means a single opening.
  EXPECT_EQ(rig.observer.seeds.size(), 1u) << "the intro does not resume";
}

INSTANTIATE_TEST_SUITE_P(EitherCase, IntroHighScores, ::testing::Values('h', 'H'),
                         [](const auto& param_info) { return std::string(1, param_info.param); });

}  // namespace
}  // namespace brax
