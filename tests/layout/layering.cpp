/*
 * Checks that the source folders keep their layer order, both in the includes of the sources and
 * in the link lists of a CMake file. The order is read from a Markdown document and then passed to
 * both checks, which reduce each file or target to the layer holding it and let one shared rule
 * judge every pair. A broken rule comes back as a line of text, so an empty result means that
 * nothing climbs. Apart from reading files and folders the code keeps no state, and paths are
 * compared as text after normalising.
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

bool StartsWith(const std::string& text, const std::string& prefix) {
  // compare() cuts the count to the length of the text, so a text shorter than the prefix is
  // simply unequal.
  return text.compare(0, prefix.size(), prefix) == 0;
}

// A folder that only groups layers (backends for backends/sdl and the rest).
bool Groups(const std::vector<std::string>& order, const std::string& folder) {
  // The added "/" makes "ends" group "ends/a" but keeps "end" from matching it.
  return std::any_of(order.begin(), order.end(),
                     [&](const std::string& layer) { return StartsWith(layer, folder + "/"); });
}

// The layer that `relative` (a path inside src, "/"-separated) belongs to: the
// longest one in the order that holds it, or else its top folder (one below
// it in a grouping folder), which the order then leaves out.
std::string LayerHolding(const std::vector<std::string>& order, const std::string& relative) {
  std::string best;
  for (const std::string& layer : order) {
    // Matching on layer + "/" keeps "lower/x.hpp" out of a layer "low".
    if ((relative == layer || StartsWith(relative, layer + "/")) && layer.size() > best.size())
      best = layer;
  }
  if (!best.empty()) return best;
  const std::size_t first = relative.find('/');
  std::string top = relative.substr(0, first);
  if (first == std::string::npos || !Groups(order, top)) return top;
  // With "ends/a" in the order but not "ends/c", the path "ends/c/c.hpp" gives "ends/c". Without a
  // second slash the whole path is returned.
  return relative.substr(0, relative.find('/', first + 1));
}

// The path of `path` inside `src`, "/"-separated; empty when outside it.
std::string InsideSrc(const fs::path& src, const fs::path& path) {
  // Resolves ".." in the text alone: src/low/deep/../../high/d.hpp becomes high/d.hpp.
  const fs::path relative = path.lexically_normal().lexically_relative(src.lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return {};
  return relative.generic_string();
}

std::string Parent(const std::string& layer) {
  const std::size_t slash = layer.rfind('/');
  return slash == std::string::npos ? std::string() : layer.substr(0, slash);
}

// "" when `from` may use `to`; otherwise the reason.
std::string Climb(const std::vector<std::string>& order, const std::string& from,
                  const std::string& to) {
  // Comes before the lookups, so files of one layer may include each other freely.
  if (from == to) return {};
  const int low = LayerOf(order, to), high = LayerOf(order, from);
  if (high < 0) return from + " is not in the layer order";
  if (low < 0) return to + " is not in the layer order";
  // Must precede the position check: of two siblings one is listed lower, and its position alone
  // would let the other use it.
  if (!Parent(from).empty() && Parent(from) == Parent(to))
    return to + " stands beside " + from + ", not below it";
  if (low > high) return to + " is not below " + from;
  return {};
}

}  // namespace

std::vector<std::string> ReadLayerOrder(const fs::path& architecture_md) {
  std::istringstream lines(ReadText(architecture_md));
  std::vector<std::string> order;
  bool in_layers = false, in_block = false;
  // The path must end in a slash, which is not captured: "src/ends/a/ one end" yields "ends/a".
  const std::regex folder(R"(^src/([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*)/)");
  for (std::string line; std::getline(lines, line);) {
    // Every "## " heading switches the flag on or off; a "### " heading leaves it alone, as its
    // third character is not a space.
    if (line.rfind("## ", 0) == 0) in_layers = line.find("Layers") != std::string::npos;
    if (!in_layers) continue;
    if (line.rfind("```", 0) == 0) {
      // The closing fence ends the search, so later blocks are not read.
      if (in_block) break;
      in_block = true;
      continue;
    }
    std::smatch m;
    if (in_block && std::regex_search(line, m, folder)) order.push_back(m[1]);
  }
  return order;
}

std::vector<std::string> LayerFolders(const fs::path& src) {
  std::vector<std::string> folders;
  for (const auto& top : fs::directory_iterator(src)) {
    if (!top.is_directory()) continue;
    std::vector<std::string> inner;
    bool only_folders = true;
    for (const auto& entry : fs::directory_iterator(top.path())) {
      if (entry.is_directory()) {
        inner.push_back(top.path().filename().string() + "/" + entry.path().filename().string());
      } else {
        only_folders = false;
      }
    }
    // An empty folder also leaves only_folders true; the second condition makes it count as a
    // layer itself.
    if (only_folders && !inner.empty()) {
      folders.insert(folders.end(), inner.begin(), inner.end());
    } else {
      folders.push_back(top.path().filename().string());
    }
  }
  // Directory iteration has no fixed order, so sorting is what makes the result comparable.
  std::sort(folders.begin(), folders.end());
  return folders;
}

std::vector<std::string> ClimbingIncludes(const fs::path& src,
                                          const std::vector<std::string>& order) {
  std::vector<std::string> found;
  // Layers already reported as lacking a place in the order, so that their subfolders do not
  // repeat the message.
  std::vector<std::string> left_out;
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string relative = InsideSrc(src, entry.path());
    if (entry.is_directory()) {
      // A grouping folder is no layer itself; the folders inside it are judged when the iteration
      // reaches them.
      if (Groups(order, relative)) continue;
      const std::string layer = LayerHolding(order, relative);
      if (LayerOf(order, layer) < 0 &&
          std::find(left_out.begin(), left_out.end(), layer) == left_out.end()) {
        left_out.push_back(layer);
        found.push_back("src/" + layer + " is not in the layer order");
      }
      continue;
    }
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
    if (relative.find('/') == std::string::npos) continue;  // beside the folders
    const std::string from = LayerHolding(order, relative);
    if (LayerOf(order, from) < 0) continue;  // reported with its folder
    std::istringstream lines(ReadText(entry.path()));
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const fs::path beside = entry.path().parent_path() / m[1].str();
      // The fallback under src is not tested for existence, so a name found in neither place is
      // still judged by its path.
      const std::string target = InsideSrc(src, fs::exists(beside) ? beside : src / m[1].str());
      const std::string where = "src/" + relative;
      if (target.empty()) {
        found.push_back(where + ": includes " + m[1].str() + ", outside src");
        continue;
      }
      const std::string why = Climb(order, from, LayerHolding(order, target));
      if (!why.empty()) found.push_back(where + ": includes " + m[1].str() + " (" + why + ")");
    }
  }
  return found;
}

std::vector<std::string> ClimbingLinks(const fs::path& cmake_file,
                                       const std::vector<std::string>& order) {
  std::string text = ReadText(cmake_file);
  // Comments go first, so that a call or a ")" inside one cannot be matched below.
  text = std::regex_replace(text, std::regex("#[^\n]*"), "");
  // [^)]* also matches line breaks, so a call may span several lines; it ends at the first ")".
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
    // Words 0 and 1 are read without a check later on, so shorter calls are dropped here.
    if (c.words.size() >= 2) calls.push_back(c);
  }
  // Each target's folder: brax_library(NAME folder ...), brax_program(NAME source ...).
  std::map<std::string, std::string> folder_of;
  // All declarations are gathered before any link is judged, so a target may link one declared
  // further down.
  for (const Call& c : calls) {
    if (c.command == "target_link_libraries") continue;
    // The second word may be a folder or a source file: "low" gives "low", "app/tool.cpp" gives
    // "app" when that is in the order.
    folder_of[c.words[0]] = LayerHolding(order, c.words[1]);
  }
  std::vector<std::string> found;
  for (const Call& c : calls) {
    const auto from = folder_of.find(c.words[0]);
    if (from == folder_of.end()) continue;
    // Skips the target's name and, in a declaration, its folder or source too.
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
