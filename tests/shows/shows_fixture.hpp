#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/headless_platform.hpp"
#include "game/game.hpp"
#include "shows/line_animation.hpp"
#include "support/recording_observer.hpp"
#include "temp_dir.hpp"

namespace brax::testing {

// A block file: marker, two unused words, the data length, the data.
inline void WriteBlockFile(const std::filesystem::path& dir, const std::string& name,
                           const std::vector<std::uint8_t>& data) {
  std::ofstream out(dir / name, std::ios::binary);
  const auto length = static_cast<std::uint16_t>(data.size());
  const std::uint8_t header[7] = {0xFD,
                                  0x00,
                                  0xA0,
                                  0x00,
                                  0x00,
                                  static_cast<std::uint8_t>(length & 0xFF),
                                  static_cast<std::uint8_t>(length >> 8)};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// An image in the grab layout: width, height, then per row four bit planes.
inline std::vector<std::uint8_t> ImageBytes(int width, int height,
                                            const std::function<int(int, int)>& attribute) {
  const int plane_bytes = (width + 7) / 8;
  std::vector<std::uint8_t> bytes = {
      static_cast<std::uint8_t>(width & 0xFF), static_cast<std::uint8_t>(width >> 8),
      static_cast<std::uint8_t>(height & 0xFF), static_cast<std::uint8_t>(height >> 8)};
  for (int y = 0; y < height; ++y) {
    for (int plane = 0; plane < 4; ++plane) {
      for (int b = 0; b < plane_bytes; ++b) {
        std::uint8_t bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          if (x < width && (attribute(x, y) >> plane & 1)) bits |= 0x80 >> bit;
        }
        bytes.push_back(bits);
      }
    }
  }
  return bytes;
}

inline std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

using CoordinateValue = std::function<std::int16_t(CoordinateArray, int f, int l)>;

// Writes a set's four files the way the data tool lays them out: line by line,
// and within a line frame after frame. Names on disk in capitals plus ".BAS".
inline void WriteLineSet(const std::filesystem::path& dir, const LineSet& set,
                         const CoordinateValue& value, int frames_written = -1) {
  const int frames = frames_written < 0 ? set.frames : frames_written;
  for (const CoordinateFile& file : set.files) {
    std::vector<std::uint8_t> data;
    for (int l = 0; l < set.lines; ++l) {
      for (int f = 0; f < frames; ++f) {
        const auto v = static_cast<std::uint16_t>(value(file.array, f % set.frames, l));
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
      }
    }
    WriteBlockFile(dir, Upper(file.name) + ".BAS", data);
  }
}

// Frames that can be told apart on screen: line 0 is an 8-pixel column at
// x = f % 160 in the top half of the set's band, line 1 one at x = f / 160 in
// its bottom half; every other line l is a point at (column, 70 + 2l).
struct FrameCode {
  int band;
  int column;
};
inline constexpr FrameCode kCodeP{0, 300}, kCodeZ{16, 304}, kCodeR{32, 308}, kCodeK{48, 312};

inline std::int16_t EncodedValue(const FrameCode& code, CoordinateArray array, int f, int l) {
  int x = code.column, y = 70 + 2 * l, y_end = y;
  if (l == 0) {
    x = f % 160;
    y = code.band;
    y_end = code.band + 7;
  } else if (l == 1) {
    x = f / 160;
    y = code.band + 8;
    y_end = code.band + 15;
  }
  switch (array) {
    case CoordinateArray::XS:
    case CoordinateArray::XE:
      return static_cast<std::int16_t>(x);
    case CoordinateArray::YS:
      return static_cast<std::int16_t>(y);
    case CoordinateArray::YE:
      break;
  }
  return static_cast<std::int16_t>(y_end);
}

inline CoordinateValue Encoded(const FrameCode& code) {
  return [code](CoordinateArray array, int f, int l) { return EncodedValue(code, array, f, l); };
}

inline void WriteEncodedSets(const std::filesystem::path& dir) {
  WriteLineSet(dir, kLetterP, Encoded(kCodeP));
  WriteLineSet(dir, kLetterZ, Encoded(kCodeZ));
  WriteLineSet(dir, kLetterR, Encoded(kCodeR));
  WriteLineSet(dir, kLetterK, Encoded(kCodeK));
}

// One mode-7 picture as seen.
struct Picture {
  std::vector<std::uint8_t> pixels;
  int width = 320;
  double time = 0;

  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int Count(int attribute) const {
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), attribute));
  }
};

// The frame a picture shows in a set's band, or -1 when none is drawn there.
inline int DecodeFrame(const Picture& picture, const FrameCode& code) {
  auto column = [&](int top) {
    for (int x = 0; x < 160; ++x) {
      int hits = 0;
      for (int y = top; y < top + 8; ++y) hits += picture.At(x, y) == 14;
      if (hits >= 5) return x;
    }
    return -1;
  };
  const int low = column(code.band), high = column(code.band + 8);
  return low < 0 || high < 0 ? -1 : low + 160 * high;
}

// Headless, plus a look at every picture presented and every wait.
class WatchedPlatform : public HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  std::function<void(const FrameView&)> on_present;
  std::function<void(const WaitRequest&)> on_wait;

  // Each look at the clock moves it on by this much more: a machine that
  // takes its time over every operation.
  double now_step = 0;
  double Now() override {
    skew_ += now_step;
    return HeadlessPlatform::Now() + skew_;
  }
  bool ClockMovesWhileComputing() const override { return true; }

  void Present(const FrameView& frame) override {
    if (on_present) on_present(frame);
  }
  // Keys that land in the buffer together at a given time, special keys
  // included (a player's fingers faster than one tick).
  void Arrive(double at, std::vector<Key> keys) { arrivals_.push_back({at, std::move(keys)}); }

  // Every paced step comes through Wait, to be watched.
  bool AdvanceIdle(double, bool) override { return false; }
  void Wait(const WaitRequest& request, std::vector<Key>& keys) override {
    if (on_wait) on_wait(request);
    if (!arrivals_.empty() && arrivals_.front().at <= request.deadline) {
      if (arrivals_.front().at > elapsed()) {
        WaitRequest until = request;
        until.deadline = arrivals_.front().at;
        HeadlessPlatform::Wait(until, keys);
      }
      if (elapsed() >= arrivals_.front().at) {
        keys.insert(keys.end(), arrivals_.front().keys.begin(), arrivals_.front().keys.end());
        arrivals_.erase(arrivals_.begin());
      }
      return;
    }
    HeadlessPlatform::Wait(request, keys);
  }

 private:
  struct Arrival {
    double at;
    std::vector<Key> keys;
  };
  std::vector<Arrival> arrivals_;
  double skew_ = 0;
};

inline HeadlessPlatform::Options LongIdle(double idle = 120) {
  HeadlessPlatform::Options options;
  options.idle_seconds = idle;
  return options;
}

inline HeadlessPlatform::Options StartingAt(double seconds_since_midnight, double idle = 120) {
  HeadlessPlatform::Options options = LongIdle(idle);
  options.start.seconds_since_midnight = seconds_since_midnight;
  return options;
}

// A game in its own directory, watched.
struct Rig {
  explicit Rig(HeadlessPlatform::Options options = LongIdle())
      : platform(options), game(platform, dir.path()) {
    game.screen.SetObserver(&observer);
  }

  // Hands every mode-7 picture presented from now on to `look`.
  void WatchPictures(std::function<void(const Picture&)> look) {
    platform.on_present = [this, look](const FrameView& frame) {
      if (frame.mode != 7) return;
      look(Picture{
          std::vector<std::uint8_t>(frame.pixels, frame.pixels + frame.width * frame.height),
          frame.width, platform.elapsed()});
    };
  }
  // Keeps them all.
  void RecordPictures() {
    WatchPictures([this](const Picture& picture) { pictures.push_back(picture); });
  }

  // Puts keys into the buffer without anything reading them yet.
  void KeysWaiting(const std::vector<Key>& keys) {
    platform.Arrive(platform.elapsed(), keys);
    game.screen.Pause(5);
    ASSERT_EQ(game.screen.keys_waiting(), keys.size());
  }

  TempDir dir;
  WatchedPlatform platform;
  Game game;
  RecordingObserver observer;
  std::vector<Picture> pictures;
};

// Text written into a page, by row and column, as the observer saw it.
inline std::string TextAt(const RecordingObserver& observer, int page, int row, int column,
                          std::size_t length) {
  std::string line(81, ' ');
  for (const TextRun& run : observer.texts) {
    if (run.page != page || run.row != row) continue;
    for (std::size_t i = 0; i < run.text.size() && run.column + i <= 80; ++i) {
      line[run.column + i] = run.text[i];
    }
  }
  return line.substr(column, length);
}

}  // namespace brax::testing
