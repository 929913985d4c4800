/*
 * Checks in what form, order and number keys come out of a KeyBuffer. A special key can be taken
 * whole as two characters, or as a zero whose scan code then waits as a second half. While that
 * half waits, empty() is already true but idle() is not.
 */
#include "screen/key_buffer.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fake_platform.hpp"
#include "support/recording_observer.hpp"

namespace brax {
namespace {

using namespace std::string_literals;

KeyBuffer Holding(std::vector<Key> keys) {
  KeyBuffer buffer;
  buffer.Pull(keys);
  return buffer;
}

TEST(KeyBuffer, ASpecialKeyReadAsCharactersIsAZeroThenItsScanCode) {
  KeyBuffer keys = Holding({Key::Special(scan::Up), Key::Char('a')});
  EXPECT_EQ(keys.waiting(), 2u);
  EXPECT_EQ(keys.TakeAsChar(), '\0');
  // Up counted as one key before it was split. Taking its zero removes the key but leaves the scan
  // code, so the count stays at 2.
  EXPECT_EQ(keys.waiting(), 2u) << "the scan code and the 'a'";
  EXPECT_EQ(keys.TakeSecondHalf(), std::optional<char>(static_cast<char>(scan::Up)));
  EXPECT_EQ(keys.TakeSecondHalf(), std::nullopt);
  EXPECT_EQ(keys.TakeAsChar(), 'a');
  EXPECT_TRUE(keys.idle());
}

TEST(KeyBuffer, ASpecialKeyReadWholeLeavesNoHalf) {
  KeyBuffer keys = Holding({Key::Special(scan::Del)});
  // The s suffix keeps the leading zero; as a plain C string the expected text would be empty.
  EXPECT_EQ(keys.TakeAsText(), "\0\x53"s);
  EXPECT_TRUE(keys.idle());
  EXPECT_EQ(keys.TakeAsText(), "");
}

TEST(KeyBuffer, AHalfLeftWaitingKeepsTheBufferBusyUntilDropped) {
  KeyBuffer keys = Holding({Key::Special(scan::F1)});
  keys.TakeAsChar();
  EXPECT_TRUE(keys.empty()) << "no key is queued";
  EXPECT_FALSE(keys.idle()) << "but the scan code is still to be read";
  EXPECT_EQ(keys.waiting(), 1u);
  keys.DropSecondHalf();
  EXPECT_TRUE(keys.idle());
  EXPECT_EQ(keys.waiting(), 0u);
}

TEST(KeyBuffer, KeysKeepTheirOrderAndAreReportedAsTheyAreTaken) {
  testing::FakePlatform platform;
  testing::RecordingObserver seen;
  KeyBuffer keys = Holding({Key::Char('a'), Key::Special(scan::Up)});
  keys.SetObserver(&seen);
  platform.arriving = {Key::Char('c')};
  keys.PollPlatform(platform);
  EXPECT_EQ(keys.waiting(), 3u);
  EXPECT_TRUE(seen.keys.empty()) << "keys are reported when read, not when they arrive";
  EXPECT_EQ(keys.TakeAsText(), "a");
  EXPECT_EQ(keys.TakeAsChar(), '\0');
  EXPECT_EQ(keys.TakeSecondHalf(), std::optional<char>(static_cast<char>(scan::Up)));
  EXPECT_EQ(keys.TakeAsText(), "c");
  // Up is read in two halves but reported once, so three keys give three reports.
  EXPECT_EQ(seen.keys, (std::vector<Key>{Key::Char('a'), Key::Special(scan::Up), Key::Char('c')}));
}

}  // namespace
}  // namespace brax
