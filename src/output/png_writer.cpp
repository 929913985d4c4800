/*
 * Writes frames and raw pixel buffers as 8-bit PNG images through libpng. A frame is first
 * expanded to packed RGB, and all the entry points end in the overload that takes an open file,
 * which does the encoding and reports whether the data reached the file.
 */
#include "output/png_writer.hpp"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "output/frame_colours.hpp"

namespace brax {

namespace {

// The character screen has no pixels; it is written as one black pixel.
std::vector<std::uint8_t> FrameRgb(const FrameView& frame, int& width, int& height) {
  width = frame.pixels ? frame.width : 1;
  height = frame.pixels ? frame.height : 1;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    Rgb colour{};
    // Without a palette the colour stays black; the mask keeps the index within the 16 entries.
    if (frame.pixels && frame.palette) colour = (*frame.palette)[frame.pixels[i] & 15];
    rgb[i * 3 + 0] = LevelTo8Bit(colour.r);
    rgb[i * 3 + 1] = LevelTo8Bit(colour.g);
    rgb[i * 3 + 2] = LevelTo8Bit(colour.b);
  }
  return rgb;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const FrameView& frame) {
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = FrameRgb(frame, width, height);
  return WriteImagePng(path, width, height, 3, rgb.data());
}

bool WritePng(std::FILE* file, const FrameView& frame) {
  int width = 0, height = 0;
  const std::vector<std::uint8_t> rgb = FrameRgb(frame, width, height);
  return WriteImagePng(file, width, height, 3, rgb.data());
}

bool WriteImagePng(const std::filesystem::path& path, int width, int height, int channels,
                   const std::uint8_t* pixels) {
  // Checked here as well as in the overload below, since opening with "wb" would already have
  // emptied an existing file before bad arguments were refused.
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  return WriteImagePng(file.get(), width, height, channels, pixels);
}

bool WriteImagePng(std::FILE* file, int width, int height, int channels,
                   const std::uint8_t* pixels) {
  if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) || !pixels || !file) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // libpng reports errors by jumping back here, so each call that can fail must come after this
  // point. The jump runs no destructors, so objects that own memory should not be created between
  // here and the last libpng call.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header has to be written before the first row, and png_write_end after the last.
  png_write_info(png, info);
  // Rows are packed without padding: 320 RGB pixels take 960 bytes.
  const std::size_t stride = static_cast<std::size_t>(width) * channels;
  for (int y = 0; y < height; ++y) {
    png_write_row(png, pixels + stride * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A file that could not be written whole is no picture.
  return std::fflush(file) == 0 && !std::ferror(file);
}

}  // namespace brax
