#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "game/flags.hpp"
#include "game/intro_state.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

struct Card {
  std::int16_t Rank = 0;  // 1 ace .. 13 king
  std::int16_t Suit = 0;  // 1 hearts, 2 clubs, 3 diamonds, 4 spades
  Flag FaceUp = kFalse;
  bool operator==(const Card&) const = default;
};

struct Deck {
  std::array<Card, 53> Cards{};  // positions 1..52; slot 0 unused
  std::int16_t CardsLeft = 0;    // the top of the deck is Cards[CardsLeft]
};

inline constexpr int kHandSlots = 11;

// The variables every procedure of the game shares.
struct GameState {
  std::int32_t Money = 0;
  float Bet = 0;
  std::array<Card, kHandSlots> PlayerHand{};
  std::array<Card, kHandSlots> DealerHand{};
  std::int16_t PlayerCount = 0, DealerCount = 0;
  std::int16_t PlayerTotal = 0, DealerTotal = 0;
  std::int16_t PlayerX = 0, PlayerY = 0, DealerX = 0, DealerY = 0;
  brax::Deck Deck;
  Flag SaveRequested = kFalse;  // the player saved with Esc and leaves
  std::int16_t AccountNumber = 0;
  std::string PlayerName;
  std::string Answer;
};

// Whose account slot AccountNumber is: its InUse, Name and Password fields as
// the login found or made them, whole as stored.
struct AccountOwner {
  Flag InUse = kFalse;
  std::string Name, Password;
  bool operator==(const AccountOwner&) const = default;
};

// The credits screen's four texts, the game's only settings.
struct CreditSettings {
  std::string AuthorName = "The Brax Table Team";
  std::string ContributorName1 = "Lead: card engine";
  std::string ContributorName2 = "Art: lines and drops";
  std::string ContributorName3 = "Tests: the whole crew";
};

// One running game: its shared state and the screen it plays on. Tests make
// as many as they like; nothing lives outside it.
struct Game {
  // The data files and the saves in one folder, as the original kept them.
  explicit Game(Platform& platform, const std::filesystem::path& directory = ".")
      : Game(platform, directory, directory) {}
  Game(Platform& platform, std::filesystem::path data, std::filesystem::path saves_folder)
      : screen(platform, std::move(data)), saves(std::move(saves_folder)) {}

  ScreenOps screen;             // reads the data files from its directory()
  std::filesystem::path saves;  // where ACCOUNTS.DAT and BraxHigh.dat are kept
  GameState state;
  IntroState intro;
  CreditSettings credits;
  // Whether the last Esc save reached the accounts file: the high-score board
  // never shows money the books do not hold.
  bool account_saved = false;
  // A save or a release writes the slot only while it still holds this owner:
  // another window may have released it and a newcomer taken it since.
  AccountOwner account_owner;
};

}  // namespace brax
