#pragma once

#include <cstdio>
#include <filesystem>

#include "platform/platform.hpp"

namespace brax {

// Writes the frame at the mode's own pixel size. Returns false on any error.
bool WritePng(const std::filesystem::path& path, const FrameView& frame);

// Writes 8-bit pixels of 3 (RGB) or 4 (RGBA) bytes each, row by row.
// Returns false on any error.
bool WriteImagePng(const std::filesystem::path& path, int width, int height, int channels,
                   const std::uint8_t* pixels);

// The same into a file already open for writing, which stays open; it is
// flushed, so that false also covers what could not be written.
bool WritePng(std::FILE* file, const FrameView& frame);
bool WriteImagePng(std::FILE* file, int width, int height, int channels,
                   const std::uint8_t* pixels);

}  // namespace brax
