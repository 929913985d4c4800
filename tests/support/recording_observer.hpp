/*
 * Keeps the events a screen reports to its observer so that a test can look them up after the run.
 * Each kind has its own list, or a count for beeps, so order is kept within a kind but not between
 * kinds.
 */
#pragma once

#include <string>
#include <vector>

#include "screen/screen_ops.hpp"

namespace brax::testing {

// Remembers what the screen wrote, for tests that check texts and keys.
struct TextRun {
  int page, row, column, colour;
  std::string text;
};

class RecordingObserver : public ScreenObserver {
 public:
  void OnText(int page, int row, int column, int colour, std::string_view text) override {
    // The view may not outlive the call, so the text is copied.
    texts.push_back({page, row, column, colour, std::string(text)});
  }
  void OnKey(const Key& key) override { keys.push_back(key); }
  void OnMode(int mode, int active, int visible) override {
    modes.push_back({mode, active, visible});
  }
  void OnClear(int page) override { clears.push_back(page); }
  void OnTitle(std::string_view text, std::string_view prefix) override {
    titles.push_back({std::string(text), std::string(prefix)});
  }
  void OnRandomize(double seed) override { seeds.push_back(seed); }
  void OnBeep() override { ++beeps; }

  // The first run whose text contains `needle`, or nullptr.
  const TextRun* Find(std::string_view needle) const {
    // Runs are searched in the order written. The pointer leads into texts, so a later OnText can
    // make it invalid.
    for (const TextRun& run : texts) {
      if (run.text.find(needle) != std::string::npos) return &run;
    }
    return nullptr;
  }

  std::vector<TextRun> texts;
  std::vector<Key> keys;
  std::vector<std::array<int, 3>> modes;
  std::vector<int> clears;
  std::vector<std::pair<std::string, std::string>> titles;
  std::vector<double> seeds;
  int beeps = 0;
};

}  // namespace brax::testing
