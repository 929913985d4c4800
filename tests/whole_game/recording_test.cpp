// brax --record: a visit played in-process with the recorder around the
// platform, as brax wraps its window, then its recording replayed by the real
// brax-script, which must show and save the same visit.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/headless/headless_platform.hpp"
#include "backends/headless/script_parser.hpp"
#include "backends/headless/trace_writer.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "recorder/key_recorder.hpp"
#include "run_support.hpp"

namespace brax::testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One trace line: its time, and the event without it.
struct TimedLine {
  double t;
  std::string event;
};

std::vector<TimedLine> Lines(const std::string& trace) {
  std::vector<TimedLine> lines;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const std::size_t comma = line.find(',');
    EXPECT_EQ(line.rfind("{\"t\":", 0), 0u) << line;
    lines.push_back({std::strtod(line.c_str() + 5, nullptr), line.substr(comma + 1)});
  }
  return lines;
}

// The keys up to the first bet: the warning, the intro, a new account, both
// pages of instructions, each after a pause of its own.
constexpr char kNewAccount[] =
    "key Enter\nwait 1\nkey Enter\nwait 2.17\nkey Enter\n"
    "wait 0.73\nline dex\nwait 1.21\nline dex\nline pw\nwait 0.4\ntype y\n"
    "wait 4.35\nkey Enter\nwait 0.9\nkey Enter\n";

// A player who reads the screen and answers after a pause of a varying,
// unround length: bets the minimum, hits below 17, sees off each taunt, and
// after `hands` hands presses Esc at the table and answers the question with
// N, or closes the window. Every event passes on to `next`.
class Player : public ScreenObserver {
 public:
  Player(HeadlessPlatform& platform, int hands, bool closes, ScreenObserver& next)
      : platform_(platform), hands_(hands), closes_(closes), next_(next) {}

  Game* game = nullptr;  // whose money and totals the player sees

  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    next_.OnText(page, row, column, colour, text);
    if (text == "All right Dex. How much do you want to bet?") {
      ++played_;
      const std::int32_t bet = std::max<std::int32_t>(25, game->state.Money / 20);
      Answer(std::to_string(bet) + "\r");
    } else if (text == "Hit or Stay(H/S)?") {
      if (played_ > hands_) {
        Answer("\x1b");
      } else {
        Answer(game->state.PlayerTotal < 17 ? "h" : "s");
      }
    } else if (text == "Brax likes that..." ||
               (row == 10 && colour == 4 && game->screen.mode() == 12)) {
      Answer("\r");
    } else if (text == "Would you like to continue playing(Y/N)?") {
      if (closes_) {
        platform_.AddSteps({step::Delay{3.3}, step::Close{}});
      } else {
        Answer("n");
      }
    }
  }
  void OnMode(int mode, int active, int visible) override { next_.OnMode(mode, active, visible); }
  void OnClear(int page) override { next_.OnClear(page); }
  void OnTitle(std::string_view text, std::string_view prefix) override {
    next_.OnTitle(text, prefix);
  }
  void OnRandomize(double seed) override { next_.OnRandomize(seed); }
  void OnKey(const Key& key) override { next_.OnKey(key); }
  void OnBeep() override { next_.OnBeep(); }

 private:
  // Each key after its own thought: 0.31 s to 1.13 s.
  void Answer(std::string_view keys) {
    for (char c : keys) {
      platform_.AddSteps({step::Delay{0.31 + 0.137 * (answers_++ % 7)},
                          step::Press{Key::Char(static_cast<std::uint8_t>(c))}});
    }
  }

  HeadlessPlatform& platform_;
  int hands_;
  bool closes_;
  ScreenObserver& next_;
  int played_ = 0, answers_ = 0;
};

struct Visit {
  std::string name;
  bool closes;  // the visit ends with the window closed, not with N
  std::string reason;
};

void PrintTo(const Visit& visit, std::ostream* out) { *out << visit.name; }

const LocalDateTime kStart{2026, 12, 24, 7 * 3600 + 31 * 60 + 5.25};  // a fraction of a second in

// A visit of fourteen hands played in `played`, recorded as `recording` with
// `replay_in` as the folder its first line names.
struct RecordedVisit {
  std::string script;
  std::string trace;
};

RecordedVisit Record(const Visit& visit, const GameFolder& played,
                     const std::filesystem::path& replay_in,
                     const std::filesystem::path& recording) {
  HeadlessPlatform::Options options;
  options.start = kStart;
  HeadlessPlatform inner(options);
  const ParsedScript keys = ParseScript(kNewAccount);
  EXPECT_EQ(keys.error, "");
  inner.AddSteps(keys.steps);
  std::FILE* trace_file = std::fopen((played / "trace.jsonl").c_str(), "wb");
  EXPECT_NE(trace_file, nullptr);
  {
    TraceWriter trace(trace_file, [&inner] { return inner.elapsed(); });
    std::ofstream out(recording, std::ios::binary);
    Player player(inner, 14, visit.closes, trace);
    KeyRecorder recorder(inner, out, {replay_in, replay_in, recording}, &player);
    Game game(recorder, played.path());
    player.game = &game;
    game.screen.SetObserver(&recorder);
    try {
      RunGame(game);
    } catch (const ProgramEnd& end) {
      recorder.Finish(end);
      trace.OnEnd(end);
    }
  }
  std::fclose(trace_file);
  return {ReadAll(recording), ReadAll(played / "trace.jsonl")};
}

std::size_t Count(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
    ++n;
  return n;
}

// What the player saw, without the times: every text and title in order.
std::vector<std::string> Shown(const GameRun& run) {
  std::vector<std::string> shown;
  for (const Event& e : run.events) {
    if (e.Is("text")) shown.push_back(e["row"] + "," + e["col"] + ":" + e["text"]);
    if (e.Is("title")) shown.push_back(e["prefix"] + ":" + e["text"]);
  }
  return shown;
}

class Recording : public ::testing::TestWithParam<Visit> {};

TEST_P(Recording, ReplaysToTheSameEndWithTheSameCardsAndSaves) {
  const Visit& visit = GetParam();
  GameFolder played, replayed;  // the replay starts from the same files, elsewhere
  const std::filesystem::path recording = replayed / "visit.txt";
  const RecordedVisit recorded = Record(visit, played, replayed.path(), recording);
  ASSERT_NE(recorded.trace.find("\"reason\":\"" + visit.reason + "\""), std::string::npos)
      << recorded.trace.substr(recorded.trace.size() > 2000 ? recorded.trace.size() - 2000 : 0);
  // The visit held hits and stays, the intro's pass and a reshuffle.
  EXPECT_GE(Count(recorded.trace, "\"text\":\"Hit or Stay(H/S)?\""), 10u);
  EXPECT_GE(Count(recorded.trace, "\"codes\":[104]"), 3u);
  EXPECT_EQ(Count(recorded.script, "\nseed "), 3u) << recorded.script;

  // The replay: the recording's first line, run as it stands.
  const std::string first = recorded.script.substr(0, recorded.script.find('\n'));
  ASSERT_EQ(first.rfind("# brax-script ", 0), 0u) << first;
  const char* runner = std::getenv("BRAX_SCRIPT");
  const std::string command = std::string(runner ? runner : BRAX_SCRIPT_PATH) +
                              first.substr(first.find(' ', 2)) + " --trace " +
                              (replayed / "trace.jsonl").string() + " 2>" +
                              (replayed / "stderr.txt").string();
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n"
                                                             << ReadAll(replayed / "stderr.txt");

  // Event for event: the same keys, seeds, cards, texts and end, each at the
  // same moment to within the microsecond the waits are written in.
  const std::vector<TimedLine> want = Lines(recorded.trace);
  const std::vector<TimedLine> got = Lines(ReadAll(replayed / "trace.jsonl"));
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].event, want[i].event) << "event " << i;
    ASSERT_NEAR(got[i].t, want[i].t, 1e-5) << "event " << i << ": " << want[i].event;
  }
  EXPECT_EQ(replayed.Bytes("ACCOUNTS.DAT"), played.Bytes("ACCOUNTS.DAT"));
  EXPECT_EQ(replayed.Bytes("BraxHigh.dat"), played.Bytes("BraxHigh.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Visits, Recording,
    ::testing::Values(Visit{"DeclinedAtTheEnd", false, "declined"},
                      Visit{"WindowClosedAtTheQuestion", true, "window-closed"}),
    [](const ::testing::TestParamInfo<Visit>& param_info) { return param_info.param.name; });

// A replay whose clock runs half a second off the recording's, as a tick
// crossed while computing would put it: the seed lines still deal the same
// cards; without them the decks change.
TEST(Recording, TheSeedLinesNotTheClockDealTheCards) {
  GameFolder played, pinned, unpinned;
  const RecordedVisit recorded =
      Record({"Declined", false, "declined"}, played, pinned.path(), pinned / "visit.txt");
  std::string without_seeds;
  std::istringstream lines(recorded.script);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("seed ", 0) != 0) without_seeds += line + "\n";
  }
  ASSERT_LT(without_seeds.size(), recorded.script.size());

  const std::string off = "2026-12-24 07:31:05.75";
  const GameRun with = pinned.Play(recorded.script, off, "--max-seconds 86400");
  const GameRun without = unpinned.Play(without_seeds, off, "--max-seconds 86400");
  GameFolder again;
  const GameRun as_recorded =
      again.Play(recorded.script, "2026-12-24 07:31:05.25", "--max-seconds 86400");
  ASSERT_EQ(with.Last()["reason"], "declined") << with.stderr_text;
  EXPECT_EQ(Shown(with), Shown(as_recorded));
  EXPECT_EQ(pinned.Bytes("ACCOUNTS.DAT"), played.Bytes("ACCOUNTS.DAT"));
  std::vector<std::string> seeds_with, seeds_without;
  for (const Event* e : with.All("randomize")) seeds_with.push_back((*e)["seed"]);
  for (const Event* e : without.All("randomize")) seeds_without.push_back((*e)["seed"]);
  ASSERT_FALSE(seeds_without.empty());
  EXPECT_NE(seeds_without.front(), seeds_with.front());
  EXPECT_NE(Shown(without), Shown(as_recorded));
}

}  // namespace
}  // namespace brax::testing
