/*
 * Makes the game's data files in memory and writes them to a directory. MakeDataFiles collects two
 * pictures, then the coordinate arrays of four animations, which AddSet checks against the sizes
 * their line sets declare. WriteDataFiles wraps each result in the block file format through
 * WriteBlockFile.
 */
#include "mkdata/data_files.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include "files/block_file.hpp"
#include "files/upper_case.hpp"

namespace brax {
namespace {

// Coordinate files are shipped under the name the game loads them by, in
// capitals.
void AddSet(std::vector<DataFile>& files, const LineSet& set, const LineAnimation& animation) {
  if (animation.F != set.frames || animation.L != set.lines) {
    throw std::logic_error("an animation was made in the wrong size");
  }
  for (const CoordinateFile& file : set.files) {
    files.push_back(
        {UpperCase(BlockFileName(file.name)), CoordinateBytes(animation.Array(file.array))});
  }
}

void WriteBlockFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& data) {
  const std::vector<std::uint8_t> bytes = BlockFileBytes(data);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing first flushes the buffer, so the one check below catches a failed open, write or
  // flush.
  file.close();
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<DataFile> MakeDataFiles() {
  std::vector<DataFile> files;
  files.push_back({std::string(kWarningPicture.name), MakeWarningPicture()});
  files.push_back({std::string(kGameOverPicture.name), MakeYousuckPicture()});
  AddSet(files, kLetterK, MakeLetterK());
  AddSet(files, kLetterP, MakeLetterP());
  AddSet(files, kLetterZ, MakeLetterZ());
  AddSet(files, kLetterR, MakeLetterR());
  return files;
}

void WriteDataFiles(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // An existing directory is no error for create_directories, so the outcome is checked, not its
  // return value.
  if (error || !std::filesystem::is_directory(dir)) {
    throw std::runtime_error("cannot make the directory " + dir.string());
  }
  // The whole list is made before the first write, so a failure while making it leaves no partial
  // set.
  for (const DataFile& file : MakeDataFiles()) WriteBlockFile(dir / file.name, file.data);
}

}  // namespace brax
