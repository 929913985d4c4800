/*
 * Turns PC text into terminal bytes, with a colour code only when the colour differs from the last
 * one sent. Text keeps that colour in current_; Finish and LineEnd forget it, so the next text
 * sets it again.
 */
#include "backends/sdl/console_text.hpp"

#include <array>

#include "output/cp437.hpp"

namespace brax::sdl {
namespace {

constexpr char kReset[] = "\x1b[0m";

}  // namespace

int AnsiColourCode(int colour) {
  // PC order: black, blue, green, cyan, red, magenta, brown, grey.
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  const int c = colour & 15;
  // Colour 12 is 90 + kAnsi[4] = 91.
  return (c < 8 ? 30 : 90) + kAnsi[c & 7];
}

std::string ConsoleText::Text(std::string_view pc_text, int colour) {
  std::string out;
  if (pc_text.empty()) return out;
  const int wanted = colour & 15;
  if (colours_ && wanted != current_) {
    out += "\x1b[" + std::to_string(AnsiColourCode(wanted)) + "m";
    current_ = wanted;
  }
  for (char c : pc_text) out += Cp437ToUtf8(static_cast<std::uint8_t>(c));
  return out;
}

std::string ConsoleText::LineEnd() {
  std::string out = Finish();
  out += '\n';
  return out;
}

std::string ConsoleText::Finish() {
  // Without colours current_ stays -1, so plain output gets no reset.
  if (current_ < 0) return {};
  current_ = -1;
  return kReset;
}

}  // namespace brax::sdl
