// Replays saved inputs through one fuzz target without libFuzzer, so every
// build (g++ too) runs the seeds and the inputs that once failed.
//
//   fuzz_replay_TARGET SEED_FOLDER [FOLDER...]
//
// The seed folder must hold at least one input; the other folders may be
// missing. A failing input aborts the program; its name is printed first.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER [FOLDER...]\n", argv[0]);
    return 2;
  }
  std::size_t replayed = 0;
  for (int a = 1; a < argc; ++a) {
    const fs::path folder = argv[a];
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
      if (a == 1) {
        std::fprintf(stderr, "no seed folder %s\n", folder.c_str());
        return 1;
      }
      continue;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (a == 1 && files.empty()) {
      std::fprintf(stderr, "the seed folder %s is empty\n", folder.c_str());
      return 1;
    }
    for (const fs::path& file : files) {
      std::fprintf(stderr, "%s\n", file.c_str());
      const auto bytes = brax::fuzz::ReadFile(file);
      if (!bytes) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
      }
      // A copy of exactly the input's size, as libFuzzer passes it, so an
      // overread shows under the sanitizers.
      const auto data = std::make_unique<std::uint8_t[]>(bytes->size());
      std::copy(bytes->begin(), bytes->end(), data.get());
      LLVMFuzzerTestOneInput(data.get(), bytes->size());
      ++replayed;
    }
  }
  std::printf("replayed %zu inputs\n", replayed);
  return 0;
}
