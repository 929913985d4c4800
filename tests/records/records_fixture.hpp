#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "files/text_field.hpp"
#include "game/game.hpp"
#include "records/account_record.hpp"
#include "records/accounts.hpp"
#include "support/recording_observer.hpp"
#include "temp_dir.hpp"

namespace brax::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// Little-endian pieces written by hand, so the tests do not lean on the
// game's own encoders.
inline void Append16(Bytes& out, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out.push_back(static_cast<std::uint8_t>(u & 0xFF));
  out.push_back(static_cast<std::uint8_t>(u >> 8));
}
inline void Append32(Bytes& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}
inline void AppendFloat(Bytes& out, float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  Append32(out, static_cast<std::int32_t>(u));
}
// Text, 0xFF, blanks: the stored form of a name or password.
inline void AppendField(Bytes& out, std::string_view text, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) {
    if (i < text.size())
      out.push_back(static_cast<std::uint8_t>(text[i]));
    else
      out.push_back(i == text.size() ? 0xFF : 0x20);
  }
}

// One 40-byte slot: the 36-byte record and 4 trailing bytes.
inline Bytes AccountSlot(std::int16_t in_use, std::string_view name, std::string_view password,
                         std::int32_t money = 500, std::int16_t plays = 0, float last_day = 0.0f,
                         std::uint8_t tail = 0) {
  Bytes out;
  Append16(out, in_use);
  AppendField(out, name, 16);
  AppendField(out, password, 8);
  Append32(out, money);
  Append16(out, plays);
  AppendFloat(out, last_day);
  out.insert(out.end(), 4, tail);
  return out;
}

inline Bytes FreeSlot() { return Bytes(40, 0); }

inline Bytes HighScoreRow(std::string_view name, std::int32_t money, std::int16_t plays) {
  Bytes out;
  AppendField(out, name, 16);
  Append32(out, money);
  Append16(out, plays);
  return out;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Field readers for checking what the game wrote.
inline std::int16_t At16(const Bytes& b, std::size_t at) {
  return static_cast<std::int16_t>(b.at(at) | (b.at(at + 1) << 8));
}
inline std::int32_t At32(const Bytes& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(b.at(at + i)) << (8 * i);
  return static_cast<std::int32_t>(u);
}
inline float AtFloat(const Bytes& b, std::size_t at) {
  const auto u = static_cast<std::uint32_t>(At32(b, at));
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

// What text output wrote, screen by screen: every ClearScreen or mode change
// starts a new, blank screen of 30 rows by 80 columns.
class ScreenLog : public RecordingObserver {
 public:
  ScreenLog() { screens.emplace_back(kRows, std::string(kColumns, ' ')); }

  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    RecordingObserver::OnText(page, row, column, colour, text);
    auto& grid = screens.back();
    for (std::size_t i = 0; i < text.size(); ++i) {
      const int c = column + static_cast<int>(i);
      if (row >= 1 && row <= kRows && c >= 1 && c <= kColumns) grid[row - 1][c - 1] = text[i];
    }
  }
  void OnClear(int page) override {
    RecordingObserver::OnClear(page);
    NewScreen();
  }
  void OnMode(int mode, int active, int visible) override {
    RecordingObserver::OnMode(mode, active, visible);
    NewScreen();
  }

  // Row `row` (from 1) of screen `index`, trailing blanks removed.
  std::string Row(std::size_t index, int row) const {
    std::string text = screens.at(index).at(row - 1);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The screens holding `needle` somewhere, by index.
  std::vector<std::size_t> ScreensWith(std::string_view needle) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < screens.size(); ++i) {
      for (const std::string& row : screens[i]) {
        if (row.find(needle) != std::string::npos) {
          found.push_back(i);
          break;
        }
      }
    }
    return found;
  }
  // Whether a run of exactly `text` was written at (row, column).
  bool Printed(int row, int column, std::string_view text) const {
    for (const TextRun& run : texts)
      if (run.row == row && run.column == column && run.text == text) return true;
    return false;
  }
  int CountPrinted(std::string_view text) const {
    int n = 0;
    for (const TextRun& run : texts) n += run.text == text;
    return n;
  }

  static constexpr int kRows = 30, kColumns = 80;
  std::vector<std::vector<std::string>> screens;

 private:
  void NewScreen() { screens.emplace_back(kRows, std::string(kColumns, ' ')); }
};

// The owner a login of NAME with PASSWORD leaves, as a fresh account stores
// them.
inline AccountOwner Owner(std::string_view name, std::string_view password) {
  return AccountOwner{kTrue, TextToField(name, 16), TextToField(password, 8)};
}

// The keys a failed Esc save takes when the player goes on without it: any
// key but R declines another try, then one for the word that the visit's
// money is not kept.
inline constexpr char kGoOnUnsaved[] = "xx";

// The game as a login that found the account in `slot` leaves it.
inline void LogInAt(Game& game, std::int16_t slot) {
  game.state.AccountNumber = slot;
  game.account_owner = OwnerOf(ReadAccount(game, slot));
}

// A game in the test's directory on a headless platform that starts on the
// given date.
struct Session {
  explicit Session(const std::filesystem::path& dir, int year = 2026, int month = 6, int day = 1)
      : platform(Options(year, month, day)), game(platform, dir) {
    game.screen.SetObserver(&seen);
  }
  static HeadlessPlatform::Options Options(int year, int month, int day) {
    HeadlessPlatform::Options options;
    options.start = LocalDateTime{year, month, day, 12 * 3600.0};
    return options;
  }

  HeadlessPlatform platform;
  ScreenLog seen;
  Game game;
};

}  // namespace brax::testing
