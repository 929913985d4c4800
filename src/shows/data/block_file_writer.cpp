/*
 * Builds a block file in memory and writes it to disk in one go. BlockFileBytes finishes before
 * WriteBlockFile opens the file, so data that is too long throws before an existing file is cut to
 * nothing.
 */
#include "shows/data/block_file_writer.hpp"

#include <fstream>
#include <stdexcept>

namespace brax::art {
namespace {

// Where the blocks say they were saved from: the graphics segment.
constexpr std::uint16_t kSegment = 0xA000, kOffset = 0;

}  // namespace

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  // Low byte first: 0xA000 is stored as 00 A0.
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutS16(std::vector<std::uint8_t>& out, std::int16_t value) {
  // The cast keeps the two's complement bits, so -2 becomes 0xFFFE and is stored as FE FF.
  PutU16(out, static_cast<std::uint16_t>(value));
}

std::vector<std::uint8_t> BlockFileBytes(std::span<const std::uint8_t> data) {
  if (data.size() > 0xFFFF) throw std::length_error("block data longer than 65535 bytes");
  std::vector<std::uint8_t> out{0xFD};
  out.reserve(7 + data.size());
  PutU16(out, kSegment);
  PutU16(out, kOffset);
  PutU16(out, static_cast<std::uint16_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

void WriteBlockFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  const std::vector<std::uint8_t> bytes = BlockFileBytes(data);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the test below catches a late write error as well
  // as a failed open.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace brax::art
