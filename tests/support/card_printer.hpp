#pragma once

#include <ostream>

#include "table/card_names.hpp"

namespace brax {

// GoogleTest prints cards by name: "expected queen of spades, got two of clubs".
inline void PrintTo(const Card& card, std::ostream* out) { *out << CardName(card); }

}  // namespace brax
