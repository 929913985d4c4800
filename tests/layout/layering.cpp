/*
 * Finds dependencies between source folders that do not point to a lower layer. ReadLayerOrder
 * supplies the order as a vector of folder names, bottom first, and the caller hands it to the two
 * checks, one for #include lines and one for CMake calls. Both checks reduce a dependency to a
 * pair of folders and let Climb compare their positions. Each reason Climb gives becomes one line
 * of the result, so an empty result means that nothing was found. No state is kept between calls.
 */
#include "layout/layering.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace brax::testing {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as empty text, so the callers see no lines and get no error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The position of `folder` in the order, or -1.
int LayerOf(const std::vector<std::string>& order, const std::string& folder) {
  const auto it = std::find(order.begin(), order.end(), folder);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The top-level folder of `path` inside `src`; empty when outside it.
std::string TopFolder(const fs::path& src, const fs::path& path) {
  // Normalising first folds the ".." parts away: src/low/deep/../../high/d.hpp becomes
  // src/high/d.hpp, whose top folder is "high". This works on the spelling alone, so the file need
  // not exist.
  const fs::path relative = path.lexically_normal().lexically_relative(src.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative.begin()->string();
}

// "" when `from` may use `to`; otherwise the reason.
std::string Climb(const std::vector<std::string>& order, const std::string& from,
                  const std::string& to) {
  // Tested before the lookups, so a folder may use itself even when the order does not list it.
  if (from == to) return {};
  const int low = LayerOf(order, to), high = LayerOf(order, from);
  if (high < 0) return from + " is not in the layer order";
  if (low < 0) return to + " is not in the layer order";
  // A larger position is a higher layer. With the order {low, high}, low using high compares 1 > 0
  // and is refused; high using low compares 0 > 1 and passes.
  if (low > high) return to + " is not below " + from;
  return {};
}

}  // namespace

std::vector<std::string> ReadLayerOrder(const fs::path& architecture_md) {
  std::istringstream lines(ReadText(architecture_md));
  std::vector<std::string> order;
  bool in_layers = false, in_block = false;
  const std::regex folder(R"(^src/([A-Za-z0-9_]+)/)");
  for (std::string line; std::getline(lines, line);) {
    // Every "## " heading switches the section on or off, so a later heading without "Layers" ends
    // it. Deeper headings such as "### " do not match and change nothing.
    if (line.rfind("## ", 0) == 0) in_layers = line.find("Layers") != std::string::npos;
    if (!in_layers) continue;
    // The first fence in the section opens the block and the second ends the whole search, so
    // later blocks are not read.
    if (line.rfind("```", 0) == 0) {
      if (in_block) break;
      in_block = true;
      continue;
    }
    std::smatch m;
    if (in_block && std::regex_search(line, m, folder)) order.push_back(m[1]);
  }
  return order;
}

std::vector<std::string> ClimbingIncludes(const fs::path& src,
                                          const std::vector<std::string>& order) {
  std::vector<std::string> found;
  // Only quoted includes match; those in angle brackets are passed over. The anchor at the line
  // start also skips an include behind "//".
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& top : fs::directory_iterator(src)) {
    if (!top.is_directory()) continue;
    const std::string from = top.path().filename().string();
    // The folder's files are still scanned, so an unlisted folder can add further lines for
    // includes that leave it.
    if (LayerOf(order, from) < 0) found.push_back("src/" + from + " is not in the layer order");
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      std::istringstream lines(ReadText(entry.path()));
      for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const fs::path beside = entry.path().parent_path() / m[1].str();
        // When nothing exists beside the including file, the name is judged by its spelling under
        // src, whether or not it exists there. A quoted "x.h" found nowhere gets the top folder
        // "x.h" and is reported as not in the order.
        const fs::path target = fs::exists(beside) ? beside : src / m[1].str();
        const std::string to = TopFolder(src, target);
        const std::string where =
            entry.path().lexically_relative(src.parent_path()).generic_string();
        if (to.empty()) {
          found.push_back(where + ": includes " + m[1].str() + ", outside src");
          continue;
        }
        const std::string why = Climb(order, from, to);
        if (!why.empty()) found.push_back(where + ": includes " + m[1].str() + " (" + why + ")");
      }
    }
  }
  return found;
}

std::vector<std::string> ClimbingLinks(const fs::path& cmake_file,
                                       const std::vector<std::string>& order) {
  std::string text = ReadText(cmake_file);
  // Comments go first, so that a call that is commented out is not counted and a ")" in a comment
  // cannot end an argument list early.
  text = std::regex_replace(text, std::regex("#[^\n]*"), "");
  const std::regex call(R"((brax_library|brax_program|target_link_libraries)\s*\(([^)]*)\))");
  struct Call {
    std::string command;
    std::vector<std::string> words;
  };
  std::vector<Call> calls;
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    std::istringstream words((*it)[2].str());
    Call c{(*it)[1].str(), {}};
    for (std::string w; words >> w;) c.words.push_back(w);
    // Calls with fewer than two words are dropped, which is what lets the loops below read
    // words[0] and words[1] unchecked.
    if (c.words.size() >= 2) calls.push_back(c);
  }
  // Each target's folder: brax_library(NAME folder ...), brax_program(NAME source ...).
  std::map<std::string, std::string> folder_of;
  // All folders are collected before any link is judged, because a library may link one that is
  // declared further down.
  for (const Call& c : calls) {
    if (c.command == "target_link_libraries") continue;
    const std::string path = c.words[1];
    // "app/tool.cpp" gives "app". A plain "low" has no slash, so find returns npos and substr
    // keeps the whole word.
    folder_of[c.words[0]] = path.substr(0, path.find('/'));
  }
  std::vector<std::string> found;
  for (const Call& c : calls) {
    const auto from = folder_of.find(c.words[0]);
    if (from == folder_of.end()) continue;
    // In a declaration the second word is the folder or source, so links can start only at the
    // third; target_link_libraries names them right after the target.
    const std::size_t first = c.command == "target_link_libraries" ? 1 : 2;
    for (std::size_t i = first; i < c.words.size(); ++i) {
      const auto to = folder_of.find(c.words[i]);
      if (to == folder_of.end()) continue;  // keywords and outside libraries
      const std::string why = Climb(order, from->second, to->second);
      if (!why.empty()) found.push_back(c.words[0] + " links " + c.words[i] + " (" + why + ")");
    }
  }
  return found;
}

}  // namespace brax::testing
