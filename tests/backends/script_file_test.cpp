// The runner's script read as the game takes it: the same steps and seeds as
// the whole text parsed at once, a bad line refused before the run, standard
// input that cannot be read twice, and a file that changes under the run.
#include "backends/headless/script_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "backends/headless/script_parser.hpp"
#include "screen/screen_ops.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

using testing::TempDir;

struct Read {
  std::vector<ScriptStep> steps;  // the timeline
  std::vector<double> seeds;
};

bool SameSteps(const std::vector<ScriptStep>& a, const std::vector<ScriptStep>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || !(a[i].key == b[i].key) || a[i].text != b[i].text ||
        a[i].seconds != b[i].seconds)
      return false;
  }
  return true;
}

// Seeds and steps taken in turn: the seed cursor runs ahead of the timeline,
// as a Randomize may come before the keys that stand above its seed line.
Read Stream(StepSource& source) {
  Read read;
  for (bool more = true; more;) {
    more = false;
    if (const auto seed = source.TakeSeed()) {
      read.seeds.push_back(*seed);
      more = true;
    }
    if (const ScriptStep* step = source.Front()) {
      read.steps.push_back(*step);
      source.Pop();
      more = true;
    }
  }
  return read;
}

Read Whole(std::string_view text) {
  Read read;
  for (const ScriptStep& s : ParseScript(text).steps) {
    if (s.kind == ScriptStep::Kind::Seed) {
      read.seeds.push_back(s.seed);
    } else {
      read.steps.push_back(s);
    }
  }
  return read;
}

std::filesystem::path Write(const TempDir& dir, const std::string& text) {
  std::filesystem::path path = dir.path() / "script.txt";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  return path;
}

std::string ManyLines() {
  std::string text;
  for (int i = 0; i < 20000; ++i) {
    text += "key Enter\nseed " + std::to_string(i) + ".5\n";
    if (i % 7 == 0) text += "wait 0.25\n";
  }
  return text;
}

TEST(ScriptFile, StreamsTheStepsAndSeedsThatTheWholeTextHolds) {
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"every command",
       "# a comment\n\n  \t\r\ntype  ab\nseed 7\nline x,y \nline\nkey Enter esc Up F11 0x41 "
       "pgdn\r\n"
       "ahead hi\nwait 2.5\nshot table\nseed 8.25\nclose\n"},
      {"a seed line after the keys", "key Enter\nkey Esc\nwait 1\nseed 43200.5\n"},
      {"no line end at the end", "key Enter\nshot last"},
      {"lines ending in CR LF", "type ab\r\nseed 5\r\nwait 1\r\n"},
      {"a line longer than the read buffer",
       "type " + std::string(200000, 'x') + "\nseed 3\nkey Esc\n"},
      {"lines across many reads", ManyLines()},
      {"nothing", ""},
      {"only seeds", "seed 1\nseed 2\n"},
      {"only blank lines and comments", "\n\n# key Enter\n  \t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ScriptFile file(Write(dir, c.text));
    ASSERT_EQ(file.info().error, "");
    const Read expected = Whole(c.text);
    const Read streamed = Stream(file);
    EXPECT_TRUE(SameSteps(streamed.steps, expected.steps))
        << streamed.steps.size() << " steps streamed, " << expected.steps.size() << " expected";
    EXPECT_EQ(streamed.seeds, expected.seeds);
    EXPECT_EQ(file.changed(), "");
  }
}

TEST(ScriptFile, RefusesABadLineOrAnUnreadableFileBeforeTheRun) {
  TempDir dir;
  for (const char* text : {"key Enter\nwait 1\nkey Banana\n", "seed 1\n\nseed x\n",
                           "type ok\nshot\n", "key Enter\njump 3"}) {
    ScriptFile file(Write(dir, text));
    EXPECT_EQ(file.info().error, ParseScript(text).error) << text;
    EXPECT_NE(file.info().error, "") << text;
    EXPECT_EQ(file.Front(), nullptr) << "nothing of a refused script is played";
    EXPECT_EQ(file.TakeSeed(), std::nullopt);
  }
  const std::string missing = (dir.path() / "none.txt").string();
  EXPECT_EQ(ScriptFile(missing).info().error, "cannot read " + missing);
  EXPECT_EQ(ScriptFile(dir.path().string()).info().error, "cannot read " + dir.path().string());
}

TEST(ScriptFile, NotesWhetherAnyLineAsksForAPicture) {
  const struct {
    const char* text;
    bool has_shots;
  } cases[] = {
      {"key Enter\nwait 1\n", false},
      {"key Enter\nwait 1\nshot table\n", true},
      {"shot first\nkey Enter\n", true},
      {"# shot table\ntype shot a\nline shot b\n", false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    ScriptFile file(Write(dir, c.text));
    ASSERT_EQ(file.info().error, "") << c.text;
    EXPECT_EQ(file.info().has_shots, c.has_shots) << c.text;
  }
}

// Standard input is a pipe here, read once: the copy is what is streamed.
class FromStandardInput {
 public:
  explicit FromStandardInput(const std::string& text) : saved_(::dup(0)) {
    int ends[2];
    if (::pipe(ends) != 0) ADD_FAILURE() << "no pipe";
    // Small enough for the pipe to hold it all before anyone reads.
    if (::write(ends[1], text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      ADD_FAILURE() << "short write";
    ::close(ends[1]);
    ::dup2(ends[0], 0);
    ::close(ends[0]);
    std::clearerr(stdin);
  }
  ~FromStandardInput() {
    ::dup2(saved_, 0);
    ::close(saved_);
    std::clearerr(stdin);
  }

 private:
  int saved_;
};

TEST(ScriptFile, StandardInputIsCheckedAndStreamedFromItsCopy) {
  const std::string text = "key Enter\nseed 12.5\nshot a\nwait 1\ntype hi\nseed 13\n";
  {
    FromStandardInput input(text);
    ScriptFile file("-");
    ASSERT_EQ(file.info().error, "");
    EXPECT_TRUE(file.info().has_shots);
    const Read expected = Whole(text);
    const Read streamed = Stream(file);
    EXPECT_TRUE(SameSteps(streamed.steps, expected.steps));
    EXPECT_EQ(streamed.seeds, expected.seeds);
  }
  FromStandardInput input("key Enter\nwait soon\n");
  EXPECT_EQ(ScriptFile("-").info().error, "line 2: wait needs a number of seconds");
}

// Checked before the run, a line read in it that no longer reads ends the
// script there, and the runner names it.
TEST(ScriptFile, ALineThatChangedUnderTheRunEndsTheScriptAndIsNamed) {
  TempDir dir;
  const std::filesystem::path path = Write(dir, "key Enter\nkey Esc\nkey Up\n");
  ScriptFile file(path);
  ASSERT_EQ(file.info().error, "");
  Write(dir, "key Enter\nkey Banana\nkey Up\n");
  const Read streamed = Stream(file);
  ASSERT_EQ(streamed.steps.size(), 1u);
  EXPECT_EQ(streamed.steps[0].key, Key::Char(13));
  EXPECT_EQ(file.changed(), "line 2: unknown key name 'Banana'");
}

// The runner's source plays first; what tests add in memory comes after it.
TEST(ScriptFile, ThePlatformPlaysTheStreamedScriptThenTheAddedSteps) {
  TempDir dir;
  ScriptFile file(Write(dir, "type a\nwait 2\nkey Esc\nseed 1234.5\n"));
  ASSERT_EQ(file.info().error, "");
  HeadlessPlatform platform;
  platform.StreamSteps(file);
  platform.AddSteps({step::Press{Key::Char('z')}, step::Seed{0.25}});
  ScreenOps screen(platform);
  EXPECT_EQ(platform.TakePinnedSeed(), 1234.5);
  EXPECT_EQ(platform.TakePinnedSeed(), 0.25);
  EXPECT_EQ(platform.TakePinnedSeed(), std::nullopt);
  EXPECT_EQ(screen.WaitKeyChar(), 'a');
  EXPECT_EQ(screen.WaitKeyChar(), 27);
  EXPECT_EQ(platform.elapsed(), 2.0);
  EXPECT_FALSE(platform.script_done());
  EXPECT_EQ(screen.WaitKeyChar(), 'z');
  EXPECT_TRUE(platform.script_done());
}

}  // namespace
}  // namespace brax
