// The intro through brax-script: the cycle, the key decision, and which keys
// end it or stay for the login.
#include <gtest/gtest.h>

#include "run_support.hpp"

namespace brax::testing {
namespace {

// Past the blinking picture and the warning text; the intro starts at once.
const char* kPastTheWarning = "key Enter\nwait 1\nkey Enter\n";

std::size_t IndexOf(const GameRun& run, const std::string& ev, const std::string& text,
                    std::size_t from = 0) {
  for (std::size_t i = from; i < run.events.size(); ++i) {
    const Event& e = run.events[i];
    if (e.Is(ev) && (text.empty() || e["text"] == text)) return i;
  }
  return run.events.size();
}

TEST(Intro, WithoutAKeyItCyclesOpeningKAndCredits) {
  GameFolder game;
  const GameRun run =
      game.Play(std::string(kPastTheWarning) + "wait 80\nkey Enter\nline\ntype y\n");
  const std::size_t first = IndexOf(run, "randomize", "");
  const std::size_t second = IndexOf(run, "randomize", "", first + 1);
  const std::size_t third = IndexOf(run, "randomize", "", second + 1);
  ASSERT_LT(third, run.events.size()) << "fewer than three openings in 80 s";

  // The opening writes its two prompt lines on the background page.
  const std::size_t prompt = IndexOf(run, "text", "Press The H Key To See High Scores", first);
  ASSERT_LT(prompt, second);
  EXPECT_EQ(run.events[prompt]["row"], "24");
  EXPECT_EQ(run.events[prompt]["col"], "3");
  EXPECT_EQ(run.events[prompt]["page"], "2");
  const std::size_t prompt2 = IndexOf(run, "text", "Or Any Other Key To Play The Game.", first);
  EXPECT_EQ(run.events[prompt2]["row"], "25");

  // Then the credits, in mode 7 on the work page, before the next opening.
  struct Line {
    const char* text;
    const char* row;
    const char* col;
  };
  const Line credits[] = {
      {"Brax's BlackJack", "1", "12"},
      {"July - September 1991", "3", "9"},
      {"Contributors:", "11", "13"},
  };
  for (const Line& line : credits) {
    const std::size_t at = IndexOf(run, "text", line.text, prompt);
    ASSERT_LT(at, second) << line.text;
    EXPECT_EQ(run.events[at]["row"], line.row) << line.text;
    EXPECT_EQ(run.events[at]["col"], line.col) << line.text;
    EXPECT_EQ(run.events[at]["colour"], "1") << line.text;
  }
  const Event* author = run.FindText("Programmed by: ");
  ASSERT_NE(author, nullptr);
  EXPECT_EQ((*author)["row"], "9");
  EXPECT_EQ((*author)["col"], "5");
  // A pass lasts the same each time.
  const double pass1 = run.events[second].t() - run.events[first].t();
  const double pass2 = run.events[third].t() - run.events[second].t();
  EXPECT_NEAR(pass1, pass2, 0.1);
  EXPECT_GT(pass1, 14.0);  // at least the K hold and the credits
}

TEST(Intro, HInEitherCaseShowsTheTableThenTheLogin) {
  for (const char* key : {"h", "H"}) {
    GameFolder game;
    const GameRun run = game.Play(std::string(kPastTheWarning) + "wait 3\ntype " + key +
                                  "\nwait 3\nkey Enter\nline\ntype y\n");
    const std::size_t table = IndexOf(run, "title", "THE GOOD PLAYERS");
    const std::size_t login = IndexOf(run, "text", "Brax would like to know who you are.");
    ASSERT_LT(table, run.events.size()) << key;
    EXPECT_LT(table, login) << key;
    EXPECT_EQ(run.Last()["reason"], "quit-at-login") << key;
  }
}

TEST(Intro, AnyOtherKeyEndsItAtOnceWithoutTheTable) {
  for (const char* key : {"type x", "type 7", "key Esc", "key Enter", "key Up", "key F12"}) {
    GameFolder game;
    const GameRun run =
        game.Play(std::string(kPastTheWarning) + "wait 3\n" + key + "\nline\ntype y\n");
    EXPECT_EQ(IndexOf(run, "title", "THE GOOD PLAYERS"), run.events.size()) << key;
    const std::size_t login = IndexOf(run, "text", "Brax would like to know who you are.");
    ASSERT_LT(login, run.events.size()) << key;
    // Ended within about a second of the key: the next tick reads it.
    double key_at = 0;
    for (const Event* k : run.All("key")) {
      if (k->t() > 3.5) {
        key_at = k->t();
        break;
      }
    }
    EXPECT_LT(run.events[login].t() - key_at, 1.2) << key;
    EXPECT_EQ(run.All("randomize").size(), 1u) << key;  // still in the first opening
  }
}

TEST(Intro, TypeAheadFromTheWarningIsDiscarded) {
  GameFolder game;
  // "xy" arrive together at the warning text: x ends it, y waits and is
  // thrown away when the opening arms its key watch.
  const GameRun run = game.Play("key Enter\nwait 1\nahead xy\nwait 50\nkey Enter\nline\ntype y\n");
  EXPECT_GE(run.All("randomize").size(), 2u) << "the intro ended early";
}

TEST(Intro, ASecondKeyInTheSameTickStaysForTheLogin) {
  GameFolder game;
  const GameRun run = game.Play(std::string(kPastTheWarning) + "wait 3\nahead ab\nwait 1\nline\n");
  EXPECT_EQ(IndexOf(run, "title", "THE GOOD PLAYERS"), run.events.size());
  // The login's name line begins with the b that stayed in the buffer.
  const std::size_t login = IndexOf(run, "text", "Brax would like to know who you are.");
  ASSERT_LT(login, run.events.size());
  bool echoed = false;
  for (std::size_t i = login; i < run.events.size(); ++i) {
    const Event& e = run.events[i];
    if (e.Is("text") && e["text"] == "b" && e["row"] == "15" && e["col"] == "22") echoed = true;
  }
  EXPECT_TRUE(echoed) << run.trace.substr(run.trace.size() > 3000 ? run.trace.size() - 3000 : 0);
}

}  // namespace
}  // namespace brax::testing
