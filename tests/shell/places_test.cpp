/*
 * Checks how the program settles on its data folder, its save folder and its settings file. Most
 * tests lay out a small tree under a temporary folder, describe it in an Environment filled in by
 * hand, and compare what FindPlaces returns with paths in that tree. The choice of data folder
 * comes first, since the saves and settings can depend on where the data were found. The rest
 * cover reading the real environment, the test for a complete data folder, and the making of the
 * save folder.
 */
#include "shell/places.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "files/data_contract.hpp"
#include "temp_dir.hpp"

namespace brax {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A folder with every data file the check asks for (one byte each).
void FillWithData(const fs::path& folder) {
  fs::create_directories(folder);
  for (std::string_view name : RequiredFiles) {
    // An entry named "end" gets no file, and the folder must still count as whole. The temporary
    // stream closes at the end of the statement, so the byte is written before any check looks at
    // the file.
    if (name != "end") std::ofstream(folder / std::string(name)) << "x";
  }
}

class PlacesTest : public ::testing::Test {
 protected:
  PlacesTest() {
    env.current = root.path() / "cwd";
    env.executable = root.path() / "prefix" / "games";
    env.home = (root.path() / "home").string();
    // The middle entry is relative and must yield no candidate: the first test expects folders
    // from xdg1 and xdg2 alone.
    env.xdg_data_dirs =
        (root.path() / "xdg1").string() + ":relative:" + (root.path() / "xdg2").string();
    // Only the current folder is created, and it starts empty; a test that wants data elsewhere
    // makes that folder itself.
    fs::create_directories(env.current);
  }
  fs::path At(const std::string& relative) const { return root.path() / relative; }

  TempDir root;
  Environment env;
};

TEST_F(PlacesTest, DataIsLookedForInOrderAndTheFirstWholeFolderWins) {
  EXPECT_EQ(
      DataCandidates(env),
      (std::vector<fs::path>{At("cwd"), At("prefix/games"), At("prefix/share/games/brax-blackjack"),
                             At("xdg1/games/brax-blackjack"), At("xdg1/brax-blackjack"),
                             At("xdg2/games/brax-blackjack"), At("xdg2/brax-blackjack")}));
  // The later candidate is filled first, so that a win for the share folder must come from its
  // place in the list and not from the order of creation.
  FillWithData(At("xdg2/brax-blackjack"));
  FillWithData(At("prefix/share/games/brax-blackjack"));
  const Places places = FindPlaces({}, env);
  EXPECT_TRUE(places.data_found);
  EXPECT_EQ(places.data, At("prefix/share/games/brax-blackjack"));
  // Installed data: the saves and settings go to the XDG folders in the home.
  EXPECT_EQ(places.saves, At("home/.local/share/brax-blackjack"));
  EXPECT_EQ(places.settings, At("home/.config/brax-blackjack/settings.ini"));
}

TEST_F(PlacesTest, AProgramStartedInItsOwnFolderLooksThereOnce) {
  env.executable = env.current;
  const auto folders = DataCandidates(env);
  EXPECT_EQ(std::count(folders.begin(), folders.end(), At("cwd")), 1);
  // Seven candidates less the repeated one: the current folder, the share folder beside it, and
  // two for each of xdg1 and xdg2.
  EXPECT_EQ(folders.size(), 6u);
}

TEST_F(PlacesTest, DataInTheCurrentFolderKeepsTheSavesBesideIt) {
  FillWithData(At("cwd"));
  FillWithData(At("xdg1/brax-blackjack"));
  const Places places = FindPlaces({}, env);
  EXPECT_EQ(places.data, At("cwd"));
  // The home is usable here, yet the saves stay with the data because the game was started in that
  // folder.
  EXPECT_EQ(places.saves, At("cwd"));
}

TEST_F(PlacesTest, OptionsAndVariablesDecideWhereTheSavesGo) {
  FillWithData(At("xdg1/games/brax-blackjack"));
  env.xdg_data_home = At("data-home").string();
  env.xdg_config_home = At("config-home").string();
  Places places = FindPlaces({}, env);
  EXPECT_EQ(places.saves, At("data-home/brax-blackjack"));
  EXPECT_EQ(places.settings, At("config-home/brax-blackjack/settings.ini"));

  CommandLine portable;
  // The two XDG variables set above still stand, so this also shows that --portable outranks them
  // for both the saves and the settings.
  portable.portable = true;
  places = FindPlaces(portable, env);
  EXPECT_EQ(places.saves, At("xdg1/games/brax-blackjack"));
  EXPECT_EQ(places.settings, At("xdg1/games/brax-blackjack/settings.ini"));

  CommandLine chosen;
  chosen.saves = At("mine");
  chosen.data = At("xdg1/games/brax-blackjack");
  places = FindPlaces(chosen, env);
  EXPECT_EQ(places.saves, At("mine"));
  // A folder given with --data replaces the search: it is the only one looked in.
  EXPECT_EQ(places.looked_in, (std::vector<fs::path>{At("xdg1/games/brax-blackjack")}));

  // A relative XDG variable is to be ignored.
  env.xdg_data_home = "relative/place";
  EXPECT_EQ(FindPlaces({}, env).saves, At("home/.local/share/brax-blackjack"));
}

// One home for the saves and the settings: HOME when absolute, else the user
// database's; with neither, what would live under it stops the start instead
// of landing in the current folder. Paths in the table are under the test's
// folder ("" for none); the installed data are in xdg1, the folder "game"
// holds data too.
TEST_F(PlacesTest, AHomeThatIsNotAbsoluteNeverDecidesWhereFilesGo) {
  FillWithData(At("xdg1/games/brax-blackjack"));
  FillWithData(At("game"));
  const std::string abs_home = At("home").string(), abs_pw = At("pw").string();
  enum class Stop { None, Saves, Settings, Both };
  // One row gives the inputs, then the results. Where `stop` names the saves or the settings, the
  // path expected for them is empty as well. An empty settings path alone is no failure: started
  // in the data folder with no home and no options, the game runs without keeping settings, but
  // adding --saves to that makes it a stop.
  struct Case {
    const char* name;
    std::string home, passwd_home, xdg_data_home, xdg_config_home;
    bool saves_option, portable, in_game_folder;
    const char* saves;
    const char* settings;
    Stop stop;
  };
  const Case cases[] = {
      {"absolute HOME", abs_home, abs_pw, "", "", false, false, false,
       "home/.local/share/brax-blackjack", "home/.config/brax-blackjack/settings.ini", Stop::None},
      {"HOME unset or empty: the user database's", "", abs_pw, "", "", false, false, false,
       "pw/.local/share/brax-blackjack", "pw/.config/brax-blackjack/settings.ini", Stop::None},
      {"relative HOME home/me: the user database's", "home/me", abs_pw, "", "", false, false, false,
       "pw/.local/share/brax-blackjack", "pw/.config/brax-blackjack/settings.ini", Stop::None},
      {"HOME ./x: the user database's", "./x", abs_pw, "", "", false, false, false,
       "pw/.local/share/brax-blackjack", "pw/.config/brax-blackjack/settings.ini", Stop::None},
      {"relative HOME, relative XDG folders ignored", "home/me", abs_pw, "rel/data", "rel/config",
       false, false, false, "pw/.local/share/brax-blackjack",
       "pw/.config/brax-blackjack/settings.ini", Stop::None},
      {"HOME unset, none in the user database", "", "", "", "", false, false, false, "", "",
       Stop::Both},
      {"relative HOME, relative user database home", "home/me", "pw", "", "", false, false, false,
       "", "", Stop::Both},
      {"no home, relative XDG folders ignored", "./x", "", "rel/data", "rel/config", false, false,
       false, "", "", Stop::Both},
      {"no home, XDG_DATA_HOME", "", "", At("data").string(), "", false, false, false,
       "data/brax-blackjack", "", Stop::Settings},
      {"no home, XDG_CONFIG_HOME", "", "", "", At("config").string(), false, false, false, "",
       "config/brax-blackjack/settings.ini", Stop::Saves},
      {"no home, both XDG folders", "", "", At("data").string(), At("config").string(), false,
       false, false, "data/brax-blackjack", "config/brax-blackjack/settings.ini", Stop::None},
      {"no home, --saves", "home/me", "", "", "", true, false, false, "mine", "", Stop::Settings},
      {"no home, --saves and XDG_CONFIG_HOME", "", "", "", At("config").string(), true, false,
       false, "mine", "config/brax-blackjack/settings.ini", Stop::None},
      {"no home, --portable", "", "", "", "", false, true, false, "xdg1/games/brax-blackjack",
       "xdg1/games/brax-blackjack/settings.ini", Stop::None},
      {"no home, --saves and --portable", "", "", "", "", true, true, false, "mine",
       "mine/settings.ini", Stop::None},
      {"no home, started in the data folder: no settings kept", "home/me", "", "", "", false, false,
       true, "game", "", Stop::None},
      {"no home, started in the data folder with --saves", "home/me", "", "", "", true, false, true,
       "mine", "", Stop::Settings},
      {"no home, started in the data folder with XDG_CONFIG_HOME", "", "", "",
       At("config").string(), false, false, true, "game", "config/brax-blackjack/settings.ini",
       Stop::None},
      {"home, started in the data folder", abs_home, "", "", "", false, false, true, "game",
       "home/.config/brax-blackjack/settings.ini", Stop::None},
  };
  // At("") would give the test's root folder, not an empty path, so "none" needs a case of its
  // own.
  const auto place = [&](const char* relative) { return *relative ? At(relative) : fs::path(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row sets all of these fields again, so nothing carries over from the row before. The
    // executable and the XDG data folders keep the fixture's values.
    env.home = c.home;
    env.passwd_home = c.passwd_home;
    env.xdg_data_home = c.xdg_data_home;
    env.xdg_config_home = c.xdg_config_home;
    // The current folder is the first candidate, so "game" wins over the data in xdg1; "cwd" is
    // empty, and the search goes on to xdg1.
    env.current = At(c.in_game_folder ? "game" : "cwd");
    CommandLine line;
    if (c.saves_option) line.saves = At("mine");
    line.portable = c.portable;
    const Places places = FindPlaces(line, env);
    EXPECT_EQ(places.saves, place(c.saves));
    EXPECT_EQ(places.settings, place(c.settings));
    const std::string& trouble = places.trouble;
    if (c.stop == Stop::None) {
      EXPECT_EQ(trouble, "");
      continue;
    }
    // Position 0 means that the message opens with these words; the next check keeps it to a
    // single line.
    EXPECT_EQ(trouble.find("cannot tell where your home folder is"), 0u) << trouble;
    EXPECT_EQ(trouble.find('\n'), std::string::npos);
    // None of the three phrases is contained in another, so finding one also shows that the
    // message does not name the wrong set of files.
    const char* what = c.stop == Stop::Saves      ? "where the saves go: "
                       : c.stop == Stop::Settings ? "where the settings go: "
                                                  : "where the saves and the settings go: ";
    EXPECT_NE(trouble.find(what), std::string::npos) << trouble;
  }
}

// The home a relative HOME gives way to is read from the user database.
TEST(ReadEnvironment, AHomeThatWillNotDoIsLookedUpForTheRealUser) {
  const passwd* entry = ::getpwuid(::getuid());
  // A user id can lack an entry, as in some containers, and then there is nothing to compare with.
  if (!entry || !entry->pw_dir) GTEST_SKIP() << "this user has no entry in the user database";
  const char* old_home = std::getenv("HOME");
  // The value is copied because changing HOME may invalidate the pointer that getenv returned.
  const std::optional<std::string> kept =
      old_home ? std::optional<std::string>(old_home) : std::nullopt;
  ::setenv("HOME", "home/me", 1);
  const Environment env = ReadEnvironment();
  // HOME is put back, or removed if it was unset, before anything is checked, so that later tests
  // in this process see the user's own value.
  if (kept) {
    ::setenv("HOME", kept->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
  // The relative value is reported as it stands; turning it down is left to FindPlaces, as the
  // table above shows.
  EXPECT_EQ(env.home, "home/me");
  EXPECT_EQ(env.passwd_home, entry->pw_dir);
}

TEST_F(PlacesTest, WithNoWholeFolderTheCheckLooksWhereSomeFilesAre) {
  fs::create_directories(At("xdg2/brax-blackjack"));
  // A single file is not enough for data_found, but it makes this folder a better guess than the
  // six candidates that hold nothing.
  std::ofstream(At("xdg2/brax-blackjack/KXS.BAS")) << "x";
  Places places = FindPlaces({}, env);
  EXPECT_FALSE(places.data_found);
  EXPECT_EQ(places.data, At("xdg2/brax-blackjack"));
  EXPECT_EQ(places.looked_in.size(), 7u);
  fs::remove_all(At("xdg2"));
  places = FindPlaces({}, env);
  // With no data file in any candidate, the choice falls back to the first of them, the current
  // folder.
  EXPECT_EQ(places.data, At("cwd"));
}

TEST_F(PlacesTest, AnEmptyDataFileMakesTheFolderIncomplete) {
  FillWithData(At("cwd"));
  std::ofstream(At("cwd/ZYE.BAS"), std::ios::trunc).flush();
  EXPECT_FALSE(HoldsAllDataFiles(At("cwd")));
  // The empty file goes first, so that the lower-case name alone has to satisfy the check.
  fs::remove(At("cwd/ZYE.BAS"));
  std::ofstream(At("cwd/zye.bas")) << "x";  // any letter case
  EXPECT_TRUE(HoldsAllDataFiles(At("cwd")));
}

TEST_F(PlacesTest, TheSaveFolderIsMadeForItsOwnerAndCheckedForWriting) {
  // Neither "new" nor "saves" exists yet, so the parent has to be made as well. An empty answer
  // means success.
  EXPECT_EQ(PrepareSaveFolder(At("new/saves")), "");
  struct stat st;
  ASSERT_EQ(::stat(At("new/saves").c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: all rights for the owner, none
  // for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_empty(At("new/saves")));  // the write test leaves nothing

  std::ofstream(At("plain")) << "x";
  EXPECT_EQ(PrepareSaveFolder(At("plain")), "it is not a folder");
  // A folder cannot be made below a plain file. Only the presence of a message is checked here,
  // not its wording.
  EXPECT_NE(PrepareSaveFolder(At("plain/below")), "");
}

}  // namespace
}  // namespace brax
