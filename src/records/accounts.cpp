/*
 * Keeps player accounts in numbered slots of one file, and changes them by loading the whole
 * image, editing it in memory and replacing the file. AccountsFile does the slot arithmetic and
 * the edits without locking. The free functions below wrap it: reads load a fresh image without
 * the lock, while changes go through ChangeAccounts, which holds the lock from before the load
 * until after the replacement.
 */
#include "records/accounts.hpp"

#include <algorithm>

#include "files/text_field.hpp"
#include "records/day_number.hpp"
#include "screen/print_at.hpp"

namespace brax {
namespace {

// Slot 1 starts at byte 0 and slot 3 at byte 80. The slot must be at least 1, since 0 would wrap
// to a huge offset; callers check this first.
std::size_t SlotOffset(std::int16_t slot) {
  return kAccountSlotBytes * static_cast<std::size_t>(slot - 1);
}

// Row of the notice under "Saving..." on the table screen.
constexpr int kSaveTroubleRow = 17;

}  // namespace

// An image that was not read to its end is still returned. Plain reads use what is there, and only
// changes are refused.
AccountsFile AccountsFile::Load(const Game& game) {
  AccountsFile file;
  file.image_ = LoadDataFile(game.saves, kAccountsFileName);
  return file;
}

// Rounds up, so 41 bytes count as 2 slots. This matters for files made here, whose last slot is
// written without its 4 unused bytes: 128 slots take 5116 bytes and still count as 128. The cap
// comes before the cast to keep the result within 16 bits.
std::int16_t AccountsFile::SlotCount() const {
  const std::size_t slots = (length() + kAccountSlotBytes - 1) / kAccountSlotBytes;
  return static_cast<std::int16_t>(std::min<std::size_t>(slots, kMaxSlot));
}

AccountRecord AccountsFile::ReadAccount(std::int16_t slot) const {
  std::array<std::uint8_t, kAccountRecordBytes> bytes{};
  if (slot >= 1) {
    const std::size_t at = SlotOffset(slot);
    for (std::size_t i = 0; i < kAccountRecordBytes && at + i < length(); ++i)
      bytes[i] = image_.bytes[at + i];
  }
  return DecodeAccount(bytes);
}

// Touches only the 36 record bytes, so the 4 bytes after them stay as they were. A slot below 1 is
// ignored.
void AccountsFile::WriteAccount(std::int16_t slot, const AccountRecord& record) {
  if (slot < 1) return;
  const std::size_t at = SlotOffset(slot);
  if (length() < at + kAccountRecordBytes) image_.bytes.resize(at + kAccountRecordBytes, 0);
  const auto bytes = EncodeAccount(record);
  std::copy(bytes.begin(), bytes.end(), image_.bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

std::int16_t AccountsFile::FindAccount(std::string_view name) const {
  // int, not int16_t: the count may be the largest slot number itself.
  const int last = SlotCount();
  for (int slot = 1; slot <= last; ++slot) {
    const AccountRecord record = ReadAccount(static_cast<std::int16_t>(slot));
    if (record.InUse != kFalse && FieldToText(record.Name) == name)
      return static_cast<std::int16_t>(slot);
  }
  return 0;
}

bool AccountsFile::NameTaken(std::string_view name) const {
  for (std::int16_t slot = 1; slot <= kPreallocatedSlots; ++slot) {
    const AccountRecord record = ReadAccount(slot);
    if (record.InUse != kFalse && FieldToText(record.Name) == name) return true;
  }
  return false;
}

// An empty file is first laid out with 128 free slots, and the account takes slot 1. Otherwise the
// lowest free slot is used, or one just past the end. The name is not checked for duplicates here;
// AddNewAccount does that beforehand.
std::int16_t AccountsFile::AddAccount(std::string_view name, std::string_view password) {
  const AccountRecord record = NewAccount(name, password);
  if (length() == 0) {
    for (std::int16_t slot = 1; slot <= kPreallocatedSlots; ++slot)
      WriteAccount(slot, AccountRecord{});
    WriteAccount(1, record);
    return 1;
  }
  // One slot past the file's end reads as free, so a full file grows by one.
  const int last = std::min<int>(SlotCount() + 1, kMaxSlot);
  for (int slot = 1; slot <= last; ++slot) {
    const auto number = static_cast<std::int16_t>(slot);
    if (ReadAccount(number).InUse != kTrue) {
      WriteAccount(number, record);
      return number;
    }
  }
  return 0;
}

bool AccountsFile::Store(Game& game) const {
  if (!complete()) return false;
  Platform& platform = game.screen.platform();
  return ReplaceDataFile(game.saves, kAccountsFileName, image_.bytes, FileAccess::OwnerOnly,
                         [&platform](SaveStep step) { platform.SaveStepReached(step); });
}

bool ChangeAccounts(Game& game, const std::function<bool(AccountsFile&)>& change) {
  // Declared before the image so that it is held until the function returns, with Store finished.
  // Taking it after the load would let another game's change be overwritten by an old image.
  const std::unique_ptr<HeldLock> lock =
      game.screen.platform().LockFile(LockPathFor(game.saves, kAccountsFileName));
  if (!lock) return false;
  AccountsFile file = AccountsFile::Load(game);
  // An incomplete image is turned away before `change` runs, so a callback never decides anything
  // from half a file.
  if (!file.complete() || !change(file)) return false;
  return file.Store(game);
}

AccountRecord ReadAccount(const Game& game, std::int16_t slot) {
  return AccountsFile::Load(game).ReadAccount(slot);
}

bool WriteAccount(Game& game, std::int16_t slot, const AccountRecord& record) {
  // Without this test the member function would ignore the slot, the unchanged file would be
  // stored and the caller would be told true.
  if (slot < 1) return false;
  return ChangeAccounts(game, [&](AccountsFile& file) {
    file.WriteAccount(slot, record);
    return true;
  });
}

std::int16_t FindAccount(const Game& game, std::string_view name) {
  return AccountsFile::Load(game).FindAccount(name);
}

bool NameTaken(const Game& game, std::string_view name) {
  return AccountsFile::Load(game).NameTaken(name);
}

NewAccountResult AddNewAccount(Game& game, std::string_view name, std::string_view password) {
  NewAccountResult result;
  const bool stored = ChangeAccounts(game, [&](AccountsFile& file) {
    // Another game in the folder may have registered the name since it was
    // asked for.
    if (file.NameTaken(name)) {
      result.name_taken = true;
      return false;
    }
    // Must be read before AddAccount, which makes the file longer.
    result.first_account = file.length() == 0;
    result.slot = file.AddAccount(name, password);
    return result.slot != 0;
  });
  // The callback may have assigned a slot before the replacement failed, so the number is
  // withdrawn here.
  if (!stored) result.slot = 0;
  return result;
}

std::int16_t AddAccount(Game& game, std::string_view name, std::string_view password) {
  return AddNewAccount(game, name, password).slot;
}

// Reads the record again under the lock and changes three fields, which leaves the name, password
// and InUse as stored. A slot below 1 skips the file and goes straight to the failure notice.
bool SaveAccount(Game& game, std::int16_t account_number, std::int32_t money) {
  const float today = TodayNumber(game);
  const bool saved = account_number >= 1 && ChangeAccounts(game, [&](AccountsFile& file) {
                       AccountRecord record = file.ReadAccount(account_number);
                       record.Money = money;
                       // Counting in unsigned 16 bits makes the step past the top wrap instead of
                       // overflow: 32767 becomes -32768.
                       record.Plays =
                           static_cast<std::int16_t>(static_cast<std::uint16_t>(record.Plays) + 1u);
                       record.LastDay = today;
                       file.WriteAccount(account_number, record);
                       return true;
                     });
  if (!saved) {
    // A lost save must not pass for a kept one.
    ScreenOps& screen = game.screen;
    PrintAt(screen, kSaveTroubleRow, 1,
            "Brax could not write your money into his books! Press any key...");
    screen.WaitForKey();
  }
  return saved;
}

// The slot is emptied in place, so other players keep their account numbers and AddAccount can
// hand this one out again.
void ReleaseAccount(Game& game, std::int16_t account_number) {
  if (account_number < 1) return;
  // Only InUse means anything in a free slot. The rest is cleared as well, so
  // a gone player's name and password do not linger in the file.
  ChangeAccounts(game, [&](AccountsFile& file) {
    file.WriteAccount(account_number, AccountRecord{});
    return true;
  });
}

}  // namespace brax
