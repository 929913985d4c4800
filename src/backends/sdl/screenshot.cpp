/*
 * Saves a frame twice, once as it is and once resampled to 4:3, and returns the outcome as a line
 * of text. SaveScreenshot drives the work: it finds a folder, reserves a pair of names by creating
 * empty files, averages the frame into RGB and writes over both files. Once the names are
 * reserved, a failed write has to remove both files again. Nothing is kept between calls; the
 * environment and user-dirs.dirs are read afresh for each shot.
 */
#include "backends/sdl/screenshot.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "backends/headless/png_writer.hpp"

namespace brax::sdl {
namespace fs = std::filesystem;

namespace {

// Each picture pixel's share of the frame's pixels along one axis.
struct Share {
  int first = 0;
  std::vector<double> weights;  // for pixels first, first + 1, ...
};

// Worked out in whole units of 1/to of a frame pixel, so that a picture pixel
// that covers whole frame pixels gets exactly their colour.
std::vector<Share> Shares(int from, int to) {
  // Frame pixel i spans i * to up to (i + 1) * to, and picture pixel o spans o * from up to (o +
  // 1) * from. From 640 to 800, picture pixel 1 spans 640 to 1280: it takes 160 units of frame
  // pixel 0 and 480 of pixel 1, so its weights are 0.25 and 0.75. The weights of one share add up
  // to 1.
  std::vector<Share> shares(static_cast<std::size_t>(to));
  for (int o = 0; o < to; ++o) {
    const long long begin = 1LL * o * from, end = begin + from;
    Share& share = shares[static_cast<std::size_t>(o)];
    share.first = static_cast<int>(begin / to);
    for (int i = share.first; i < from && 1LL * i * to < end; ++i) {
      const long long covered = std::min(end, (i + 1LL) * to) - std::max(begin, 1LL * i * to);
      share.weights.push_back(static_cast<double>(covered) / from);
    }
  }
  return shares;
}

// Reads errno, so it must run before any other call that could change it.
std::string FileError() { return std::strerror(errno); }

// A new empty file, or false when the name is taken (or cannot be made).
bool MakeNew(const fs::path& path) {
  // O_EXCL makes the check for an existing name and the creation one step, so two programs cannot
  // both get the same name. On failure errno is left for the caller to read.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

std::optional<fs::path> PicturesFolderFrom(std::string_view user_dirs, const fs::path& home) {
  std::istringstream lines{std::string(user_dirs)};
  std::optional<fs::path> found;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    if (line.compare(start, kKey.size(), kKey) != 0) continue;
    std::string value = line.substr(start + kKey.size());
    if (!value.empty() && value.front() == '"') {
      const std::size_t close = value.find_last_of('"');
      // The only quote is the opening one, so the value is unfinished; the line is skipped and an
      // earlier good one still stands.
      if (close == 0) continue;
      value = value.substr(1, close - 1);
    } else {
      value = value.substr(0, value.find_first_of(" \t"));
    }
    std::string unescaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
      // A backslash is dropped and the character after it kept as it is, even a quote or another
      // backslash.
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      unescaped += value[i];
    }
    fs::path folder;
    if (unescaped.rfind("$HOME", 0) == 0 && (unescaped.size() == 5 || unescaped[5] == '/')) {
      if (home.empty()) continue;
      // Skips "$HOME/" with its slash, because joining a path that starts with a slash would
      // replace `home` instead of extending it. A bare "$HOME" has five characters, and the min
      // keeps substr within range.
      folder = home / fs::path(unescaped.substr(std::min<std::size_t>(6, unescaped.size())));
    } else if (!unescaped.empty() && unescaped.front() == '/') {
      folder = unescaped;
    } else {
      continue;  // the file allows nothing else
    }
    found = folder;  // the last one counts, as for the shell
  }
  // Appending an empty part gives both paths a trailing slash, so "/home/u" and "/home/u/" compare
  // equal.
  if (found && !home.empty() &&
      (found->lexically_normal() / "") == (home.lexically_normal() / "")) {
    return std::nullopt;
  }
  return found;
}

fs::path ScreenshotFolder(const fs::path& fallback) {
  const char* home_env = std::getenv("HOME");
  const char* config_env = std::getenv("XDG_CONFIG_HOME");
  const fs::path home = home_env ? home_env : "";
  // A relative XDG_CONFIG_HOME is ignored in favour of .config under the home folder. With an
  // absolute one, HOME may be unset; lines that use $HOME are then skipped.
  fs::path config = config_env && config_env[0] == '/' ? fs::path(config_env) : home / ".config";
  if (home.empty() && !(config_env && config_env[0] == '/')) return fallback;
  std::ifstream in(config / "user-dirs.dirs");
  if (!in) return fallback;
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<fs::path> pictures = PicturesFolderFrom(text.str(), home);
  if (!pictures) return fallback;
  std::error_code ec;
  fs::create_directories(*pictures, ec);
  // The result of creating the folder is not looked at; what counts is whether a folder is there
  // now.
  return fs::is_directory(*pictures, ec) ? *pictures : fallback;
}

std::string ScreenshotStem(const std::tm& local) {
  // A four-digit year makes 20 characters and the terminating null, well within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "brax-%Y%m%d-%H%M%S", &local);
  return text;
}

// On success both files exist, empty, and the caller has to fill or remove them. On failure
// neither is left by this call, barring a removal that itself fails.
std::optional<ScreenshotFiles> ReserveScreenshotFiles(const fs::path& folder,
                                                      const std::string& stem, std::string& error) {
  // Enough for a player holding the key down all through one second.
  constexpr int kMostInASecond = 1000;
  for (int n = 1; n <= kMostInASecond; ++n) {
    const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
    const ScreenshotFiles files{folder / (name + ".png"), folder / (name + "-4x3.png")};
    if (!MakeNew(files.picture)) {
      if (errno != EEXIST) {
        error = FileError();
        return std::nullopt;
      }
      continue;
    }
    if (!MakeNew(files.picture43)) {
      // Kept before the removal, which may change errno. The first file goes even when the second
      // name is merely taken, so that a pair always shares one number.
      const int why = errno;
      std::error_code ignored;
      fs::remove(files.picture, ignored);
      if (why != EEXIST) {
        error = std::strerror(why);
        return std::nullopt;
      }
      continue;
    }
    return files;
  }
  error = "every name for this second is taken";
  return std::nullopt;
}

std::vector<std::uint8_t> FrameRgbAt(const FrameView& frame, Size size) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.width) * size.height * 3);
  // Without pixels or a palette the picture comes back at full size and all black, since the
  // vector starts zeroed.
  if (!frame.pixels || !frame.palette || frame.width <= 0 || frame.height <= 0) return rgb;
  std::array<std::array<double, 3>, 16> colours{};
  for (std::size_t i = 0; i < 16; ++i) {
    const Rgb& c = (*frame.palette)[i];
    colours[i] = {static_cast<double>(LevelTo8Bit(c.r)), static_cast<double>(LevelTo8Bit(c.g)),
                  static_cast<double>(LevelTo8Bit(c.b))};
  }
  const std::vector<Share> across = Shares(frame.width, size.width);
  const std::vector<Share> down = Shares(frame.height, size.height);
  for (int y = 0; y < size.height; ++y) {
    const Share& row_share = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < size.width; ++x) {
      const Share& column_share = across[static_cast<std::size_t>(x)];
      double sum[3] = {0, 0, 0};
      for (std::size_t j = 0; j < row_share.weights.size(); ++j) {
        const std::uint8_t* row =
            frame.pixels + static_cast<std::size_t>(row_share.first + static_cast<int>(j)) *
                               static_cast<std::size_t>(frame.width);
        for (std::size_t i = 0; i < column_share.weights.size(); ++i) {
          // The two axes are independent, so the area covered is the product of the two weights.
          const double w = row_share.weights[j] * column_share.weights[i];
          // The mask keeps the index within the 16 colours whatever the upper bits hold.
          const auto& c = colours[row[column_share.first + static_cast<int>(i)] & 15];
          for (int k = 0; k < 3; ++k) sum[k] += w * c[static_cast<std::size_t>(k)];
        }
      }
      std::uint8_t* out = &rgb[(static_cast<std::size_t>(y) * size.width + x) * 3];
      for (int k = 0; k < 3; ++k) {
        // Adding fractions can land a hair outside 0 to 255, and the clamp stops that from
        // wrapping in the narrowing cast.
        out[k] = static_cast<std::uint8_t>(std::lround(std::clamp(sum[k], 0.0, 255.0)));
      }
    }
  }
  return rgb;
}

std::string SaveScreenshot(const FrameView& frame, const fs::path& fallback, const std::tm& local) {
  // Checked before any name is reserved, so a refusal leaves no empty files behind.
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) {
    return "brax: no picture on the screen to save";
  }
  const fs::path folder = ScreenshotFolder(fallback);
  std::string error;
  const std::optional<ScreenshotFiles> files =
      ReserveScreenshotFiles(folder, ScreenshotStem(local), error);
  if (!files) return "brax: cannot save a screenshot in " + folder.string() + ": " + error;
  const Size size43 = ScreenshotSize43({frame.width, frame.height});
  const std::vector<std::uint8_t> rgb43 = FrameRgbAt(frame, size43);
  // The second picture is not tried when the first fails. Either failure removes both, so the
  // player never finds half a pair or an empty file under a reserved name, as long as the removal
  // works.
  if (!WritePng(files->picture, frame) ||
      !WriteImagePng(files->picture43, size43.width, size43.height, 3, rgb43.data())) {
    std::error_code ignored;
    fs::remove(files->picture, ignored);
    fs::remove(files->picture43, ignored);
    return "brax: cannot write a screenshot into " + folder.string();
  }
  return "brax: screenshot saved as " + files->picture.string() + " and " +
         files->picture43.string();
}

}  // namespace brax::sdl
