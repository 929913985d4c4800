// brax-mkicons DIR: writes the game's icon for each size of the desktop's
// hicolor theme, as DIR/SIZExSIZE/apps/APP_ID.png.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "mkdata/icon.hpp"
#include "output/png_writer.hpp"
#include "shell/app_id.hpp"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: brax-mkicons DIR\n");
    return 1;
  }
  try {
    for (const int size : brax::kIconSizes) {
      const std::string side = std::to_string(size);
      const std::filesystem::path folder =
          std::filesystem::path(argv[1]) / (side + "x").append(side) / "apps";
      std::error_code ec;
      // A failure is left in ec instead of being thrown, and the loop checks it after drawing, so
      // a missing folder and a failed write share one message. A folder that already exists is no
      // error.
      std::filesystem::create_directories(folder, ec);
      const std::filesystem::path file = folder / (std::string(brax::kAppId) + ".png");
      const std::vector<std::uint8_t> pixels = brax::MakeIcon(size);
      // Four bytes to a pixel, so an icon of size 32 has 32 * 32 * 4 = 4096 bytes. The first
      // failure ends the run, and the icons written before it stay.
      if (ec || !brax::WriteImagePng(file, size, size, 4, pixels.data())) {
        std::fprintf(stderr, "brax-mkicons: cannot write %s\n", file.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brax-mkicons: %s\n", e.what());
    return 1;
  }
  return 0;
}
