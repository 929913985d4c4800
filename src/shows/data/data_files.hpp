#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "screen/screen_ops.hpp"

namespace brax {

// One line-morph animation as its four coordinate files hold it: the value of
// frame f, line l at index l * frames + f.
struct LineMorph {
  LineMorph(int frame_count, int line_count);

  int frames, lines;
  std::vector<std::int16_t> xs, ys, xe, ye;

  std::size_t Index(int frame, int line) const {
    return static_cast<std::size_t>(line) * frames + frame;
  }
};

LineMorph MakeLetterK();  // 151 frames x 53 lines; rests at frame 0
LineMorph MakeLetterP();  // 360 x 8; played from 359 down to 0
LineMorph MakeLetterZ();  // 145 x 30; rests at 144
LineMorph MakeLetterR();  // 301 x 31; rests at 300, line 30 never drawn

// Where the game pastes the pictures and how much its buffers hold.
inline constexpr int kWarningX = 5, kWarningY = 35;
inline constexpr std::size_t kWarningBufferBytes = 34202;
inline constexpr int kYousuckX = 95, kYousuckY = 28;
inline constexpr std::size_t kYousuckBufferBytes = 24002;

ImageBuffer MakeWarningPicture();  // mode 8, attributes 4 and 7
ImageBuffer MakeYousuckPicture();  // mode 12, attributes 4 and 15

// One data file: its name on disk and the bytes of its block.
struct DataFile {
  std::string name;
  std::vector<std::uint8_t> data;
};

// The eighteen files the game needs, in a fixed order.
std::vector<DataFile> MakeDataFiles();

// Writes them all into `dir` (created when absent); throws std::runtime_error.
void WriteDataFiles(const std::filesystem::path& dir);

}  // namespace brax
