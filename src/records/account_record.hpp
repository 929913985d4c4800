#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "game/flags.hpp"
#include "game/game.hpp"

namespace brax {

inline constexpr std::size_t kAccountRecordBytes = 36;
inline constexpr std::size_t kAccountSlotBytes = 40;  // the last 4 bytes are never used
inline constexpr std::size_t kAccountNameWidth = 16;
inline constexpr std::size_t kAccountPasswordWidth = 8;
inline constexpr std::size_t kMaxNameLength = 14;
inline constexpr std::size_t kMaxPasswordLength = 7;
inline constexpr std::int32_t kStartingMoney = 500;

// One slot of ACCOUNTS.DAT. Name and Password hold the whole field as stored
// (text, terminator, blanks), so a record read and written back is unchanged.
struct AccountRecord {
  Flag InUse = kFalse;
  std::string Name = std::string(kAccountNameWidth, '\0');
  std::string Password = std::string(kAccountPasswordWidth, '\0');
  std::int32_t Money = 0;
  std::int16_t Plays = 0;
  float LastDay = 0.0f;
};

// The 36 bytes at the start of a slot.
AccountRecord DecodeAccount(std::span<const std::uint8_t, kAccountRecordBytes> bytes);
std::array<std::uint8_t, kAccountRecordBytes> EncodeAccount(const AccountRecord& record);

// Who holds the slot: what a save checks before it writes.
inline AccountOwner OwnerOf(const AccountRecord& record) {
  return AccountOwner{record.InUse, record.Name, record.Password};
}

// A new player's record: in use, the name and password as fields, $500, never saved.
AccountRecord NewAccount(std::string_view name, std::string_view password);

}  // namespace brax
