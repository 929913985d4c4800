// Two games in one folder registering the same name: the one that confirms
// last finds the name taken at the moment of the add, under the lock.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/text_field.hpp"
#include "records/accounts.hpp"
#include "records/login.hpp"
#include "records_fixture.hpp"

namespace brax {
namespace {

using testing::ScreenLog;
using testing::TempDir;

// Once its keys have run out, holds the game in its next wait until the
// test releases it with more keys.
class HeldPlatform : public HeadlessPlatform {
 public:
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override {
    if (script_done() && !released_) {
      std::unique_lock<std::mutex> lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return released_; });
      AddSteps(then_);
    }
    HeadlessPlatform::Wait(request, keys);
  }
  void AwaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
  }
  void Release(std::vector<ScriptStep> then) {
    std::lock_guard<std::mutex> lock(mutex_);
    then_ = std::move(then);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false, released_ = false;
  std::vector<ScriptStep> then_;
};

TEST(RegistrationRace, TheLaterConfirmationGetsTheTakenNameAnswer) {
  TempDir dir;
  HeldPlatform held_platform;
  ScreenLog held_seen;
  Game held(held_platform, dir.path());
  held.screen.SetObserver(&held_seen);
  held_platform.Type("carol\rcarol\rpw\r");  // held at "Is this correct(Y/N)?"

  std::string failure;
  std::thread other_window([&] {
    try {
      Login(held);
    } catch (const ProgramEnd& end) {
      failure = "the held game ended: " + end.detail;
    }
  });
  held_platform.AwaitHeld();
  const bool held_at_question = held_seen.Find("Is this correct(Y/N)?") != nullptr &&
                                held_seen.Find("Thanks! Braxs making") == nullptr;

  testing::Session first{dir.path()};
  first.platform.Type("carol\rcarol\rsecret\ry");
  first.platform.AddSteps({ScriptStep{ScriptStep::Kind::Delay, {}, {}, 3.0}});
  Login(first.game);

  // The held game confirms, is told the name is taken, presses a key and
  // registers another name from the first step.
  const ScriptStep past_the_pause{ScriptStep::Kind::Delay, {}, {}, 3.0};
  std::vector<ScriptStep> then = TypeSteps("y");
  then.push_back(past_the_pause);
  for (const ScriptStep& step : TypeSteps("xdave\rpw\ry")) then.push_back(step);
  then.push_back(past_the_pause);
  held_platform.Release(then);
  other_window.join();

  EXPECT_TRUE(held_at_question);
  EXPECT_EQ(failure, "");
  EXPECT_EQ(first.game.state.AccountNumber, 1);
  EXPECT_EQ(held.state.PlayerName, "DAVE");
  EXPECT_EQ(held.state.AccountNumber, 2);
  EXPECT_EQ(FindAccount(first.game, "CAROL"), 1);
  EXPECT_EQ(FindAccount(first.game, "DAVE"), 2);
  EXPECT_EQ(FieldToText(ReadAccount(first.game, 1).Password), "SECRET");
  // One CAROL only.
  int carols = 0;
  for (std::int16_t slot = 1; slot <= kPreallocatedSlots; ++slot) {
    const AccountRecord record = ReadAccount(first.game, slot);
    if (record.InUse != kFalse && FieldToText(record.Name) == "CAROL") ++carols;
  }
  EXPECT_EQ(carols, 1);
  // The answer came on a cleared screen, before the dialog began again.
  const auto cleared = held_seen.ScreensWith("Brax whips out the nine and blows your head off.");
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_EQ(held_seen.Row(cleared[0], 1),
            "Brax whips out the nine and blows your head off. Please try again(that means");
  EXPECT_EQ(held_seen.Row(cleared[0], 2), "someone else has used that name).");
  EXPECT_EQ(held_seen.Row(cleared[0], 3), "");
}

}  // namespace
}  // namespace brax
