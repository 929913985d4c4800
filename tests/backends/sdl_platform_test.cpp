/*
 * Runs the SDL back end on drivers that need no screen or sound card, and checks played samples,
 * settings, keys, signals, file locks and the clock. The fixture sets SDL's environment before a
 * test builds its SdlPlatform; the order matters because SDL picks its drivers when it starts.
 * Keys and closes are pushed into SDL's queue or raised as signals, and the platform meets them in
 * PollKeys or while LockFile waits. A close comes back as a thrown ProgramEnd.
 */
#include "backends/sdl/sdl_platform.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "files/file_lock.hpp"
#include "output/beep_tone.hpp"
#include "platform/program_end.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

// The real back end without a screen or a sound card: SDL's dummy video and
// its disk audio, which writes the played samples into a file.
class SdlPlatformTest : public testing::Test {
 protected:
  // Process id and test name together name the folder, so test processes running side by side do
  // not share a sound file.
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() / ("brax-sdl-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    sound_file_ = dir_ / "sound.raw";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", sound_file_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  fs::path sound_file_;
};

TEST_F(SdlPlatformTest, BeepPlaysTheToneToTheEnd) {
  {
    SdlPlatform platform;
    platform.Beep();
  }  // the program's end lets the beep finish
  std::ifstream in(sound_file_, std::ios::binary);
  ASSERT_TRUE(in) << "no sound written";
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The low byte comes first. The casts to unsigned char keep a low byte of 0x80 or more from
    // spreading its sign into the high half: 0x80 then 0x01 gives 0x0180, which is 384.
    samples[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                           (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  const std::vector<std::int16_t> tone = BeepSamples(48000);
  // The whole tone is there, in order, between the device's silences.
  const auto at = std::search(samples.begin(), samples.end(), tone.begin() + 1, tone.end());
  EXPECT_NE(at, samples.end()) << samples.size() << " samples written";
}

TEST_F(SdlPlatformTest, SoundSwitchedOffOpensNoDevice) {
  SdlOptions options;
  options.settings.sound = false;
  {
    SdlPlatform platform(options);
    platform.Beep();
  }
  // The disk driver creates its file when a device is opened, so a missing file means no device.
  EXPECT_FALSE(fs::exists(sound_file_));
}

// A frame in mode 8, so that the window opens.
void ShowAFrame(SdlPlatform& platform) {
  Palette palette{};
  std::vector<std::uint8_t> pixels(640 * 200, 1);
  WaitRequest request;
  // The view points at the two locals, so they have to live until Wait has returned.
  request.frame = FrameView{8, 640, 200, pixels.data(), &palette};
  request.deadline = platform.Now() + 0.01;
  std::vector<Key> keys;
  platform.Wait(request, keys);
}

TEST_F(SdlPlatformTest, FinalSettingsKeepTheWindowedSizeThroughFullScreen) {
  // Before the first frame the settings come back as given. After it, the size must still be the
  // windowed 800 by 600, even when the window fills the screen.
  for (const bool fullscreen : {false, true}) {
    SdlOptions options;
    options.settings.fullscreen = fullscreen;
    options.settings.window_size = WindowSize{800, 600};
    options.settings.scaling = Scaling::Whole;
    options.settings.sound = false;
    SdlPlatform platform(options);
    EXPECT_EQ(platform.FinalSettings(), options.settings) << "no window yet";
    ShowAFrame(platform);
    const Settings final_settings = platform.FinalSettings();
    EXPECT_EQ(final_settings.fullscreen, fullscreen);
    ASSERT_TRUE(final_settings.window_size.has_value());
    EXPECT_EQ(*final_settings.window_size, (WindowSize{800, 600})) << fullscreen;
    EXPECT_EQ(final_settings.scaling, Scaling::Whole);
    EXPECT_FALSE(final_settings.sound);
  }
}

TEST_F(SdlPlatformTest, TerminateSignalEndsTheProgramAsAClosedWindow) {
  SdlPlatform platform;
  // With a null new action the next call is a mere query. It guards the raise below, because
  // SIGTERM's default action would kill the test process.
  struct sigaction current {};
  ::sigaction(SIGTERM, nullptr, &current);
  ASSERT_NE(current.sa_handler, SIG_DFL) << "SDL did not take SIGTERM";
  std::raise(SIGTERM);
  std::vector<Key> keys;
  try {
    platform.PollKeys(keys);
    FAIL() << "the program went on";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::WindowClosed);
  }
}

TEST_F(SdlPlatformTest, ShowsGraphicsAndWaitsUntilTheDeadline) {
  SdlPlatform platform;
  Palette palette{};
  palette[1] = {0, 0, 42};
  std::vector<std::uint8_t> pixels(640 * 200, 1);
  WaitRequest request;
  request.frame = FrameView{8, 640, 200, pixels.data(), &palette};
  std::vector<Key> keys;
  for (int frame = 0; frame < 3; ++frame) {
    // The frame points at pixels, so the next Wait sees this change without a new view, and
    // successive pictures differ.
    pixels[static_cast<std::size_t>(frame)] = 15;
    request.deadline = platform.Now() + 0.02;
    platform.Wait(request, keys);
    EXPECT_GE(platform.Now(), request.deadline);
  }
  EXPECT_TRUE(keys.empty());
}

// How many descriptors of this process are open on `path`.
int OpenCount(const fs::path& path) {
  // The links under /proc/self/fd hold resolved paths, so the wanted one is resolved too.
  // canonical throws if the file does not exist.
  const fs::path wanted = fs::canonical(path);
  int count = 0;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) == wanted) ++count;
  }
  return count;
}

void PushKey(SDL_Keycode sym) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = sym;
  SDL_PushEvent(&event);
}

void PushText(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
  SDL_PushEvent(&event);
}

// A save waiting for another game's lock ends the moment the window closes,
// not when the wait runs out, and holds nothing on the way out.
TEST_F(SdlPlatformTest, ClosingWhileASaveWaitsForALockEndsAtOnce) {
  const fs::path file = dir_ / "ACCOUNTS.DAT";
  std::ofstream(file) << "kept";
  struct Case {
    const char* name;
    void (*close)();
  };
  const Case cases[] = {
      {"the window's close",
       [] {
         SDL_Event quit{};
         quit.type = SDL_QUIT;
         SDL_PushEvent(&quit);
       }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
      {"SIGINT", [] { std::raise(SIGINT); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // flock ties a lock to the open file and not to the process, so this lock blocks the
    // platform's attempt just as another game's would.
    const std::unique_ptr<HeldLock> other_game = LockWithFlock(file, 0);
    ASSERT_NE(other_game, nullptr);
    SdlPlatform platform;
    ShowAFrame(platform);
    // The close is pending before LockFile is called, so the time measured is how long the wait
    // takes to notice it.
    c.close();
    const auto start = std::chrono::steady_clock::now();
    bool ended = false;
    try {
      platform.LockFile(file);
    } catch (const ProgramEnd& end) {
      ended = true;
      EXPECT_EQ(end.reason, EndReason::WindowClosed);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(ended) << "the save went on after " << seconds << " s";
    EXPECT_LT(seconds, 2.0);
    if (!ended) {  // SDL keeps a signal's quit until it is seen, past SDL_Quit
      std::vector<Key> keys;
      EXPECT_THROW(platform.PollKeys(keys), ProgramEnd);
    }
    // The one descriptor left is other_game's. The platform is still alive here, so one that it
    // had kept would make the count 2.
    EXPECT_EQ(OpenCount(LockFileFor(file)), 1) << "the lock file was left open";
  }
}

// Keys typed while a save waits stay for the game's next read, in order,
// as keys typed while the game is busy do.
TEST_F(SdlPlatformTest, KeysTypedWhileASaveWaitsComeAtTheNextRead) {
  const fs::path file = dir_ / "ACCOUNTS.DAT";
  std::unique_ptr<HeldLock> other_game = LockWithFlock(file, 0);
  ASSERT_NE(other_game, nullptr);
  SdlPlatform platform;
  ShowAFrame(platform);
  // These two are queued before the wait begins, and y comes once the lock is held. The result
  // shows that keys met during the wait stay ahead of later ones.
  PushKey(SDLK_ESCAPE);
  PushText("n");
  // The thread resets other_game through a reference, so it is joined before that pointer goes out
  // of scope.
  std::thread other([&other_game] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    other_game.reset();
  });
  const std::unique_ptr<HeldLock> lock = platform.LockFile(file);
  other.join();
  EXPECT_NE(lock, nullptr);
  PushText("y");
  std::vector<Key> keys;
  platform.PollKeys(keys);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Char(27), Key::Char('n'), Key::Char('y')}));
}

TEST_F(SdlPlatformTest, LocalTimeIsTheSystemsLocalTime) {
  SdlPlatform platform;
  const std::time_t before = std::time(nullptr);
  const LocalDateTime now = platform.LocalNow();
  std::tm local{};
  ::localtime_r(&before, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  // So near the end of the day the two clock readings could fall on different dates.
  if (seconds > 86395) GTEST_SKIP() << "too close to midnight";
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.month, local.tm_mon + 1);
  EXPECT_EQ(now.day, local.tm_mday);
  EXPECT_GE(now.seconds_since_midnight, seconds);
  // The earlier reading drops its fraction of a second, so the upper bound allows for that and for
  // the time between the calls.
  EXPECT_LT(now.seconds_since_midnight, seconds + 2);
}

}  // namespace
}  // namespace brax
