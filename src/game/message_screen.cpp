#include "game/message_screen.hpp"

#include "screen/print_at.hpp"

namespace brax {
namespace {

constexpr std::size_t kWidth = 80;

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// (80 - n) / 2, halves to the even neighbour, never left of column 1.
int CentredColumn(std::size_t length) {
  const int twice = static_cast<int>(kWidth) - static_cast<int>(length);
  int column = twice / 2;
  if (twice % 2 != 0 && column % 2 != 0) ++column;
  return column < 1 ? 1 : column;
}

void WaitSlices(ScreenOps& screen, int slices) {
  for (int i = 0; i < slices; ++i) screen.PacePoll();
}

}  // namespace

std::vector<MessageLine> LayOutMessage(std::string_view text) {
  std::string_view rest = TrimBlanks(text);
  if (rest.empty()) IllegalFunctionCall();
  std::vector<MessageLine> lines;
  int row = 10;
  while (!rest.empty()) {
    if (rest.size() <= kWidth) {
      lines.push_back({row, CentredColumn(rest.size()), std::string(rest)});
      break;
    }
    std::string_view line, after;
    const std::size_t blank = rest.rfind(' ', kWidth - 1);
    if (blank == std::string_view::npos) {
      // A word longer than the row is cut at the row's end.
      line = rest.substr(0, kWidth);
      after = rest.substr(kWidth);
    } else {
      line = rest.substr(0, blank);
      after = rest.substr(blank + 1);
    }
    // Blanks in front of the split point are printed but do not count for centring.
    lines.push_back({row, CentredColumn(TrimBlanks(line).size()), std::string(line)});
    ++row;
    rest = TrimBlanks(after);
  }
  return lines;
}

void ShowMessage(Game& game, std::string_view text) {
  ScreenOps& screen = game.screen;
  const std::string own(text);
  screen.ChangeMode(12);
  screen.SetPaletteEntry(4, 63);
  screen.SetTextColour(4);
  for (const MessageLine& line : LayOutMessage(own)) {
    PrintAt(screen, line.row, line.column, line.text);
  }

  // A key ends the screen only once the running fade is complete.
  for (;;) {
    screen.Pause(3);
    for (int level = 63; level >= 0; --level) {
      screen.SetPaletteEntry(4, level);
      WaitSlices(screen, kFadeDownSlices);
    }
    if (!screen.ReadKey().empty()) break;
    screen.Pause(1);
    for (int level = 0; level <= 63; ++level) {
      screen.SetPaletteEntry(4, level);
      WaitSlices(screen, kFadeUpSlices);
    }
    if (!screen.ReadKey().empty()) break;
  }
  screen.ChangeMode(8);
}

}  // namespace brax
