// brax in the browser: the page (web/) loads this after the player's click.
// The data files are made afresh in memory at every start, so an updated page
// never plays with old ones; the saves live in the browser's IndexedDB.
#include <emscripten.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/web/web_platform.hpp"
#include "flow/visit.hpp"
#include "game/game.hpp"
#include "mkdata/data_files.hpp"
#include "mkdata/icon.hpp"
#include "platform/program_end.hpp"

// clang-format off
// Mounts the lasting storage at `dir` and reads what it holds, and asks the
// browser to keep it (it may say no; the saves then last as long as the
// browser keeps the site's data). 0 when the storage could not be read.
EM_ASYNC_JS(int, brax_mount_saves, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdirTree(path);
  // Without IndexedDB (some private windows) IDBFS would stop the program:
  // the saves then stay in memory, and the page says so.
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    console.error("Brax's BlackJack: this browser has no IndexedDB for the saved games");
    BraxPage.storageTrouble();
    return 0;
  }
  FS.mount(IDBFS, {}, path);
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().catch(() => {});
  }
  return await new Promise((resolve) => FS.syncfs(true, (error) => {
    if (error) {
      console.error("Brax's BlackJack: the saved games cannot be read:", error);
      BraxPage.storageTrouble();
    }
    resolve(error ? 0 : 1);
  }));
});
// The page's test-only ?withhold=NAME; an empty text when not given.
EM_JS(void, brax_withheld_file, (char* name, int size), {
  stringToUTF8(BraxPage.withheld(), name, size);
});
EM_JS(void, brax_data_made, (double ms), { BraxPage.dataMade(ms); });
EM_JS(void, brax_started, (const std::uint8_t* icon, int size), {
  BraxPage.started(HEAPU8.subarray(icon, icon + size * size * 4), size);
});
EM_JS(void, brax_ended, (const char* reason, const char* detail), {
  BraxPage.ended(UTF8ToString(reason), UTF8ToString(detail));
});
// clang-format on

namespace {

const std::filesystem::path kDataDir = "/data";
const std::filesystem::path kSavesDir = "/saves";
constexpr int kTabIconSize = 32;

// The eighteen files, less the one a test withholds. Only a name the
// generator writes is removed, so the parameter can name nothing else.
void MakeData() {
  const auto start = std::chrono::steady_clock::now();
  brax::WriteDataFiles(kDataDir);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  brax_data_made(took.count());
  char withheld[64] = {};
  brax_withheld_file(withheld, sizeof withheld);
  const std::string name = withheld;
  if (name.empty()) return;
  for (const brax::DataFile& file : brax::MakeDataFiles()) {
    if (file.name == name) std::filesystem::remove(kDataDir / file.name);
  }
}

}  // namespace

int main() {
  brax_mount_saves(kSavesDir.c_str());
  std::string reason = "error", detail;
  try {
    MakeData();
    // The tab's icon is the game's own, drawn as the desktop's is.
    const std::vector<std::uint8_t> icon = brax::MakeIcon(kTabIconSize);
    brax_started(icon.data(), kTabIconSize);
    brax::WebPlatform platform;
    brax::Game game(platform, kDataDir, kSavesDir);
    game.screen.SetObserver(&platform.text_view());
    try {
      brax::RunGame(game);
    } catch (const brax::ProgramEnd& end) {
      reason = brax::EndReasonName(end.reason);
      detail = end.detail;
    }
    platform.ShowLast(game.screen.Visible());
  } catch (const std::exception& failure) {
    detail = failure.what();
  }
  brax_ended(reason.c_str(), detail.c_str());
  return 0;
}
