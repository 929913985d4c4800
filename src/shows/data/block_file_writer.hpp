#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace brax::art {

void PutU16(std::vector<std::uint8_t>& out, std::uint16_t value);
void PutS16(std::vector<std::uint8_t>& out, std::int16_t value);

// A block file: marker 0xFD, segment, offset, the data length, the data.
// Throws std::length_error when the data would not fit the 16-bit length.
std::vector<std::uint8_t> BlockFileBytes(std::span<const std::uint8_t> data);

// Writes the block file; throws std::runtime_error when the file cannot be written.
void WriteBlockFile(const std::filesystem::path& path, std::span<const std::uint8_t> data);

}  // namespace brax::art
