/*
 * Builds small folder trees in a temporary directory and checks where the program looks for its
 * data and where it then puts saves and settings. An Environment made up by the fixture stands in
 * for the real current folder, home and XDG variables, so the results do not depend on the
 * machine. DataCandidates gives the ordered list of folders, FindPlaces picks from it and derives
 * the other places, and PrepareSaveFolder makes the chosen save folder ready.
 */
#include "shell/places.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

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
    // The byte matters, because an empty file counts as missing. "end" is left out, and the folder
    // still has to pass as whole.
    if (name != "end") std::ofstream(folder / std::string(name)) << "x";
  }
}

class PlacesTest : public ::testing::Test {
 protected:
  PlacesTest() {
    env.current = root.path() / "cwd";
    env.executable = root.path() / "prefix" / "games";
    env.home = (root.path() / "home").string();
    // The relative entry in the middle must be dropped: it appears in none of the expected lists.
    // The XDG data and config homes are left unset, so the defaults below the home folder apply
    // until a test sets them.
    env.xdg_data_dirs =
        (root.path() / "xdg1").string() + ":relative:" + (root.path() / "xdg2").string();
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
  // The later candidate is filled first, so it is the place in the list, third before seventh,
  // that decides and not the order in which the folders were made.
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
  // Six and not seven: the current and the program's folder are now one entry, followed by the
  // share folder and two folders for each of the two XDG directories.
  EXPECT_EQ(folders.size(), 6u);
}

TEST_F(PlacesTest, DataInTheCurrentFolderKeepsTheSavesBesideIt) {
  FillWithData(At("cwd"));
  FillWithData(At("xdg1/brax-blackjack"));
  const Places places = FindPlaces({}, env);
  EXPECT_EQ(places.data, At("cwd"));
  // Unlike data found in an installed place, data in the current folder draws the saves to itself,
  // not to the home.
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
  // Portable outweighs the XDG homes set above and puts both saves and settings into the data
  // folder.
  portable.portable = true;
  places = FindPlaces(portable, env);
  EXPECT_EQ(places.saves, At("xdg1/games/brax-blackjack"));
  EXPECT_EQ(places.settings, At("xdg1/games/brax-blackjack/settings.ini"));

  CommandLine chosen;
  chosen.saves = At("mine");
  chosen.data = At("xdg1/games/brax-blackjack");
  places = FindPlaces(chosen, env);
  EXPECT_EQ(places.saves, At("mine"));
  // A data folder named on the command line is the only one looked in; the usual candidates are
  // not tried after it.
  EXPECT_EQ(places.looked_in, (std::vector<fs::path>{At("xdg1/games/brax-blackjack")}));

  // A relative XDG variable is to be ignored.
  env.xdg_data_home = "relative/place";
  EXPECT_EQ(FindPlaces({}, env).saves, At("home/.local/share/brax-blackjack"));
}

// With no whole folder, one that holds some of the data is reported in preference to an earlier
// candidate that holds none, here the seventh before the empty first. Once that folder is gone
// too, the choice falls back to the first candidate. In both cases all candidates stay listed in
// looked_in.
TEST_F(PlacesTest, WithNoWholeFolderTheCheckLooksWhereSomeFilesAre) {
  fs::create_directories(At("xdg2/brax-blackjack"));
  std::ofstream(At("xdg2/brax-blackjack/KXS.BAS")) << "x";
  Places places = FindPlaces({}, env);
  EXPECT_FALSE(places.data_found);
  EXPECT_EQ(places.data, At("xdg2/brax-blackjack"));
  EXPECT_EQ(places.looked_in.size(), 7u);
  fs::remove_all(At("xdg2"));
  places = FindPlaces({}, env);
  EXPECT_EQ(places.data, At("cwd"));
}

TEST_F(PlacesTest, AnEmptyDataFileMakesTheFolderIncomplete) {
  FillWithData(At("cwd"));
  std::ofstream(At("cwd/ZYE.BAS"), std::ios::trunc).flush();
  EXPECT_FALSE(HoldsAllDataFiles(At("cwd")));
  // The empty file has to go first, or the folder would hold the same name in two letter cases.
  fs::remove(At("cwd/ZYE.BAS"));
  std::ofstream(At("cwd/zye.bas")) << "x";  // any letter case
  EXPECT_TRUE(HoldsAllDataFiles(At("cwd")));
}

TEST_F(PlacesTest, TheSaveFolderIsMadeForItsOwnerAndCheckedForWriting) {
  // "new" does not exist either, so the folders above the save folder must be made as well.
  EXPECT_EQ(PrepareSaveFolder(At("new/saves")), "");
  struct stat st;
  ASSERT_EQ(::stat(At("new/saves").c_str(), &st), 0);
  // The mask drops the bits for the kind of file and leaves the permissions: all for the owner,
  // none for others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(fs::is_empty(At("new/saves")));  // the write test leaves nothing

  std::ofstream(At("plain")) << "x";
  EXPECT_EQ(PrepareSaveFolder(At("plain")), "it is not a folder");
  // Only some message is asked for, since its wording may come from the system.
  EXPECT_NE(PrepareSaveFolder(At("plain/below")), "");
}

}  // namespace
}  // namespace brax
