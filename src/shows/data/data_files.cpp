/*
 * Turns the generated pictures and line animations into named byte blocks and saves each as a
 * block file. The whole list is built in memory before the first write, but a failure part way
 * through the writing leaves the earlier files in place.
 */
#include "shows/data/data_files.hpp"

#include <stdexcept>
#include <system_error>

#include "shows/data/block_file_writer.hpp"

namespace brax {
namespace {

using art::PutS16;

// Two bytes a value in the array's own order: K's 151 x 53 values make 16006 bytes.
std::vector<std::uint8_t> Coordinates(const std::vector<std::int16_t>& values) {
  std::vector<std::uint8_t> out;
  out.reserve(values.size() * 2);
  for (const std::int16_t v : values) PutS16(out, v);
  return out;
}

// Both X files come before both Y files, unlike the field order of LineMorph.
void AddSet(std::vector<DataFile>& files, char letter, const LineMorph& set) {
  const std::string l(1, letter);
  files.push_back({l + "XS.BAS", Coordinates(set.xs)});
  files.push_back({l + "XE.BAS", Coordinates(set.xe)});
  files.push_back({l + "YS.BAS", Coordinates(set.ys)});
  files.push_back({l + "YE.BAS", Coordinates(set.ye)});
}

}  // namespace

std::vector<DataFile> MakeDataFiles() {
  std::vector<DataFile> files;
  files.push_back({"Warning.grf", MakeWarningPicture()});
  files.push_back({"Yousuck.grf", MakeYousuckPicture()});
  AddSet(files, 'K', MakeLetterK());
  AddSet(files, 'P', MakeLetterP());
  AddSet(files, 'Z', MakeLetterZ());
  AddSet(files, 'R', MakeLetterR());
  return files;
}

void WriteDataFiles(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  // A directory that already exists is no error; files of the same names in it are overwritten.
  if (error || !std::filesystem::is_directory(dir)) {
    throw std::runtime_error("cannot make the directory " + dir.string());
  }
  for (const DataFile& file : MakeDataFiles()) art::WriteBlockFile(dir / file.name, file.data);
}

}  // namespace brax
