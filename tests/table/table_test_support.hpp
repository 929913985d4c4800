#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "game/game.hpp"
#include "recording_observer.hpp"
#include "screen/screen_ops.hpp"
#include "temp_dir.hpp"

namespace brax::testing {

// The shared recording observer, plus a character grid per page so tests
// can read back what stands where.
class Recorder : public RecordingObserver {
 public:
  void OnMode(int mode, int active, int visible) override {
    RecordingObserver::OnMode(mode, active, visible);
    if (mode != mode_) {
      mode_ = mode;
      grids_.clear();
    }
  }
  void OnClear(int page) override {
    RecordingObserver::OnClear(page);
    grids_.erase(page);
  }
  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    RecordingObserver::OnText(page, row, column, colour, text);
    std::string& line = Row(page, row);
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>(column - 1) + i;
      if (at < line.size()) line[at] = text[i];
    }
  }

  // The characters now standing at (row, column) onward on the page.
  std::string At(int page, int row, int column, std::size_t length) {
    return Row(page, row).substr(static_cast<std::size_t>(column - 1), length);
  }
  // The first text run that is exactly the text, or nullptr.
  const TextRun* FindExact(std::string_view text) const {
    for (const TextRun& e : texts)
      if (e.text == text) return &e;
    return nullptr;
  }
  bool Printed(std::string_view text) const { return Find(text) != nullptr; }
  std::vector<std::string> TitleTexts() const {
    std::vector<std::string> out;
    for (const auto& t : titles) out.push_back(t.first);
    return out;
  }

 private:
  std::string& Row(int page, int row) {
    auto& grid = grids_[page];
    if (grid.empty()) grid.assign(31, std::string(80, ' '));
    return grid.at(static_cast<std::size_t>(row));
  }
  int mode_ = -1;
  std::map<int, std::vector<std::string>> grids_;
};

// A headless game in its own directory, observed.
struct TableFixture {
  TableFixture() : game(platform, dir.path()) { game.screen.SetObserver(&recorder); }
  explicit TableFixture(HeadlessPlatform::Options options)
      : platform(options), game(platform, dir.path()) {
    game.screen.SetObserver(&recorder);
  }

  TempDir dir;
  HeadlessPlatform platform;
  Game game;
  Recorder recorder;
};

// Puts the cards on top of a deck of `cards_left` cards in the order they
// will be dealt; the rest of the deck holds twos of clubs.
inline void StackDeck(Game& game, const std::vector<std::pair<int, int>>& cards,
                      int cards_left = 52) {
  Deck& deck = game.state.Deck;
  for (int n = 1; n <= 52; ++n) deck.Cards[n] = Card{2, 2, -1};
  int position = cards_left;
  for (const auto& [rank, suit] : cards) {
    deck.Cards[position] =
        Card{static_cast<std::int16_t>(rank), static_cast<std::int16_t>(suit), -1};
    --position;
  }
  deck.CardsLeft = static_cast<std::int16_t>(cards_left);
}

// Captures the visible picture and palette at each scripted shot.
struct Shots {
  struct Picture {
    int mode = 0;
    std::vector<std::uint8_t> pixels;
    Palette palette{};
    double time = 0;
  };
  explicit Shots(HeadlessPlatform& platform) {
    platform.on_shot = [this, &platform](const std::string& name, const FrameView& frame) {
      Picture& p = pictures[name];
      p.mode = frame.mode;
      if (frame.pixels != nullptr)
        p.pixels.assign(frame.pixels, frame.pixels + static_cast<std::size_t>(frame.width) *
                                                         static_cast<std::size_t>(frame.height));
      p.palette = *frame.palette;
      p.time = platform.elapsed();
    };
  }
  std::map<std::string, Picture> pictures;
};

}  // namespace brax::testing
