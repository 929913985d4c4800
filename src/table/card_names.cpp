/*
 * Turns a card into readable text by looking its rank and suit up in two tables indexed from 1.
 */
#include "table/card_names.hpp"

#include <array>
#include <string_view>

namespace brax {
namespace {

constexpr std::array<std::string_view, 14> kRanks = {"?",    "ace",  "two",   "three", "four",
                                                     "five", "six",  "seven", "eight", "nine",
                                                     "ten",  "jack", "queen", "king"};
constexpr std::array<std::string_view, 5> kSuits = {"?", "hearts", "clubs", "diamonds", "spades"};

}  // namespace

std::string CardName(const Card& card) {
  // Checked before the tables are indexed, since a rank of 14 would read past the end; a card of
  // rank 0 and suit 0 gives "card(0, 0)".
  const bool known = card.Rank >= 1 && card.Rank <= 13 && card.Suit >= 1 && card.Suit <= 4;
  if (!known) {
    return "card(" + std::to_string(card.Rank) + ", " + std::to_string(card.Suit) + ")";
  }
  std::string name = std::string(kRanks[card.Rank]) + " of " + std::string(kSuits[card.Suit]);
  if (card.FaceUp == kFalse) name += " (face down)";
  return name;
}

}  // namespace brax
