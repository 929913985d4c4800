#pragma once

#include <array>
#include <filesystem>
#include <streambuf>
#include <string>

#include "files/open_file.hpp"
#include "shell/places.hpp"

namespace brax {

// Where `brax --record` writes: open and emptied, or why not.
struct RecordTarget {
  FileHandle file;      // open for writing only when accepted
  std::string refusal;  // a line for after "brax: "; empty when accepted
};

// Opens `path` for a recording without ever waiting. Refused: a symbolic link,
// anything but a regular file or a new name, and every file the game keeps
// itself (the saves, settings.ini, their locks and temporaries, the data
// files), whether named in the game's folders in any letter case or reached
// by another name. An existing file is emptied only once it is accepted; a
// file made here and then refused is removed again.
RecordTarget OpenRecordTarget(const Places& places, const std::filesystem::path& path);

// A stream buffer that writes to the file it holds, so that the recording
// goes to exactly the file that was checked.
class FileWriteBuffer final : public std::streambuf {
 public:
  explicit FileWriteBuffer(FileHandle file);
  ~FileWriteBuffer() override;
  FileWriteBuffer(const FileWriteBuffer&) = delete;
  FileWriteBuffer& operator=(const FileWriteBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  bool Flush();

  FileHandle file_;
  std::array<char, 4096> buffer_{};
};

}  // namespace brax
