#pragma once

#include <cstdint>
#include <filesystem>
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
  // The file named exactly: the target a change locked.
  static AccountsFile LoadAt(const std::filesystem::path& file);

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
  // Whether any in-use slot bears the name. Every slot of the file is
  // looked at, not only the pre-allocated ones: a second account of a name
  // that a higher slot holds would shadow that slot at every login.
  bool NameTaken(std::string_view name) const;
  // Stores a new account in the first slot that is not in use and returns
  // it; 0 when every usable slot is taken.
  std::int16_t AddAccount(std::string_view name, std::string_view password);

  // Replaces the file on disk (`target`, when given: the file whose lock is
  // held). Refused (false) for a file that was not read whole.
  bool Store(Game& game, const std::filesystem::path& target = {}) const;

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
bool NameTaken(const Game& game, std::string_view name);

// For tests only: the game itself looks names up in the AccountsFile the
// login has read, and registers through AddNewAccount.
std::int16_t FindAccount(const Game& game, std::string_view name);
std::int16_t AddAccount(Game& game, std::string_view name, std::string_view password);

struct NewAccountResult {
  std::int16_t slot = 0;       // 0 when nothing was stored
  bool name_taken = false;     // another game registered the name meanwhile
  bool first_account = false;  // the file was made by this registration
};
// AddAccount with the name checked again, under the lock, at the moment of
// the add.
NewAccountResult AddNewAccount(Game& game, std::string_view name, std::string_view password);

enum class SaveOutcome {
  Saved,
  Failed,            // the lock, the reading or the writing failed: worth another try
  SlotChangedHands,  // the slot no longer holds the player who logged in
};

// The Esc save, once and silently: when the slot still holds the player who
// logged in (game.account_owner), its Money becomes `money`, Plays grows by
// one and LastDay becomes today's day number.
SaveOutcome TrySaveAccount(Game& game, std::int16_t account_number, std::int32_t money);

// The Esc save as the player meets it: a save that cannot be written is
// reported on the screen, with R to try again while it may still succeed, and
// gives false.
bool SaveAccount(Game& game, std::int16_t account_number, std::int32_t money);

// Frees the slot of a player whose money has run out, when it still holds the
// player who logged in; otherwise nothing changes (the player is broke either
// way, and the slot is someone else's now).
void ReleaseAccount(Game& game, std::int16_t account_number);

}  // namespace brax
