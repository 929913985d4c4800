#pragma once

#include <string>
#include <string_view>

#include "files/upper_case.hpp"

namespace brax {

// The byte that ends the text inside a fixed-width field.
inline constexpr char kFieldEnd = '\xFF';
// What a name or password may not hold: the terminator would cut it short.
inline constexpr std::string_view kFieldUnstorable{"\xFF", 1};

// A field of `width` bytes: the text, the terminator, then blanks. Callers pass
// at most width - 1 characters; a longer text is cut so the terminator fits.
std::string TextToField(std::string_view text, std::size_t width);

// The text in front of the first terminator. A field without one (a damaged
// file) reads as its whole width with the trailing blanks removed.
std::string FieldToText(std::string_view field);

}  // namespace brax
