// The recorder: the script it writes for keys that come at given times.
#include "recorder/key_recorder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <sstream>

#include "backends/headless/script_parser.hpp"
#include "recording_observer.hpp"

namespace brax {
namespace {

using ::testing::ElementsAre;

// A platform whose keys come at given times of its clock, each batch at once.
class TimedKeys : public Platform {
 public:
  struct Arrival {
    double at;
    std::vector<Key> keys;
  };
  // The default start is 07:31:05.25, since 7 * 3600 + 31 * 60 + 5.25 = 27065.25 seconds.
  explicit TimedKeys(std::vector<Arrival> arrivals, LocalDateTime start = {2026, 12, 24, 27065.25})
      : arrivals_(arrivals.begin(), arrivals.end()), start_(start) {}

  void Present(const FrameView&) override {}
  // Hands over at most one batch that is already due and leaves the clock alone.
  void PollKeys(std::vector<Key>& keys) override {
    if (!arrivals_.empty() && arrivals_.front().at <= now_) Deliver(keys);
  }
  // The clock moves only here or when a test sets now_. A batch due by the deadline ends the wait
  // at its arrival; otherwise the clock jumps to the deadline. An endless wait with no key left
  // throws, so a test cannot hang.
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override {
    if (!arrivals_.empty() && arrivals_.front().at <= request.deadline) {
      // An overdue batch must not turn the clock back: one due at 1.5 and fetched at 3 leaves it
      // at 3.
      now_ = std::max(now_, arrivals_.front().at);
      Deliver(keys);
    } else if (!std::isinf(request.deadline)) {
      now_ = std::max(now_, request.deadline);
    } else {
      throw ProgramEnd{EndReason::WindowClosed, ""};
    }
  }
  double Now() override { return now_; }
  LocalDateTime LocalNow() override {
    LocalDateTime now = start_;
    now.seconds_since_midnight += now_;
    return now;
  }
  void Beep() override {}
  void WriteConsole(std::string_view, int) override {}
  void ConsoleLineEnd() override {}
  std::unique_ptr<HeldLock> LockFile(const std::filesystem::path&) override { return nullptr; }
  // The pinned seed is never used up, so each Randomize gets 7.5 whatever value it was called
  // with.
  std::optional<double> TakePinnedSeed() override { return 7.5; }

  // Public so that a test can move the clock on between calls, as if the game had spent the time
  // computing.
  double now_ = 0;

 private:
  // The caller must have checked that a batch is left; front() on an empty deque is undefined.
  void Deliver(std::vector<Key>& keys) {
    for (const Key& key : arrivals_.front().keys) keys.push_back(key);
    arrivals_.pop_front();
  }
  std::deque<Arrival> arrivals_;
  LocalDateTime start_;
};

// The first two folders are equal, and the heading then leaves out --saves. The heading test below
// also covers folders that differ.
const RecordingPlaces kPlaces{"/games/brax", "/games/brax", "/games/brax/visit.txt"};

// The lines after the two of the heading.
std::vector<std::string> Body(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The ASSERT macros need a function that returns void, so a short text is only reported here and
  // the erase has its own check.
  EXPECT_GE(lines.size(), 2u);
  if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
  return lines;
}

WaitRequest Until(double deadline, bool empty = true) {
  WaitRequest request;
  request.deadline = deadline;
  request.key_buffer_empty = empty;
  return request;
}

TEST(KeyLine, EachKindOfKeyHasItsLine) {
  struct Case {
    Key key;
    std::string line;
  };
  // Printable characters are typed, except the space, which has to be named. The rest get a name
  // where there is one and otherwise two hex digits: '~' is the last character typed, and 0x7F
  // right after it is written in hex.
  const Case cases[] = {
      {Key::Char('a'), "type a"},
      {Key::Char('#'), "type #"},
      {Key::Char('~'), "type ~"},
      {Key::Char(' '), "key Space"},
      {Key::Char(13), "key Enter"},
      {Key::Char(27), "key Esc"},
      {Key::Char(8), "key Backspace"},
      {Key::Char(9), "key Tab"},
      {Key::Char(10), "key 0x0A"},
      {Key::Char(0x7F), "key 0x7F"},
      {Key::Char(0x82), "key 0x82"},
      {Key::Char(0xFF), "key 0xFF"},
      {Key::Special(scan::Up), "key Up"},
      {Key::Special(scan::PgDn), "key PgDn"},
      {Key::Special(scan::Del), "key Del"},
      {Key::Special(59), "key F1"},
      {Key::Special(68), "key F10"},
      {Key::Special(scan::F12), "key F12"},
      {Key::Special(30), ""},  // no name in the runner's language
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyLine(c.key), c.line) << int(c.key.code) << "/" << int(c.key.scan);
  }
}

TEST(KeyLine, EveryCharacterAndNamedKeyReadsBackAsItself) {
  std::vector<Key> keys;
  // The counters are ints because an 8-bit one would wrap from 255 to 0 and never end the loop.
  for (int code = 1; code < 256; ++code) keys.push_back(Key::Char(static_cast<std::uint8_t>(code)));
  for (int scan = 0; scan < 256; ++scan) {
    const Key key = Key::Special(static_cast<std::uint8_t>(scan));
    // An empty line means that the key has no name; such a key cannot be written to a script, so
    // it is left out of the round trip.
    if (!KeyLine(key).empty()) keys.push_back(key);
  }
  EXPECT_EQ(keys.size(), 255u + 22u);  // every special key the back ends deliver has a name
  std::string script;
  for (const Key& key : keys) script += KeyLine(key) + "\n";
  const ParsedScript parsed = ParseScript(script);
  ASSERT_EQ(parsed.error, "");
  std::vector<Key> read;
  for (const ScriptStep& s : parsed.steps) read.push_back(s.key);
  // Each key gave one line and each line must give one step, so the lists match only if nothing is
  // lost, merged or reordered.
  EXPECT_EQ(read, keys);
}

TEST(Numbers, WaitsSeedsAndStartsReadBackAsTheRunnerTakesThem) {
  // Waits are rounded to six decimals and lose their trailing zeros: 12.3456789 becomes 12.345679,
  // and 1.0000004 becomes 1.000000 and then 1.
  EXPECT_EQ(WaitSeconds(2), "2");
  EXPECT_EQ(WaitSeconds(0.37), "0.37");
  EXPECT_EQ(WaitSeconds(1.0000004), "1");
  EXPECT_EQ(WaitSeconds(12.3456789), "12.345679");
  EXPECT_EQ(WaitSeconds(0.0000004), "0");
  // Clock readings are floats in whole timer ticks; each must come back whole.
  for (const double seed : {0.0, 43200.87890625, static_cast<double>(86399.95f), 1.0 / 3}) {
    // Exact equality is intended. A seed that came back even one bit off could start a different
    // random sequence, and 1/3 shows that six decimals would not be enough.
    EXPECT_EQ(std::strtod(ExactSeed(seed).c_str(), nullptr), seed) << ExactSeed(seed);
  }
  EXPECT_EQ(ExactSeed(27065.25), "27065.25");
  EXPECT_EQ(StartText({2026, 12, 24, 27065.25}), "2026-12-24 07:31:05.250");
  // The milliseconds are cut, not rounded. Rounding 86399.9999 up would give 86400 seconds, which
  // is already the next day.
  EXPECT_EQ(StartText({2027, 1, 2, 86399.9999}), "2027-01-02 23:59:59.999");
  EXPECT_EQ(StartText({2026, 6, 1, 0}), "2026-06-01 00:00:00.000");
}

TEST(ShellWord, QuotesWhatTheShellWouldSplitOrExpand) {
  EXPECT_EQ(ShellWord("/home/dex/brax-1.0/visit.txt"), "/home/dex/brax-1.0/visit.txt");
  EXPECT_EQ(ShellWord("/home/dex/my games"), "'/home/dex/my games'");
  // An apostrophe cannot stand inside single quotes, so the quotes are closed, an escaped
  // apostrophe is added and they are opened again.
  EXPECT_EQ(ShellWord("/tmp/it's $HOME"), "'/tmp/it'\\''s $HOME'");
  // A raw line break would split the one-line heading, so this form spells it as \x0a.
  EXPECT_EQ(ShellWord("/tmp/a\nb"), "$'/tmp/a\\x0ab'");
  // Without quotes an empty word would vanish from the command and shift the arguments after it.
  EXPECT_EQ(ShellWord(""), "''");
}

TEST(Heading, IsTheReplayCommandWithTheStartToTheMillisecond) {
  // The start has 250.9 milliseconds, so the expected .250 also shows that the heading cuts where
  // rounding would give .251.
  TimedKeys inner({}, {2026, 12, 24, 27065.2509});
  {
    std::ostringstream out;
    KeyRecorder recorder(inner, out, kPlaces);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(first,
              "# brax-script --dir /games/brax --start \"2026-12-24 07:31:05.250\" "
              "--max-seconds 86400 /games/brax/visit.txt");
    EXPECT_EQ(second.front(), '#');
  }
  std::ostringstream out;
  // Here the folders differ, so --saves appears. The slash at the end of the first folder is
  // dropped, and the relative script name is completed with the current folder, so the command
  // works from anywhere.
  KeyRecorder recorder(inner, out,
                       {"/usr/share/games/brax-blackjack/", "/home/dex/saves", "v.txt"});
  const std::string first = out.str().substr(0, out.str().find('\n'));
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(first,
            "# brax-script --dir /usr/share/games/brax-blackjack --saves /home/dex/saves "
            "--start \"2026-12-24 07:31:05.250\" --max-seconds 86400 " +
                ShellWord(here + "/v.txt"));
}

// A key's wait counts from the first wait with an empty buffer after the key
// before it, as the runner counts it; keys that came before that, or together,
// get none.
TEST(Waits, CountFromTheFirstEmptyBufferWaitAfterTheKeyBefore) {
  TimedKeys inner({{1.25, {Key::Char('a')}},
                   {1.5, {Key::Char('b')}},
                   {4.0, {Key::Char('c'), Key::Char(13)}},
                   {4.75, {Key::Special(scan::Up)}}});
  std::ostringstream out;
  KeyRecorder recorder(inner, out, kPlaces);
  std::vector<Key> keys;
  // This wait times out at 0.5 without a key, but the base stays at its beginning, 0. The next
  // wait does not reset it, so 'a' at 1.25 gets "wait 1.25" and not 0.75.
  recorder.Wait(Until(0.5), keys);  // the first empty-buffer wait: the base of 'a'
  EXPECT_TRUE(keys.empty());
  recorder.Wait(Until(2), keys);         // 'a' at 1.25
  recorder.Wait(Until(2, false), keys);  // 'b' while 'a' is still waiting
  inner.now_ = 3;                        // the game computes
  recorder.Wait(Until(3.5), keys);       // the buffer empty again at 3: the base of 'c'
  recorder.Wait(Until(5), keys);         // 'c' and Enter at 4
  inner.now_ = 4.9;
  recorder.PollKeys(keys);  // Up, taken at once, its base unseen: no wait
  inner.now_ = 6;
  // The base is 6 and the clock runs on to 9, which gives the "wait 3" before "close".
  recorder.Wait(Until(9), keys);  // the base for the end
  recorder.Finish({EndReason::WindowClosed, ""});
  EXPECT_THAT(Body(out.str()), ElementsAre("wait 1.25", "type a", "type b", "wait 1", "type c",
                                           "key Enter", "key Up", "wait 3", "close",
                                           "# the visit ended after 9 s: window-closed"));
  EXPECT_EQ(keys.size(), 5u);  // every key was handed on
}

TEST(Waits, AnEndRightAfterAKeyAddsNoWaitAndNamesTheReason) {
  TimedKeys inner({{2, {Key::Char('n')}}});
  std::ostringstream out;
  KeyRecorder recorder(inner, out, kPlaces);
  std::vector<Key> keys;
  recorder.Wait(Until(kForever), keys);
  // No wait with an empty buffer follows the key, so there is no base to count from and no second
  // wait line. This reason writes no "close" either; its detail appears in brackets in the last
  // line.
  recorder.Finish({EndReason::MissingFile, "KXE.BAS"});
  EXPECT_THAT(Body(out.str()), ElementsAre("wait 2", "type n",
                                           "# the visit ended after 2 s: missing-file (KXE.BAS)"));
  EXPECT_TRUE(recorder.good());
}

TEST(Seeds, EachRandomizeIsWrittenInPlaceAndEveryEventPassesOn) {
  TimedKeys inner({{0.5, {Key::Char('x')}}});
  std::ostringstream out;
  testing::RecordingObserver next;
  KeyRecorder recorder(inner, out, kPlaces, &next);
  ScreenOps screen(recorder);
  // The recorder sits on both sides of the screen: as its platform it sees the keys, and as its
  // observer it sees the seeds. Without this call the seeds would not reach it.
  screen.SetObserver(&recorder);
  screen.Randomize(1.0);  // the inner platform pins 7.5
  EXPECT_EQ(screen.WaitKeyChar(), 'x');
  screen.Randomize(43200.87890625);
  screen.SetScreen(8, 0, 0);
  screen.PrintText("hi", Ending::Stay);
  // The seed lines hold the pinned 7.5, not the arguments 1.0 and 43200.87890625, since a replay
  // needs the value really used. The mode change and the printed text leave no script lines and
  // are only passed on to the next observer.
  EXPECT_THAT(Body(out.str()), ElementsAre("seed 7.5", "wait 0.5", "type x", "seed 7.5"));
  EXPECT_THAT(next.seeds, ElementsAre(7.5, 7.5));
  ASSERT_EQ(next.keys.size(), 1u);
  EXPECT_NE(next.Find("hi"), nullptr);
  EXPECT_FALSE(next.modes.empty());
}

}  // namespace
}  // namespace brax
