/*
 * Works out which folders the game uses, from the command line and the process environment.
 * ReadEnvironment takes a snapshot, DataCandidates turns it into an ordered list, and FindPlaces
 * picks the data folder from that list before it settles where saves and settings go, since the
 * saves may depend on that choice. The filesystem queries take an error_code, so a folder that
 * cannot be reached gives a plain "no" instead of an exception. PrepareSaveFolder is the step that
 * changes the disk.
 */
#include "shell/places.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

#include "files/data_contract.hpp"
#include "files/file_names.hpp"
#include "files/open_file.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
fs::path BaseFolder(const std::string& variable, const std::string& home, const char* fallback) {
  if (!variable.empty() && variable[0] == '/') return variable;
  return fs::path(home) / fallback;
}

bool HoldsAnyDataFile(const fs::path& folder) {
  for (std::string_view name : RequiredFiles) {
    if (name == "end") break;
    std::error_code ec;
    const fs::path path = ResolveFileName(folder, name);
    if (!path.empty() && fs::exists(path, ec)) return true;
  }
  return false;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Compares the folders on disk, so "." and its full path match. When the comparison fails, as
  // for a missing folder, the answer is false.
  return fs::equivalent(a, b, ec);
}

}  // namespace

Environment ReadEnvironment() {
  Environment env;
  std::error_code ec;
  env.current = fs::current_path(ec);
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  // Without a readable link this stays empty, and DataCandidates leaves out the two folders built
  // from it.
  if (!ec) env.executable = self.parent_path();
  env.home = Variable("HOME");
  env.xdg_data_home = Variable("XDG_DATA_HOME");
  env.xdg_config_home = Variable("XDG_CONFIG_HOME");
  env.xdg_data_dirs = Variable("XDG_DATA_DIRS");
  return env;
}

std::vector<fs::path> DataCandidates(const Environment& env) {
  std::vector<fs::path> folders{env.current};
  if (!env.executable.empty()) {
    folders.push_back(env.executable);
    // A program in /opt/brax/bin gives /opt/brax/share/games/brax-blackjack once the .. is folded
    // away.
    folders.push_back((env.executable / ".." / kInstalledDataFolder).lexically_normal());
  }
  std::string dirs = env.xdg_data_dirs;
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::stringstream list(dirs);
  // "/usr/local/share:/usr/share" adds four folders, the one under games/ first for each entry.
  for (std::string dir; std::getline(list, dir, ':');) {
    if (dir.empty() || dir[0] != '/') continue;  // relative entries are to be ignored
    folders.push_back(fs::path(dir) / "games" / kOwnFolder);
    folders.push_back(fs::path(dir) / kOwnFolder);
  }
  // A folder reached twice (the program started in its own folder) is
  // looked in once.
  std::vector<fs::path> unique;
  for (const fs::path& folder : folders) {
    const bool seen = std::any_of(unique.begin(), unique.end(), [&](const fs::path& earlier) {
      return earlier == folder || SameFolder(earlier, folder);
    });
    if (!seen) unique.push_back(folder);
  }
  return unique;
}

bool HoldsAllDataFiles(const fs::path& folder) {
  for (std::string_view name : RequiredFiles) {
    if (name == "end") return true;
    const OpenedFile file = OpenForReading(ResolveFileName(folder, name));
    // An empty file counts as missing, so a folder with a zero-length data file is passed over.
    if (file.status != OpenStatus::Opened || file.size == 0) return false;
  }
  return true;
}

Places FindPlaces(const CommandLine& line, const Environment& env) {
  Places places;
  if (line.data) {
    places.data = *line.data;
    // A folder named by --data is the only one tried, even when files are missing from it.
    places.looked_in = {*line.data};
    places.data_found = HoldsAllDataFiles(*line.data);
  } else {
    places.looked_in = DataCandidates(env);
    for (const fs::path& folder : places.looked_in) {
      if (HoldsAllDataFiles(folder)) {
        places.data = folder;
        places.data_found = true;
        break;
      }
    }
    if (!places.data_found) {
      places.data = env.current;
      for (const fs::path& folder : places.looked_in) {
        if (HoldsAnyDataFile(folder)) {
          places.data = folder;
          break;
        }
      }
    }
  }

  const fs::path data_home = BaseFolder(env.xdg_data_home, env.home, ".local/share") / kOwnFolder;
  const fs::path config_home = BaseFolder(env.xdg_config_home, env.home, ".config") / kOwnFolder;
  if (line.saves) {
    places.saves = *line.saves;
  } else if (line.portable || SameFolder(places.data, env.current)) {
    places.saves = places.data;
  } else {
    places.saves = data_home;
  }
  // With both --portable and --saves, the settings follow --saves and not the data.
  places.settings = (line.portable ? places.saves : config_home) / "settings.ini";
  return places;
}

std::string PrepareSaveFolder(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    // The mask belongs to the whole process, so it is put back before the result is looked at, on
    // failure as well. Folders made under 077 come out as 0700.
    const mode_t old_mask = ::umask(077);  // a new save folder is its owner's alone
    fs::create_directories(folder, ec);
    ::umask(old_mask);
    if (ec) return ec.message();
  }
  if (!fs::is_directory(folder, ec)) return "it is not a folder";
  // Only a file actually made there proves the game may save there.
  std::string probe = (folder / ".brax-write-test-XXXXXX").string();
  // mkstemp writes the chosen name over the X's in probe, and unlink then removes the file by that
  // name.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace brax
