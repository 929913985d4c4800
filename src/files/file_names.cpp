/*
 * Turns a plain file name into a path inside one directory, looking for the exact spelling first
 * and comparing every entry without regard to case only when that is absent.
 */
#include "files/file_names.hpp"

#include <cctype>
#include <system_error>

namespace brax {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name) {
  // Only plain names: the game never opens anything outside its directory.
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string_view::npos)
    return {};
  std::filesystem::path exact = dir / std::string(name);
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (SameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  }
  // Also reached when the directory can't be opened: the error goes to ec and the loop has no
  // entries.
  return exact;
}

}  // namespace brax
