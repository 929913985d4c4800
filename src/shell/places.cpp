#include "shell/places.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>
#include <vector>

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

bool Absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The home folder the user database gives the real user, or nothing.
std::string PasswdHome() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int failed = ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    if (failed == ERANGE && buffer.size() < (std::size_t{1} << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    return !failed && found && found->pw_dir ? found->pw_dir : "";
  }
}

// An XDG base folder: the variable when it holds an absolute path (a relative
// one is to be ignored), else the default under the home folder; empty when
// there is no home either.
fs::path BaseFolder(const std::string& variable, const fs::path& home, const char* fallback) {
  if (Absolute(variable)) return variable;
  if (home.empty()) return {};
  return home / fallback;
}

// The stop for a start whose saves or settings would go under a home folder
// that cannot be told, with what mends it in each case.
std::string NoHomeTrouble(bool saves, bool settings) {
  if (!saves && !settings) return {};
  const std::string start =
      "cannot tell where your home folder is (HOME is not set to an absolute path), ";
  if (!settings) {
    return start + "where the saves go: set HOME or XDG_DATA_HOME, or give --saves DIR";
  }
  if (!saves) {
    return start + "where the settings go: set HOME or XDG_CONFIG_HOME, or give --portable";
  }
  return start + "where the saves and the settings go: set HOME, or give --portable";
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
  if (!ec) env.executable = self.parent_path();
  env.home = Variable("HOME");
  env.xdg_data_home = Variable("XDG_DATA_HOME");
  env.xdg_config_home = Variable("XDG_CONFIG_HOME");
  env.xdg_data_dirs = Variable("XDG_DATA_DIRS");
  if (!Absolute(env.home)) env.passwd_home = PasswdHome();
  return env;
}

fs::path HomeFolder(const Environment& env) {
  if (Absolute(env.home)) return env.home;
  if (Absolute(env.passwd_home)) return env.passwd_home;
  return {};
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

  places.home = HomeFolder(env);
  const fs::path data_base = BaseFolder(env.xdg_data_home, places.home, ".local/share");
  places.config_base = BaseFolder(env.xdg_config_home, places.home, ".config");
  // Without a home, files that would live under it stop the start rather than
  // land in whatever folder the game was started from.
  bool saves_need_home = false, settings_need_home = false;
  const bool original_way = !line.saves && !line.portable && SameFolder(places.data, env.current);
  if (line.saves) {
    places.saves = *line.saves;
  } else if (line.portable || original_way) {
    places.saves = places.data;
  } else if (!data_base.empty()) {
    places.saves = data_base / kOwnFolder;
  } else {
    saves_need_home = true;
  }
  if (line.portable) {
    places.settings = places.saves / "settings.ini";
  } else if (!places.config_base.empty()) {
    places.settings = places.config_base / kOwnFolder / "settings.ini";
  } else if (!original_way) {
    settings_need_home = true;
  }
  // Started in its data folder with no options, the game plays as the
  // original did whatever the home: with no home it reads and keeps no
  // settings (settings stays empty), since that folder takes no other file.
  places.trouble = NoHomeTrouble(saves_need_home, settings_need_home);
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
