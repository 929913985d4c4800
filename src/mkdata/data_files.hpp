#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/data_contract.hpp"
#include "files/line_set.hpp"
#include "screen/screen_ops.hpp"

namespace brax {

// The four line-morph animations, in the sizes the game loads them.
LineAnimation MakeLetterK();  // rests at frame 0
LineAnimation MakeLetterP();  // played from the last frame down to 0
LineAnimation MakeLetterZ();  // rests at its last frame
LineAnimation MakeLetterR();  // rests at its last frame; its last line is never drawn

// Each picture is drawn where the game pastes it and fits its buffer.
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
