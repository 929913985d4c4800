// ACCOUNTS.DAT through the real load, one changed slot and the real store.
// Whatever the change did not touch must come back byte for byte, the slot it
// touched must hold what was written, and a file that was not read whole must
// stay exactly as it was.
//
// Input: a choice byte (lower-case name, the change, any slot), a byte for a
// folder or a huge file in the file's place, a slot number (16 bits), 36
// bytes for the change, then the file.

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "files/data_file.hpp"
#include "files/le_bytes.hpp"
#include "files/text_field.hpp"
#include "fuzz_support.hpp"
#include "game/game.hpp"
#include "records/accounts.hpp"

namespace brax::fuzz {
namespace {

enum class Change { Write, Save, Add, Release };

struct Plan {
  bool lower_case_name;  // the file is found as "accounts.dat"
  Change change;
  bool any_slot;  // the slot number as given, not one of the file's own
  bool folder;    // a folder stands where the file should be: it cannot be read
  bool huge;      // the file is padded to the size the game stops reading at
  bool past_cap;  // ... and one byte more, so it is not read whole
};

// The folder and the huge files take one value each of the second byte: a
// huge file costs a hundred small ones, so most inputs stay small.
constexpr std::uint8_t kFolder = 0xFD, kAtCap = 0xFE, kPastCap = 0xFF;

Plan ReadPlan(std::uint8_t b, std::uint8_t kind) {
  return {(b & 1) != 0,    static_cast<Change>(b >> 1 & 3),    (b & 0x18) == 0x18,
          kind == kFolder, kind == kAtCap || kind == kPastCap, kind == kPastCap};
}

constexpr std::size_t kInUseAt = 0, kNameAt = 2, kPasswordAt = 18, kMoneyAt = 26, kPlaysAt = 30,
                      kLastDayAt = 32;

std::size_t SlotOffset(int slot) { return kAccountSlotBytes * static_cast<std::size_t>(slot - 1); }

// The record of `slot` in the file's bytes, as the game must read it (zeros
// past the end).
AccountRecord RecordIn(const Bytes& file, int slot) {
  std::array<std::uint8_t, kAccountRecordBytes> bytes{};
  const std::size_t at = SlotOffset(slot);
  for (std::size_t i = 0; i < bytes.size() && at + i < file.size(); ++i) bytes[i] = file[at + i];
  return DecodeAccount(bytes);
}

bool SameRecord(const AccountRecord& a, const AccountRecord& b) {
  return a.InUse == b.InUse && a.Name == b.Name && a.Password == b.Password && a.Money == b.Money &&
         a.Plays == b.Plays && std::memcmp(&a.LastDay, &b.LastDay, sizeof a.LastDay) == 0;
}

std::string Text(std::span<const std::uint8_t> bytes) {
  std::string text(bytes.begin(), bytes.end());
  return text.substr(0, text.find('\0'));
}

struct Stored {
  bool store_ok = false;
  int slot = 0;  // the slot changed; 0 for none
  AccountRecord record;
};

// Every call the target makes into the accounts file is in ChangeAndStore and
// LoadAgain: load, change one slot, store; then a fresh load read back.
Stored ChangeAndStore(Game& game, const Plan& plan, std::uint16_t slot_number,
                      const Bytes& change) {
  AccountsFile file = AccountsFile::Load(game);
  Stored out;
  int slot = static_cast<std::int16_t>(slot_number);
  if (!plan.any_slot) slot = std::min<int>(1 + slot_number % (file.SlotCount() + 1), kMaxSlot);
  const auto slot16 = static_cast<std::int16_t>(slot);
  switch (plan.change) {
    case Change::Write:
      out.record = DecodeAccount(std::span<const std::uint8_t, kAccountRecordBytes>(change));
      file.WriteAccount(slot16, out.record);
      break;
    case Change::Save:
      // The Esc save's change, with the money and the day from the input.
      out.record = file.ReadAccount(slot16);
      out.record.Money = GetI32(change, 0);
      out.record.Plays =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(out.record.Plays) + 1u);
      out.record.LastDay = GetF32(change, 4);
      file.WriteAccount(slot16, out.record);
      break;
    case Change::Release:
      out.record = AccountRecord{};
      file.WriteAccount(slot16, out.record);
      break;
    case Change::Add: {
      const auto bytes = std::span<const std::uint8_t>(change);
      slot = file.AddAccount(Text(bytes.subspan(0, kMaxNameLength)),
                             Text(bytes.subspan(kMaxNameLength, kMaxPasswordLength)));
      if (slot != 0) out.record = file.ReadAccount(static_cast<std::int16_t>(slot));
      break;
    }
  }
  out.slot = slot >= 1 ? slot : 0;
  out.store_ok = file.Store(game);
  return out;
}

struct ReadBack {
  bool complete = false;
  std::size_t length = 0;
  std::vector<AccountRecord> records;  // slots 1..n
  AccountRecord changed;               // the changed slot's
};

ReadBack LoadAgain(const Game& game, int slots, int changed_slot) {
  const AccountsFile file = AccountsFile::Load(game);
  ReadBack back{file.complete(), file.length(), {}, {}};
  for (int s = 1; s <= slots; ++s)
    back.records.push_back(file.ReadAccount(static_cast<std::int16_t>(s)));
  if (changed_slot != 0) back.changed = file.ReadAccount(static_cast<std::int16_t>(changed_slot));
  return back;
}

// The 36 bytes the change must leave in the slot, worked out from the old
// file's bytes alone.
Bytes ExpectedSlot(const Plan& plan, const Bytes& old_file, int slot, const Bytes& change) {
  Bytes slot_bytes(kAccountRecordBytes, 0);
  switch (plan.change) {
    case Change::Write:
      slot_bytes = change;
      break;
    case Change::Save: {
      const std::size_t at = SlotOffset(slot);
      for (std::size_t i = 0; i < kAccountRecordBytes && at + i < old_file.size(); ++i)
        slot_bytes[i] = old_file[at + i];
      std::copy(change.begin(), change.begin() + 4, slot_bytes.begin() + kMoneyAt);
      PutU16(slot_bytes, kPlaysAt, static_cast<std::uint16_t>(GetU16(slot_bytes, kPlaysAt) + 1));
      std::copy(change.begin() + 4, change.begin() + 8, slot_bytes.begin() + kLastDayAt);
      break;
    }
    case Change::Release:
      break;
    case Change::Add: {
      const auto bytes = std::span<const std::uint8_t>(change);
      PutI16(slot_bytes, kInUseAt, -1);
      const std::string name = TextToField(Text(bytes.subspan(0, kMaxNameLength)), 16);
      const std::string password =
          TextToField(Text(bytes.subspan(kMaxNameLength, kMaxPasswordLength)), 8);
      std::copy(name.begin(), name.end(), slot_bytes.begin() + kNameAt);
      std::copy(password.begin(), password.end(), slot_bytes.begin() + kPasswordAt);
      PutI32(slot_bytes, kMoneyAt, kStartingMoney);
      break;
    }
  }
  return slot_bytes;
}

// The slot AddAccount must take: the first not in use, one past the end
// included; 0 when every usable one is taken.
int ExpectedAddSlot(const Bytes& old_file) {
  if (old_file.empty()) return 1;
  const int slots = static_cast<int>(std::min<std::size_t>(
      (old_file.size() + kAccountSlotBytes - 1) / kAccountSlotBytes, kMaxSlot));
  for (int slot = 1; slot <= std::min(slots + 1, static_cast<int>(kMaxSlot)); ++slot) {
    if (RecordIn(old_file, slot).InUse != kTrue) return slot;
  }
  return 0;
}

void CheckUnreadFileKept(const std::filesystem::path& path, const FileIdentity& before,
                         const Bytes& written, bool folder, const Stored& stored) {
  Check(!stored.store_ok, "a file not read whole is not stored");
  const auto after = Identify(path);
  Check(after && *after == before, "a file not read whole is not replaced");
  if (folder) return;
  // The part the input wrote is still there (the rest is a hole of zeros).
  std::ifstream in(path, std::ios::binary);
  Bytes head(written.size());
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  Check(head == written, "a file not read whole keeps its bytes");
}

void CheckStored(const Game& game, const std::filesystem::path& path, const Plan& plan,
                 const FileIdentity& before, const Bytes& old_file, const Bytes& change,
                 const Stored& stored) {
  Check(stored.store_ok, "a file read whole is stored");
  const auto identity = Identify(path);
  // It holds passwords: nothing for others, whatever it had.
  Check(identity && (identity->mode & 07777) == (before.mode & 07770),
        "the stored file keeps its mode, less any bit for others");
  Check(!std::filesystem::exists(path.string() + ".tmp"), "no temporary file is left");
  const std::optional<Bytes> new_file = ReadFile(path);
  Check(new_file.has_value(), "the stored file can be read");

  // Where the change landed, and how far the file must now reach.
  int slot = stored.slot;
  if (plan.change == Change::Add)
    Check(slot == ExpectedAddSlot(old_file), "Add takes the first free slot");
  const bool fresh = plan.change == Change::Add && old_file.empty();
  std::size_t length = old_file.size();
  if (slot != 0) length = std::max(length, SlotOffset(slot) + kAccountRecordBytes);
  if (fresh) length = SlotOffset(kPreallocatedSlots) + kAccountRecordBytes;
  Check(new_file->size() == length, "the file grows only to the changed slot");

  Bytes expected(length, 0);
  std::copy(old_file.begin(), old_file.end(), expected.begin());
  if (slot != 0) {
    const Bytes slot_bytes = ExpectedSlot(plan, old_file, slot, change);
    std::copy(slot_bytes.begin(), slot_bytes.end(),
              expected.begin() + static_cast<std::ptrdiff_t>(SlotOffset(slot)));
  }
  Check(*new_file == expected, "only the changed slot's bytes change");

  // The same through the game's own reader of a fresh load. Slots between
  // the old end and a far slot are zeros, which the bytes above already show.
  const int old_slots =
      fresh ? 0
            : static_cast<int>(std::min<std::size_t>(
                  (old_file.size() + kAccountSlotBytes - 1) / kAccountSlotBytes, kMaxSlot));
  const ReadBack back = LoadAgain(game, old_slots, slot);
  Check(back.complete && back.length == length, "the stored file loads whole");
  if (slot != 0)
    Check(SameRecord(back.changed, stored.record), "the changed slot holds the record written");
  for (int s = 1; s <= old_slots; ++s) {
    if (s == slot) continue;
    Check(SameRecord(back.records[s - 1], RecordIn(old_file, s)),
          "every other record is unchanged");
  }
}

}  // namespace
}  // namespace brax::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace brax;
  using namespace brax::fuzz;
  Input in(data, size);
  const std::uint8_t choice = in.Byte();
  const Plan plan = ReadPlan(choice, in.Byte());
  const std::uint16_t slot_number = in.U16();
  const Bytes change = in.Fixed(kAccountRecordBytes);
  const auto rest = in.Rest();
  const Bytes written(rest.begin(), rest.end());

  const std::filesystem::path& dir = EmptyScratchFolder();
  const std::filesystem::path path = dir / (plan.lower_case_name ? "accounts.dat" : "ACCOUNTS.DAT");
  if (plan.folder) {
    std::filesystem::create_directory(path);
  } else {
    WriteFile(path, written);
    if (plan.huge) std::filesystem::resize_file(path, kMaxDataFileBytes + (plan.past_cap ? 1 : 0));
  }
  const std::optional<FileIdentity> before = Identify(path);
  Check(before.has_value(), "the input's file is in place");
  const bool read_whole = !plan.folder && !plan.past_cap;
  Bytes old_file = written;
  if (plan.huge && read_whole) old_file.resize(kMaxDataFileBytes, 0);

  HeadlessPlatform platform;
  Game game(platform, dir);
  try {
    const Stored stored = ChangeAndStore(game, plan, slot_number, change);
    if (read_whole) {
      CheckStored(game, path, plan, *before, old_file, change, stored);
    } else {
      CheckUnreadFileKept(path, *before, written, plan.folder, stored);
    }
  } catch (const ProgramEnd&) {
    // The game's own stop is an ordinary end of a run.
  }
  return 0;
}
