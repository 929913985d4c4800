#pragma once

#include <cstdint>
#include <string_view>

#include "game/game.hpp"

namespace brax {

// An amount of money as Money keeps it: the nearest whole dollar, halves to
// the even neighbour, held at the limits of 32 bits instead of wrapping.
std::int32_t RoundMoney(double amount);

// The dollar picture PrintMoney uses for an amount.
std::string_view MoneyPicture(std::int32_t amount);

// Prints the amount at the cursor with its dollar picture; the cursor stays
// right behind it.
void PrintMoney(Game& game, std::int32_t amount);

}  // namespace brax
