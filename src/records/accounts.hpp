#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "files/data_file.hpp"
#include "game/game.hpp"
#include "records/account_record.hpp"

namespace brax {

inline constexpr std::string_view kAccountsFileName = "ACCOUNTS.DAT";
inline constexpr std::int16_t kPreallocatedSlots = 128;
// Slot numbers are 16-bit; slots above this one are kept as they are but never used.
inline constexpr std::int16_t kMaxSlot = 32767;

// ACCOUNTS.DAT as one operation sees it: read whole, changed in memory, then
// replaced whole. Slots count from 1.
class AccountsFile {
 public:
  static AccountsFile Load(const Game& game);

  // The file could be read to its end, so it may be replaced.
  bool complete() const { return image_.complete; }
  std::size_t length() const { return image_.bytes.size(); }
  // Slots the file holds, a partly present last slot included.
  std::int16_t SlotCount() const;

  // Zero bytes stand in for any part beyond the end of the file.
  AccountRecord ReadAccount(std::int16_t slot) const;
  // Extends the file with zero bytes when the slot lies beyond its end.
  void WriteAccount(std::int16_t slot, const AccountRecord& record);

  // The first in-use slot whose name is `name` (upper case already); 0 when none.
  std::int16_t FindAccount(std::string_view name) const;
  // Whether an in-use slot among the pre-allocated ones bears the name.
  bool NameTaken(std::string_view name) const;
  // Stores a new account in the first slot that is not in use and returns
  // it; 0 when every usable slot is taken.
  std::int16_t AddAccount(std::string_view name, std::string_view password);

  // Replaces the file on disk. Refused (false) for a file that was not read whole.
  bool Store(Game& game) const;

 private:
  FileImage image_;
};

// Every change of the file: under its lock, the file is read afresh, `change`
// alters only what this visit changes and it is replaced. False when the lock,
// the reading, the change or the replacing fails; nothing is written then.
bool ChangeAccounts(Game& game, const std::function<bool(AccountsFile&)>& change);

// One operation each: the file is read afresh and, for a change, replaced
// under its lock.
AccountRecord ReadAccount(const Game& game, std::int16_t slot);
bool WriteAccount(Game& game, std::int16_t slot, const AccountRecord& record);
std::int16_t FindAccount(const Game& game, std::string_view name);
bool NameTaken(const Game& game, std::string_view name);
std::int16_t AddAccount(Game& game, std::string_view name, std::string_view password);

struct NewAccountResult {
  std::int16_t slot = 0;       // 0 when nothing was stored
  bool name_taken = false;     // another game registered the name meanwhile
  bool first_account = false;  // the file was made by this registration
};
// AddAccount with the name checked again, under the lock, at the moment of
// the add.
NewAccountResult AddNewAccount(Game& game, std::string_view name, std::string_view password);

// The Esc save: the slot's Money becomes `money`, Plays grows by one and
// LastDay becomes today's day number. A save that cannot be written is
// reported on the screen, and false.
bool SaveAccount(Game& game, std::int16_t account_number, std::int32_t money);

// Frees the slot of a player whose money has run out.
void ReleaseAccount(Game& game, std::int16_t account_number);

}  // namespace brax
