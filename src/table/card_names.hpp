#pragma once

#include <string>

#include "game/game.hpp"

namespace brax {

// "queen of spades", "ace of hearts (face down)": for messages and test output.
std::string CardName(const Card& card);

}  // namespace brax
