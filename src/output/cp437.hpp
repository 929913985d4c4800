#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brax {

// The PC character set against Unicode, both ways. Codes 1..31 and 127 are
// the character set's pictures (smileys, card suits, arrows), as the PC's
// screen shows them.

// The code page 437 byte for a Unicode character; nothing when it has none.
std::optional<std::uint8_t> UnicodeToCp437(char32_t c);

// Typed text (UTF-8) as PC characters; characters without a PC code and
// broken UTF-8 are dropped.
std::string Utf8ToCp437(std::string_view utf8);

// The UTF-8 of one PC character. Byte 0 reads as a blank, and the control
// codes as their pictures, so no byte can steer a terminal.
std::string Cp437ToUtf8(std::uint8_t c);

}  // namespace brax
