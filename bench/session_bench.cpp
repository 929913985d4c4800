// A headless session of 1,000 hands, played by the same bot the tests use.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "backends/headless/headless_platform.hpp"
#include "table/hand_play.hpp"
#include "table_bot.hpp"

namespace {

void ThousandHands(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "brax-bench-session";
  std::filesystem::create_directories(dir);
  double virtual_seconds = 0;
  for (auto _ : state) {
    brax::HeadlessPlatform::Options options;
    options.max_seconds = 1e7;  // a hand takes a few virtual seconds of pauses and fades
    brax::HeadlessPlatform platform(options);
    brax::Game game(platform, dir);
    brax::testing::TableBot bot(game, platform, 10, 1000);
    game.screen.SetObserver(&bot);
    game.screen.ChangeMode(8);
    game.state.Money = 1000000;
    game.state.AccountNumber = 1;
    try {
      for (;;) brax::PlayHand(game);
    } catch (const brax::ProgramEnd&) {
    }
    if (bot.hands.size() != 1000) state.SkipWithError("the session did not play 1,000 hands");
    virtual_seconds = platform.elapsed();
  }
  state.counters["virtual_s"] = virtual_seconds;
  std::filesystem::remove_all(dir);
}
BENCHMARK(ThousandHands)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
