#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brax::sdl {

// The terminal's colour code (30-37, 90-97) for a PC text colour 0..15; the PC
// counts blue before red, the terminal red before blue.
int AnsiColourCode(int colour);

// Turns the start-up character screen's text into terminal output: UTF-8,
// with colour codes when writing to a terminal, plain text otherwise.
class ConsoleText {
 public:
  explicit ConsoleText(bool colours) : colours_(colours) {}

  // The bytes to write for PC characters in a text colour.
  std::string Text(std::string_view pc_text, int colour);
  // The bytes that end a line; the colour is reset first, so a line never
  // leaves the terminal coloured.
  std::string LineEnd();
  // The bytes that leave the terminal as it was found.
  std::string Finish();

 private:
  bool colours_;
  int current_ = -1;  // the colour the terminal is set to; -1 its own
};

}  // namespace brax::sdl
