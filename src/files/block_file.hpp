#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brax {

// A block file is a 7-byte header (the marker 0xFD, the segment and offset the
// block was saved from, the data length, each 16-bit little-endian), then the
// data.
inline constexpr std::size_t kBlockHeaderBytes = 7;
inline constexpr std::uint8_t kBlockMarker = 0xFD;

// The data length a header gives.
std::size_t BlockDataLength(std::span<const std::uint8_t, kBlockHeaderBytes> header);

// Header and data of a block saved from the graphics segment. Throws
// std::length_error when the data would not fit the 16-bit length.
std::vector<std::uint8_t> BlockFileBytes(std::span<const std::uint8_t> data);

// The name a block is loaded under: one without an extension gets ".BAS".
std::string BlockFileName(std::string_view name);

}  // namespace brax
