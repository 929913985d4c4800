#pragma once

#include <filesystem>
#include <string_view>

namespace brax {

// The game's files are named without regard to letter case. Returns the path
// of an existing entry in `dir` whose name matches `name` ignoring case (the
// exact spelling first), or dir / name when none exists. Only plain names are
// accepted: a name with a path separator or "..", is refused (empty path).
std::filesystem::path ResolveFileName(const std::filesystem::path& dir, std::string_view name);

}  // namespace brax
