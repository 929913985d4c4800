#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/command_line.hpp"

namespace brax {

// What the places depend on, read once at start so tests can make their own.
struct Environment {
  std::filesystem::path current;     // the current folder
  std::filesystem::path executable;  // the folder of the running program
  std::string home, xdg_data_home, xdg_config_home, xdg_data_dirs;
  // The user database's home for the real user, looked up only when HOME is
  // not an absolute path.
  std::string passwd_home;
};

// The real process's environment.
Environment ReadEnvironment();

// The home folder: HOME when it is an absolute path, else the user database's
// when that is one; empty when neither is. A relative home would put the
// player's files wherever the game happened to be started.
std::filesystem::path HomeFolder(const Environment& env);

// Where the game's files are.
struct Places {
  std::filesystem::path data;                    // the eighteen data files (and the start-up check)
  std::filesystem::path saves;                   // ACCOUNTS.DAT and BraxHigh.dat
  std::filesystem::path settings;                // settings.ini; empty: none read or kept
  std::filesystem::path home;                    // HomeFolder(), empty when none
  std::filesystem::path config_base;             // $XDG_CONFIG_HOME, else home/.config; or empty
  bool data_found = false;                       // some folder held all eighteen files
  std::vector<std::filesystem::path> looked_in;  // in order, for the missing-file message
  // Why the game cannot start: the saves or the settings would need a home
  // folder that cannot be told (they are left empty then). Empty when it can.
  std::string trouble;
};

// The installed data folder under a prefix: share/games/brax-blackjack.
inline constexpr char kInstalledDataFolder[] = "share/games/brax-blackjack";
inline constexpr char kOwnFolder[] = "brax-blackjack";

// The folders that may hold the data, in the order they are tried: the
// current folder, beside the program, the installed folder relative to the
// program (so a tree installed elsewhere or with DESTDIR works), then each
// XDG data folder as DIR/games/brax-blackjack and DIR/brax-blackjack.
std::vector<std::filesystem::path> DataCandidates(const Environment& env);

// Whether `folder` holds every file the start-up check asks for.
bool HoldsAllDataFiles(const std::filesystem::path& folder);

// The data folder is --data, or the first candidate holding all the files
// (else the first holding any, else the current folder, so that the check
// names what is missing there). The saves go to --saves; beside the data when
// the data are in the current folder (the original's way) or with
// --portable; otherwise to $XDG_DATA_HOME/brax-blackjack. Settings live in
// $XDG_CONFIG_HOME/brax-blackjack, or beside the saves with --portable. The XDG
// folders default to HomeFolder()/.local/share and HomeFolder()/.config.
Places FindPlaces(const CommandLine& line, const Environment& env);

// Makes the save folder when it is missing (for its owner only) and checks
// that files can be made in it. Empty when all is well; else the reason.
std::string PrepareSaveFolder(const std::filesystem::path& folder);

}  // namespace brax
