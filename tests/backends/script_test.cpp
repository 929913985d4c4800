/*
 * Tests the scripted back end piece by piece and then in whole visits. Script text is parsed into
 * steps, the platform hands those steps out while the game waits, and an observer on the screen
 * turns what happens into JSON lines. Time is the platform's own count and moves when the game
 * waits, so runs can be compared exactly, down to the byte. A run stops by a thrown ProgramEnd,
 * and the loops here without a condition rely on that exception to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>

#include "backends/headless/headless_platform.hpp"
#include "backends/headless/script_file.hpp"
#include "backends/headless/script_parser.hpp"
#include "backends/headless/trace_writer.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "mkdata/data_files.hpp"
#include "screen/screen_ops.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

// Keeps script order and drops the other steps, so waits and shots do not disturb a comparison of
// keys.
std::vector<Key> KeysOf(const ParsedScript& script) {
  std::vector<Key> keys;
  for (const ScriptStep& s : script.steps) {
    if (s.kind == ScriptStep::Kind::Press) keys.push_back(s.key);
  }
  return keys;
}

TEST(ScriptParser, EveryCommand) {
  const ParsedScript script = ParseScript(
      "# a comment\n"
      "\n"
      "  \t\r\n"
      "type  ab\n"
      "line x,y \n"
      "line\n"
      "key Enter esc Up F11 0x41 pgdn\r\n"
      "ahead hi\n"
      "wait 2.5\n"
      "shot table\n");
  ASSERT_EQ(script.error, "");
  const std::vector<Key> keys = KeysOf(script);
  // One blank ends the command word, so the second blank of "type  ab" is typed, and the blank
  // after "x,y" is kept too. A line command ends with code 13: the first 13 closes "x,y ", the
  // second is the bare line, the third is the Enter of the key line. The \r of a CRLF ending gives
  // no key.
  const std::vector<Key> expected = {
      Key::Char(' '),   Key::Char('a'),    Key::Char('b'),  // everything after the first blank
      Key::Char('x'),   Key::Char(','),    Key::Char('y'),  Key::Char(' '),
      Key::Char(13),    Key::Char(13),     Key::Char(13),   Key::Char(27),
      Key::Special(72), Key::Special(133), Key::Char(0x41), Key::Special(81)};
  EXPECT_EQ(keys, expected);
  const ScriptStep& ahead = script.steps[script.steps.size() - 3];
  EXPECT_EQ(ahead.kind, ScriptStep::Kind::Ahead);
  EXPECT_EQ(ahead.text, "hi");
  EXPECT_EQ(script.steps[script.steps.size() - 2].seconds, 2.5);
  EXPECT_EQ(script.steps.back().kind, ScriptStep::Kind::Shot);
  EXPECT_EQ(script.steps.back().text, "table");
}

TEST(ScriptParser, SeedAndCloseLines) {
  const ParsedScript script =
      ParseScript("seed 43200.87890625\nkey Enter\nseed -2.5e3\nwait 1\nclose\n");
  ASSERT_EQ(script.error, "");
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_EQ(script.steps[0].kind, ScriptStep::Kind::Seed);
  EXPECT_EQ(script.steps[0].seed, 43200.87890625);
  EXPECT_EQ(script.steps[2].kind, ScriptStep::Kind::Seed);
  EXPECT_EQ(script.steps[2].seed, -2500.0);
  EXPECT_EQ(script.steps[4].kind, ScriptStep::Kind::Close);
}

TEST(ScriptParser, BadLinesAreRefusedWithTheirNumber) {
  const char* bad[] = {"jump 3\n",  "key Banana\n", "key\n",      "wait soon\n",
                       "wait -1\n", "shot ../x\n",  "shot\n",     "seed\n",
                       "seed x\n",  "seed inf\n",   "seed 1 2\n", "close now\n"};
  for (const char* text : bad) {
    const ParsedScript script = ParseScript(std::string("type ok\n") + text);
    EXPECT_NE(script.error.find("line 2"), std::string::npos) << text << ": " << script.error;
  }
}

TEST(Trace, NumbersReadBackAndTextIsBytes) {
  EXPECT_EQ(ExactNumber(0.1), "0.1");
  EXPECT_EQ(ExactNumber(43200), "43200");
  EXPECT_EQ(std::stod(ExactNumber(1.0 / 3)), 1.0 / 3);
  // The shortest %g form that reads back: one digit fewer would not.
  const struct {
    double value;
    const char* text;
  } exact[] = {{6780.645550419044, "6780.645550419044"},
               {43200.53125, "43200.53125"},
               {1.5e20, "1.5e+20"},
               {0.00015, "0.00015"},
               {1e-05, "1e-05"},
               {-0.0, "-0"},
               {123456789012.5, "123456789012.5"},
               {2.0 / 3, "0.6666666666666666"}};
  for (const auto& c : exact) EXPECT_EQ(ExactNumber(c.value), c.text) << c.value;
  std::mt19937_64 pick(7);
  for (int i = 0; i < 2000; ++i) {
    // Shifting by 11 leaves 53 random bits, as many as a double's significand holds, so the cast
    // loses nothing. The exponent runs from -60 to 19, which reaches both tiny fractions and
    // numbers past 1e20.
    const double value =
        std::ldexp(static_cast<double>(pick() >> 11), static_cast<int>(pick() % 80) - 60);
    const std::string text = ExactNumber(value);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    // Its significant digits, and the same value with one digit fewer.
    std::string mantissa = text.substr(0, text.find('e'));
    std::erase_if(mantissa, [](char c) { return c < '0' || c > '9'; });
    // Leading zeros are not significant: 0.00015 leaves "000015", whose first other digit is at
    // index 4, so 6 - 4 gives 2 digits.
    const int digits = static_cast<int>(mantissa.size() - mantissa.find_first_not_of('0'));
    char shorter[400];
    // %g treats a precision of 0 as 1, so a one-digit value has no shorter form and is left out of
    // the check below.
    std::snprintf(shorter, sizeof shorter, "%.*g", std::max(1, digits - 1), value);
    if (digits > 1) {
      EXPECT_NE(std::strtod(shorter, nullptr), value) << text;
    }
  }
  EXPECT_EQ(JsonText("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonText(std::string("\x01\xDB~", 3)), "\"\\u0001\\u00db~\"");
}

// The writer gathers lines and writes them in blocks: every line reaches the
// file whole and in order, one longer than a block included, and a file that
// takes no more is reported, not passed off as written.
TEST(Trace, GatheredLinesReachTheFileWholeAndAFullDiskIsReported) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  double now = 0;
  std::string expected;
  {
    // The clock reads now by reference, so setting it before a call sets the time written on that
    // line.
    TraceWriter trace(file, [&now] { return now; });
    for (int i = 0; i < 3000; ++i) {
      now = i * 0.5;
      trace.OnText(1, i % 25 + 1, 7, 15, "row " + std::to_string(i));
      expected += "{\"t\":" + ExactNumber(now) +
                  ",\"ev\":\"text\",\"page\":1,\"row\":" + std::to_string(i % 25 + 1) +
                  ",\"col\":7,\"colour\":15,\"text\":\"row " + std::to_string(i) + "\"}\n";
    }
    const std::string title(100000, '\x01');
    trace.OnTitle(title, "S4");
    expected +=
        "{\"t\":1499.5,\"ev\":\"title\",\"text\":" + JsonText(title) + ",\"prefix\":\"S4\"}\n";
    trace.OnBeep();
    expected += "{\"t\":1499.5,\"ev\":\"beep\"}\n";
    EXPECT_TRUE(trace.Flush());
  }
  std::string written;
  std::rewind(file);
  for (int c; (c = std::fgetc(file)) != EOF;) written += static_cast<char>(c);
  std::fclose(file);
  EXPECT_EQ(written, expected);

  // Linux's /dev/full refuses data with a no-space error. Without the device the test counts as
  // skipped, but the comparison above has been made by then.
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full here";
  {
    TraceWriter trace(full, [] { return 0.0; });
    trace.OnBeep();
    EXPECT_FALSE(trace.Flush());
    trace.OnBeep();
    EXPECT_FALSE(trace.Flush()) << "a failed write stays reported";
  }
  std::fclose(full);
}

// The screen calls share one buffer, which the platform fills when it is empty. While 'a' is
// unread the second pause ends at once and leaves 'b' in the script, or the count would be 2.
// Reading 'a' lets the next wait bring 'b'. None of this takes time, hence the 0 at the end.
TEST(Headless, KeysArriveOneAtATimeOnlyWhileTheBufferIsEmpty) {
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  platform.Type("ab");
  screen.Pause(1);  // 'a' arrives at the first wait and ends the pause
  EXPECT_EQ(screen.keys_waiting(), 1u);
  screen.Pause(1);  // a waiting key: nothing more is offered
  EXPECT_EQ(screen.keys_waiting(), 1u);
  EXPECT_EQ(screen.ReadKey(), "a");
  EXPECT_EQ(screen.WaitKeyChar(), 'b');
  EXPECT_EQ(platform.elapsed(), 0.0);
}

TEST(Headless, WaitDelaysTheNextKeyAndShotsComeAfterEarlierKeys) {
  HeadlessPlatform platform;
  std::vector<std::pair<std::string, double>> shots;
  platform.on_shot = [&](const std::string& name, const FrameView&) {
    shots.emplace_back(name, platform.elapsed());
  };
  ScreenOps screen(platform);
  platform.AddSteps({step::Press{Key::Char('x')}, step::Shot{"one"}, step::Delay{3},
                     step::Press{Key::Char('y')}});
  EXPECT_EQ(screen.WaitKeyChar(), 'x');
  EXPECT_EQ(screen.WaitKeyChar(), 'y');
  EXPECT_EQ(platform.elapsed(), 3.0);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].first, "one");
  EXPECT_EQ(shots[0].second, 0.0);
}

TEST(Headless, ShotAfterAWaitIsTakenWhileTheGameWaitsForAKey) {
  HeadlessPlatform platform;
  double shot_at = -1;
  platform.on_shot = [&](const std::string&, const FrameView&) { shot_at = platform.elapsed(); };
  ScreenOps screen(platform);
  platform.AddSteps({step::Press{Key::Char('x')}, step::Delay{3}, step::Shot{"later"}});
  EXPECT_EQ(screen.WaitKeyChar(), 'x');
  // This wait lets the 3 seconds pass and takes the shot before it gives up, since no step is left
  // that could bring a key.
  EXPECT_THROW(screen.WaitKeyChar(), ProgramEnd);  // then the script has run out
  EXPECT_EQ(shot_at, 3.0);
}

// With the script used up, a wait for a key could not end, so it throws with the clock still at 0.
// Paced frames can go on without keys, so there idle_seconds pass first.
TEST(Headless, StallsAtOnceOnAKeyWaitAndAfterIdleOtherwise) {
  HeadlessPlatform::Options options;
  options.idle_seconds = 5;
  {
    HeadlessPlatform platform(options);
    ScreenOps screen(platform);
    EXPECT_THROW(screen.WaitKeyChar(), ProgramEnd);
    EXPECT_EQ(platform.elapsed(), 0.0);
  }
  HeadlessPlatform platform(options);
  ScreenOps screen(platform);
  try {
    for (;;) screen.PaceFrame();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Stalled);
  }
  EXPECT_NEAR(platform.elapsed(), 5.0, 1e-9);
}

TEST(Headless, AClosingWaitLineCountsBeforeTheIdleTime) {
  HeadlessPlatform::Options options;
  options.idle_seconds = 5;
  HeadlessPlatform platform(options);
  // The idle time starts when this delay is over: 30 + 5 = 35. Counted from the start, it would
  // stop the run at 5.
  platform.AddSteps({step::Delay{30}});
  ScreenOps screen(platform);
  try {
    for (;;) screen.PaceFrame();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Stalled);
  }
  EXPECT_NEAR(platform.elapsed(), 35.0, 1e-9);
}

TEST(Headless, TimeLimitEndsARun) {
  HeadlessPlatform::Options options;
  options.max_seconds = 2;
  HeadlessPlatform platform(options);
  // The limit falls inside the delay, so x is not reached, and the reason is Timeout and not
  // Stalled.
  platform.AddSteps({step::Delay{100}, step::Press{Key::Char('x')}});
  ScreenOps screen(platform);
  try {
    for (;;) screen.PaceFrame();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Timeout);
  }
  EXPECT_LE(platform.elapsed(), 2.0);
}

// Each Randomize takes the next seed line wherever it stands among the keys;
// once they run out the game's own clock reading stands again.
TEST(Headless, SeedLinesPinTheRandomizeCallsInTurn) {
  HeadlessPlatform platform;
  std::string trace_text;
  std::FILE* trace_file = std::tmpfile();
  ASSERT_NE(trace_file, nullptr);
  TraceWriter trace(trace_file, [&platform] { return platform.elapsed(); });
  ScreenOps screen(platform);
  screen.SetObserver(&trace);
  const ParsedScript script = ParseScript("type a\nseed 1234.5\nseed 0.1\n");
  ASSERT_EQ(script.error, "");
  platform.AddSteps(script.steps);
  // The press of a stands first in the script and is still unread, yet this call takes the first
  // seed line, and 99 gives way to 1234.5.
  screen.Randomize(99);
  const std::uint32_t pinned_state = screen.random_state();
  EXPECT_EQ(screen.WaitKeyChar(), 'a');
  screen.Randomize(98);
  screen.Randomize(97);
  ASSERT_TRUE(trace.Flush());
  std::rewind(trace_file);
  for (int c; (c = std::fgetc(trace_file)) != EOF;) trace_text += static_cast<char>(c);
  std::fclose(trace_file);
  // The trace holds the seeds that took effect, so 99 and 98 are absent. The two 97s are
  // unrelated: one is the code of a, the other the argument of the last Randomize.
  EXPECT_EQ(trace_text,
            "{\"t\":0,\"ev\":\"randomize\",\"seed\":1234.5}\n"
            "{\"t\":0,\"ev\":\"key\",\"codes\":[97]}\n"
            "{\"t\":0,\"ev\":\"randomize\",\"seed\":0.1}\n"
            "{\"t\":0,\"ev\":\"randomize\",\"seed\":97}\n");
  // The pinned seed, not the one the game gave, set the generator.
  HeadlessPlatform plain;
  ScreenOps unpinned(plain);
  unpinned.Randomize(1234.5);
  EXPECT_EQ(pinned_state, unpinned.random_state());
  unpinned.Randomize(99);
  EXPECT_NE(pinned_state, unpinned.random_state());
}

TEST(Headless, CloseEndsTheRunAsAClosedWindowAtItsTime) {
  {
    // In the middle of a pause, with a key still unread.
    HeadlessPlatform platform;
    ScreenOps screen(platform);
    platform.AddSteps({step::Press{Key::Char('x')}, step::Delay{2.5}, step::Close{}});
    EXPECT_EQ(screen.WaitKeyChar(), 'x');
    try {
      for (;;) screen.PaceFrame();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, EndReason::WindowClosed);
    }
    EXPECT_DOUBLE_EQ(platform.elapsed(), 2.5);
  }
  HeadlessPlatform platform;
  ScreenOps screen(platform);
  platform.AddSteps({step::Press{Key::Char('x')}, step::Close{}});
  screen.Pause(1);  // 'x' ends it and stays in the buffer
  try {
    // An unread key holds back further keys, but not the close, which comes at this next wait with
    // no time passed.
    screen.PaceFrame();
    ADD_FAILURE() << "the window stayed open";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::WindowClosed);
  }
  EXPECT_EQ(screen.keys_waiting(), 1u);
  EXPECT_EQ(platform.elapsed(), 0.0);
}

TEST(Headless, LocalTimeRollsOverTheYear) {
  HeadlessPlatform::Options options;
  // 86399 is 23:59:59, so two seconds more land one second into the next day, and day, month and
  // year all carry.
  options.start = {2026, 12, 31, 86399};
  HeadlessPlatform platform(options);
  ScreenOps screen(platform);
  screen.Pause(2);
  const LocalDateTime now = platform.LocalNow();
  EXPECT_EQ(now.year, 2027);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_NEAR(now.seconds_since_midnight, 1.0, 1e-9);
}

// A reference visit (the intro's two passes, and hands with their taunts'
// fades) played with the cheap paced step and with every step a full wait:
// the same trace and account, byte for byte.
struct PacedRun {
  std::string trace, accounts;
  long idle_steps = 0;
};

// Plays one script in a new data folder and returns what the game left there. Two calls with the
// same script and money differ in advance_idle alone, so a difference in their results comes from
// the paced step.
PacedRun PlayPaced(const std::string& script_path, bool nineteen_dollars, bool advance_idle) {
  testing::TempDir dir{"brax-paced"};
  WriteDataFiles(dir.path());
  if (nineteen_dollars) {
    // BRAX_SOURCE_DIR must be a string literal, because it is joined to its neighbours at compile
    // time.
    const std::string fixture = "bash -c '. " BRAX_SOURCE_DIR
                                "/tests/reference/nineteen_dollars.sh && nineteen_dollars " +
                                dir.path().string() + "'";
    EXPECT_EQ(std::system(fixture.c_str()), 0);
  }
  HeadlessPlatform::Options options;
  options.max_seconds = 100000;
  options.advance_idle = advance_idle;
  HeadlessPlatform platform(options);
  ScriptFile script(script_path);
  EXPECT_EQ(script.info().error, "");
  platform.StreamSteps(script);
  const std::filesystem::path trace_path = dir.path() / "trace.jsonl";
  std::FILE* out = std::fopen(trace_path.c_str(), "wb");
  PacedRun run;
  {
    TraceWriter trace(out, [&platform] { return platform.elapsed(); });
    Game game(platform, dir.path());
    // trace is declared before game, so the observer outlives the screen that calls it. Both are
    // gone before the file is closed and read.
    game.screen.SetObserver(&trace);
    try {
      RunGame(game);
    } catch (const ProgramEnd& end) {
      trace.OnEnd(end);
    }
    EXPECT_TRUE(trace.Flush());
  }
  std::fclose(out);
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  run.trace = read(trace_path);
  run.accounts = read(dir.path() / "ACCOUNTS.DAT");
  run.idle_steps = platform.idle_steps();
  return run;
}

TEST(Headless, ACheapPacedStepIsTheFullWaitByteForByte) {
  testing::TempDir scripts{"brax-paced-scripts"};
  const std::string visit = (scripts.path() / "visit.txt").string();
  const std::string write_visit =
      "bash " BRAX_SOURCE_DIR "/tests/reference/long_visit.sh 40 > " + visit;
  ASSERT_EQ(std::system(write_visit.c_str()), 0);
  for (const auto& [script, fixture] :
       {std::pair{std::string(BRAX_SOURCE_DIR "/tests/reference/intro_two_passes.txt"), false},
        std::pair{visit, true}}) {
    const PacedRun cheap = PlayPaced(script, fixture, true);
    const PacedRun full = PlayPaced(script, fixture, false);
    // Without these checks the comparison could pass with the cheap step unused, or with two
    // nearly empty traces.
    EXPECT_GT(cheap.idle_steps, 1000) << script;
    EXPECT_EQ(full.idle_steps, 0) << script;
    EXPECT_GT(cheap.trace.size(), 1000u) << script;
    // Testing == inside EXPECT_TRUE keeps a mismatch from printing two whole traces.
    EXPECT_TRUE(cheap.trace == full.trace) << script;
    EXPECT_TRUE(cheap.accounts == full.accounts) << script;
  }
}

}  // namespace
}  // namespace brax
