#include "flow/required_files.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "files/file_names.hpp"
#include "files/upper_case.hpp"

namespace brax {
void CheckRequiredFiles(Game& game) {
  ScreenOps& screen = game.screen;
  for (std::string_view name : RequiredFiles) {
    if (name == "end") return;
    const std::filesystem::path path = ResolveFileName(screen.directory(), name);
    std::error_code ec;
    const bool exists = !path.empty() && std::filesystem::is_regular_file(path, ec);
    const auto size = exists ? std::filesystem::file_size(path, ec) : 0;
    if (exists && !ec && size != 0) continue;
    // An empty file counts as missing and is not left behind.
    if (exists && size == 0) std::filesystem::remove(path, ec);
    screen.SetTextColour(14);
    screen.Beep();
    screen.PrintText("Brax can't find one of his files! You better get them quick, Brax has got a",
                     Ending::LineEnd);
    screen.PrintText(
        "very short temper! (Is that Brax's jackknife I see? Naa, it's couldn't be...)",
        Ending::LineEnd);
    const std::string upper = UpperCase(name);
    screen.PrintText("File ", Ending::Stay);
    screen.SetTextColour(6);
    screen.PrintText(upper, Ending::Stay);
    screen.SetTextColour(14);
    screen.PrintText(" is missing! Abnormal Termination!", Ending::LineEnd);
    screen.SetTextColour(15);
    throw ProgramEnd{EndReason::MissingFile, upper};
  }
}

}  // namespace brax
