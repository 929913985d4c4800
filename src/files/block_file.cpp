/*
 * Builds a block file's bytes in memory, reads the data length back from such a header, and
 * completes block names, without opening any file.
 */
#include "files/block_file.hpp"

#include <algorithm>
#include <stdexcept>

#include "files/le_bytes.hpp"

namespace brax {
namespace {

// Where the blocks say they were saved from: the graphics segment.
constexpr std::uint16_t kSegment = 0xA000, kOffset = 0;

}  // namespace

std::size_t BlockDataLength(std::span<const std::uint8_t, kBlockHeaderBytes> header) {
  return GetU16(header, 5);
}

std::vector<std::uint8_t> BlockFileBytes(std::span<const std::uint8_t> data) {
  // Checked before the cast below, which would wrap: 65536 bytes would be recorded as length 0.
  if (data.size() > 0xFFFF) throw std::length_error("block data longer than 65535 bytes");
  std::vector<std::uint8_t> out(kBlockHeaderBytes + data.size());
  out[0] = kBlockMarker;
  PutU16(out, 1, kSegment);
  PutU16(out, 3, kOffset);
  PutU16(out, 5, static_cast<std::uint16_t>(data.size()));
  std::copy(data.begin(), data.end(), out.begin() + kBlockHeaderBytes);
  return out;
}

std::string BlockFileName(std::string_view name) {
  std::string full(name);
  const std::size_t slash = full.find_last_of("/\\");
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // The search starts after the last slash or backslash, so a folder's dot does not count:
  // "a.b/KXS" becomes "a.b/KXS.BAS", while "KXS." stays unchanged.
  if (full.find('.', base) == std::string::npos) full += ".BAS";
  return full;
}

}  // namespace brax
