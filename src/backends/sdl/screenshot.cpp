#include "backends/sdl/screenshot.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "output/frame_colours.hpp"
#include "output/png_writer.hpp"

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

// A new empty file, or nothing (errno tells why) when the name is taken or
// the file cannot be made.
FileHandle MakeNew(const fs::path& path) {
  return FileHandle(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
}

// Whether `path` still names the open `file`. In a folder others may write
// in, the name can be swapped for another file at any time.
bool StillNames(const fs::path& path, const FileHandle& file) {
  struct stat by_name {};
  struct stat opened {};
  return ::lstat(path.c_str(), &by_name) == 0 && ::fstat(file.fd(), &opened) == 0 &&
         by_name.st_dev == opened.st_dev && by_name.st_ino == opened.st_ino;
}

// Removes a file made for a shot, unless its name has become another's.
void RemoveOurs(const fs::path& path, const FileHandle& file) {
  if (StillNames(path, file)) ::unlink(path.c_str());
}

// Writes through the descriptor that made the file: opening the name again
// would follow whatever was put in its place meanwhile.
bool WriteThrough(const FileHandle& file, const std::function<bool(std::FILE*)>& write) {
  const int fd = ::dup(file.fd());
  if (fd < 0) return false;
  std::FILE* stream = ::fdopen(fd, "wb");
  if (!stream) {
    ::close(fd);
    return false;
  }
  const bool written = write(stream);
  return std::fclose(stream) == 0 && written;
}

// The folder one line of user-dirs.dirs names for pictures, if it names one.
std::optional<fs::path> PicturesFolderOnLine(const std::string& line, const fs::path& home) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line[start] == '#') return std::nullopt;
  constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
  if (line.compare(start, kKey.size(), kKey) != 0) return std::nullopt;
  std::string value = line.substr(start + kKey.size());
  if (!value.empty() && value.front() == '"') {
    const std::size_t close = value.find_last_of('"');
    if (close == 0) return std::nullopt;
    value = value.substr(1, close - 1);
  } else {
    value = value.substr(0, value.find_first_of(" \t"));
  }
  std::string unescaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size()) ++i;
    unescaped += value[i];
  }
  if (unescaped.rfind("$HOME", 0) == 0 && (unescaped.size() == 5 || unescaped[5] == '/')) {
    if (!home.is_absolute()) return std::nullopt;
    return home / fs::path(unescaped.substr(std::min<std::size_t>(6, unescaped.size())));
  }
  if (!unescaped.empty() && unescaped.front() == '/') return fs::path(unescaped);
  return std::nullopt;  // the file allows nothing else
}

}  // namespace

std::optional<fs::path> PicturesFolderFrom(std::string_view user_dirs, const fs::path& home) {
  std::istringstream lines{std::string(user_dirs)};
  std::optional<fs::path> found;
  for (std::string line; std::getline(lines, line);) {
    // the last one counts, as for the shell
    if (std::optional<fs::path> folder = PicturesFolderOnLine(line, home))
      found = std::move(folder);
  }
  if (found && !home.empty() &&
      (found->lexically_normal() / "") == (home.lexically_normal() / "")) {
    return std::nullopt;
  }
  return found;
}

ScreenshotPlaces ScreenshotPlacesFor(const Places& places) {
  ScreenshotPlaces shots;
  if (!places.config_base.empty()) shots.user_dirs = places.config_base / "user-dirs.dirs";
  shots.home = places.home;
  shots.fallback = places.saves;
  return shots;
}

fs::path ScreenshotFolder(const ScreenshotPlaces& places) {
  // With no home to be told, user-dirs.dirs and its "$HOME/..." entries are
  // passed over, and the pictures go with the saves, as for a folder the
  // file does not name: a home taken relative to where the game started is
  // the very thing to avoid, and a missing pictures folder is no reason to
  // stop the game.
  if (places.user_dirs.empty()) return places.fallback;
  std::ifstream in(places.user_dirs);
  if (!in) return places.fallback;
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<fs::path> pictures = PicturesFolderFrom(text.str(), places.home);
  if (!pictures) return places.fallback;
  std::error_code ec;
  fs::create_directories(*pictures, ec);
  return fs::is_directory(*pictures, ec) ? *pictures : places.fallback;
}

std::string ScreenshotStem(const std::tm& local) {
  // A four-digit year makes 20 characters and the terminating null, well within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "brax-%Y%m%d-%H%M%S", &local);
  return text;
}

std::optional<ScreenshotFiles> ReserveScreenshotFiles(const fs::path& folder,
                                                      const std::string& stem, std::string& error) {
  // Enough for a player holding the key down all through one second.
  constexpr int kMostInASecond = 1000;
  for (int n = 1; n <= kMostInASecond; ++n) {
    const std::string name = n == 1 ? stem : stem + "-" + std::to_string(n);
    ScreenshotFiles files{folder / (name + ".png"), folder / (name + "-4x3.png"), {}, {}};
    files.picture_file = MakeNew(files.picture);
    if (!files.picture_file) {
      if (errno != EEXIST) {
        error = FileError();
        return std::nullopt;
      }
      continue;
    }
    files.picture43_file = MakeNew(files.picture43);
    if (!files.picture43_file) {
      const int why = errno;
      RemoveOurs(files.picture, files.picture_file);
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

std::string SaveScreenshot(const FrameView& frame, const ScreenshotPlaces& places,
                           const std::tm& local, const BeforeWriting& before_writing) {
  if (!frame.pixels || frame.width <= 0 || frame.height <= 0) {
    return "brax: no picture on the screen to save";
  }
  const fs::path folder = ScreenshotFolder(places);
  std::string error;
  const std::optional<ScreenshotFiles> files =
      ReserveScreenshotFiles(folder, ScreenshotStem(local), error);
  if (!files) return "brax: cannot save a screenshot in " + folder.string() + ": " + error;
  if (before_writing) before_writing(*files);
  const Size size43 = ScreenshotSize43({frame.width, frame.height});
  const std::vector<std::uint8_t> rgb43 = FrameRgbAt(frame, size43);
  const bool written =
      WriteThrough(files->picture_file, [&](std::FILE* out) { return WritePng(out, frame); }) &&
      WriteThrough(files->picture43_file, [&](std::FILE* out) {
        return WriteImagePng(out, size43.width, size43.height, 3, rgb43.data());
      });
  // The pictures are in the files made; a name that no longer leads there
  // holds no picture of ours, so the shot is not saved.
  const fs::path* lost = !StillNames(files->picture, files->picture_file)       ? &files->picture
                         : !StillNames(files->picture43, files->picture43_file) ? &files->picture43
                                                                                : nullptr;
  if (lost || !written) {
    RemoveOurs(files->picture, files->picture_file);
    RemoveOurs(files->picture43, files->picture43_file);
  }
  if (lost) {
    return "brax: screenshot not saved: " + lost->string() +
           " was replaced by another file while the picture was written";
  }
  if (!written) return "brax: cannot write a screenshot into " + folder.string();
  return "brax: screenshot saved as " + files->picture.string() + " and " +
         files->picture43.string();
}

}  // namespace brax::sdl
