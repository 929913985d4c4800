#include "flow/required_files.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "files/file_names.hpp"
#include "files/open_file.hpp"
#include "files/upper_case.hpp"

namespace brax {
namespace {

enum class Found { Present, Missing, Unreadable };

// Opening (never reading) tells all three apart without waiting on a FIFO or
// a device. An empty file counts as missing and is not left behind, even one
// we may not read.
Found LookFor(const std::filesystem::path& path) {
  const OpenedFile opened = OpenForReading(path);
  if (opened.status == OpenStatus::Missing) return Found::Missing;
  if (opened.status == OpenStatus::Opened && opened.size != 0) return Found::Present;
  std::error_code ec;
  if (opened.status == OpenStatus::NotReadable &&
      !(std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0))
    return Found::Unreadable;
  std::filesystem::remove(path, ec);
  return Found::Missing;
}

// The two lines about Brax, then "File NAME" and the closing, on the start-up
// screen; the program ends after it.
void Complain(ScreenOps& screen, std::string_view first, std::string_view second,
              const std::string& name, std::string_view closing) {
  screen.SetTextColour(14);
  screen.Beep();
  screen.PrintText(first, Ending::LineEnd);
  screen.PrintText(second, Ending::LineEnd);
  screen.PrintText("File ", Ending::Stay);
  screen.SetTextColour(6);
  screen.PrintText(name, Ending::Stay);
  screen.SetTextColour(14);
  screen.PrintText(closing, Ending::LineEnd);
  screen.SetTextColour(15);
}

}  // namespace

void CheckRequiredFiles(Game& game) {
  ScreenOps& screen = game.screen;
  for (std::string_view name : RequiredFiles) {
    if (name == "end") return;
    const Found found = LookFor(ResolveFileName(screen.directory(), name));
    if (found == Found::Present) continue;
    const std::string upper = UpperCase(name);
    if (found == Found::Missing) {
      Complain(screen,
               "Brax can't find one of his files! You better get them quick, Brax has got a",
               "very short temper! (Is that Brax's jackknife I see? Naa, it's couldn't be...)",
               upper, " is missing! Abnormal Termination!");
      throw ProgramEnd{EndReason::MissingFile, upper};
    }
    // Something else stands in the file's place, or we may not read it: the
    // game would stop on it later with a misleading "File not found".
    Complain(screen,
             "Brax can't read one of his files! Somebody's been messing with his stuff, and",
             "Brax doesn't like that! (Was that a jackknife going click? Naa, couldn't be...)",
             upper, " can't be read! Abnormal Termination!");
    throw ProgramEnd{EndReason::UnreadableFile, upper};
  }
}

}  // namespace brax
