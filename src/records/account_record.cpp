/*
 * Converts account records between their fixed-size byte form and AccountRecord, and builds the
 * record of a new player. Decoding and encoding share one table of offsets, so a change there
 * alters both directions together and no longer matches files already written.
 */
#include "records/account_record.hpp"

#include "files/le_bytes.hpp"
#include "files/text_field.hpp"

namespace brax {
namespace {

// The gaps leave 16 bytes for the name and 8 for the password; a wider field would run into the
// next one.
constexpr std::size_t kInUseAt = 0, kNameAt = 2, kPasswordAt = 18, kMoneyAt = 26, kPlaysAt = 30,
                      kLastDayAt = 32;

// A longer field is cut at the width, so its neighbour is untouched.
void PutField(std::span<std::uint8_t> out, std::size_t at, std::size_t width,
              const std::string& field) {
  // A field of the wrong width (never made by this game) is padded with blanks.
  for (std::size_t i = 0; i < width; ++i)
    out[at + i] = static_cast<std::uint8_t>(i < field.size() ? field[i] : ' ');
}

// The explicit length keeps padding blanks and zero bytes, so the string is exactly the field's
// width.
std::string GetField(std::span<const std::uint8_t> in, std::size_t at, std::size_t width) {
  return {reinterpret_cast<const char*>(in.data() + at), width};
}

}  // namespace

AccountRecord DecodeAccount(std::span<const std::uint8_t, kAccountRecordBytes> bytes) {
  AccountRecord record;
  record.InUse = GetI16(bytes, kInUseAt);
  record.Name = GetField(bytes, kNameAt, kAccountNameWidth);
  record.Password = GetField(bytes, kPasswordAt, kAccountPasswordWidth);
  record.Money = GetI32(bytes, kMoneyAt);
  record.Plays = GetI16(bytes, kPlaysAt);
  record.LastDay = GetF32(bytes, kLastDayAt);
  return record;
}

std::array<std::uint8_t, kAccountRecordBytes> EncodeAccount(const AccountRecord& record) {
  std::array<std::uint8_t, kAccountRecordBytes> bytes{};
  PutI16(bytes, kInUseAt, record.InUse);
  PutField(bytes, kNameAt, kAccountNameWidth, record.Name);
  PutField(bytes, kPasswordAt, kAccountPasswordWidth, record.Password);
  PutI32(bytes, kMoneyAt, record.Money);
  PutI16(bytes, kPlaysAt, record.Plays);
  PutF32(bytes, kLastDayAt, record.LastDay);
  return bytes;
}

// Only builds the record in memory; storing it is the caller's task.
AccountRecord NewAccount(std::string_view name, std::string_view password) {
  AccountRecord record;
  record.InUse = kTrue;
  record.Name = TextToField(name, kAccountNameWidth);
  record.Password = TextToField(password, kAccountPasswordWidth);
  record.Money = kStartingMoney;
  record.Plays = 0;
  record.LastDay = 0.0f;
  return record;
}

}  // namespace brax
