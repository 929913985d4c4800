#include "records/accounts.hpp"

#include <algorithm>
#include <string>

#include "files/text_field.hpp"
#include "files/upper_case.hpp"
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

AccountsFile AccountsFile::LoadAt(const std::filesystem::path& file) {
  AccountsFile accounts;
  accounts.image_ = LoadFileAt(file);
  return accounts;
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
  // Past the file's end every slot reads as free, so the pre-allocated ones
  // of a short file need no look.
  return FindAccount(name) != 0;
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

bool AccountsFile::Store(Game& game, const std::filesystem::path& target) const {
  if (!complete()) return false;
  Platform& platform = game.screen.platform();
  const auto told = [&platform](SaveStep step) { platform.SaveStepReached(step); };
  if (target.empty())
    return ReplaceDataFile(game.saves, kAccountsFileName, image_.bytes, FileAccess::OwnerOnly,
                           told);
  return ReplaceFileAt(target, image_.bytes, FileAccess::OwnerOnly, told);
}

bool ChangeAccounts(Game& game, const std::function<bool(AccountsFile&)>& change) {
  // The lock guards the file the replacement writes, a link's target too, so
  // folders that share one file through links exclude each other.
  const std::filesystem::path target = SaveTargetFor(game.saves, kAccountsFileName);
  const std::unique_ptr<HeldLock> lock = game.screen.LockFile(target);
  if (!lock) return false;
  AccountsFile file = AccountsFile::LoadAt(target);
  if (!file.complete() || !change(file)) return false;
  return file.Store(game, target);
}

AccountRecord ReadAccount(const Game& game, std::int16_t slot) {
  return AccountsFile::Load(game).ReadAccount(slot);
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

SaveOutcome TrySaveAccount(Game& game, std::int16_t account_number, std::int32_t money) {
  if (account_number < 1) return SaveOutcome::Failed;
  const float today = TodayNumber(game);
  bool changed_hands = false;
  const bool saved = ChangeAccounts(game, [&](AccountsFile& file) {
    AccountRecord record = file.ReadAccount(account_number);
    if (OwnerOf(record) != game.account_owner) {
      changed_hands = true;
      return false;
    }
    record.Money = money;
    record.Plays = static_cast<std::int16_t>(static_cast<std::uint16_t>(record.Plays) + 1u);
    record.LastDay = today;
    file.WriteAccount(account_number, record);
    return true;
  });
  if (saved) return SaveOutcome::Saved;
  return changed_hands ? SaveOutcome::SlotChangedHands : SaveOutcome::Failed;
}

bool SaveAccount(Game& game, std::int16_t account_number, std::int32_t money) {
  ScreenOps& screen = game.screen;
  for (;;) {
    const SaveOutcome outcome = TrySaveAccount(game, account_number, money);
    if (outcome == SaveOutcome::Saved) return true;
    // A lost save must not pass for a kept one.
    if (outcome == SaveOutcome::SlotChangedHands) {
      // Trying again cannot help: the slot is another player's now.
      PrintAt(screen, kSaveTroubleRow, 1,
              "Brax could not write your money into his books! Press any key...");
      screen.WaitForKey();
      return false;
    }
    // A lock held past its time or a full disk may pass.
    PrintAt(screen, kSaveTroubleRow, 1, "Brax could not write your money into his books!");
    PrintAt(screen, kSaveTroubleRow + 1, 1,
            "Press R to try again, any other key to go on without saving.");
    if (UpperKey(screen.WaitKeyChar()) == 'R') {
      for (int row = kSaveTroubleRow; row <= kSaveTroubleRow + 1; ++row)
        PrintAt(screen, row, 1, std::string(80, ' '), Ending::Stay);
      continue;
    }
    PrintAt(screen, kSaveTroubleRow + 3, 1,
            "The money of this visit is not in Brax's books. Press any key...");
    screen.WaitForKey();
    return false;
  }
}

void ReleaseAccount(Game& game, std::int16_t account_number) {
  if (account_number < 1) return;
  // Only InUse means anything in a free slot. The rest is cleared as well, so
  // a gone player's name and password do not linger in the file. A slot that
  // changed hands since the login is someone else's account: left alone.
  ChangeAccounts(game, [&](AccountsFile& file) {
    if (OwnerOf(file.ReadAccount(account_number)) != game.account_owner) return false;
    file.WriteAccount(account_number, AccountRecord{});
    return true;
  });
}

}  // namespace brax
