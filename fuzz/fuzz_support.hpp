#pragma once

// What the fuzz targets share: the input taken piece by piece, a scratch
// folder on tmpfs, and plain file reads and writes that do not go through the
// game's own file code, so a check never trusts what it is checking.

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace brax::fuzz {

using Bytes = std::vector<std::uint8_t>;

// Checks that walk whole pages are left out of the fuzzer's coverage: tracing
// their compares would make them most of its work and teach it nothing.
#if defined(__clang__)
#define BRAX_UNTRACED __attribute__((no_sanitize("coverage")))
#else
#define BRAX_UNTRACED
#endif

BRAX_UNTRACED inline bool AllBytesIn(std::span<const std::uint8_t> bytes, std::uint8_t a,
                                     std::uint8_t b) {
  for (const std::uint8_t x : bytes) {
    if (x != a && x != b) return false;
  }
  return true;
}

BRAX_UNTRACED inline bool AllBytesAtMost(std::span<const std::uint8_t> bytes, std::uint8_t most) {
  for (const std::uint8_t x : bytes) {
    if (x > most) return false;
  }
  return true;
}

inline bool AllZero(std::span<const std::uint8_t> bytes) { return AllBytesIn(bytes, 0, 0); }

// A broken promise of the game: abort, so that libFuzzer keeps the input and
// the replay test fails on it.
inline void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

// The fuzzer's bytes, taken from the front; past the end everything reads 0,
// so any input, however short, means something.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data, size) {}

  std::uint8_t Byte() { return at_ < data_.size() ? data_[at_++] : 0; }
  std::uint16_t U16() {
    const std::uint16_t low = Byte();
    return static_cast<std::uint16_t>(low | Byte() << 8);
  }
  // Exactly n bytes: what is left of the input, then zeros.
  Bytes Fixed(std::size_t n) {
    Bytes out(n, 0);
    for (std::size_t i = 0; i < n; ++i) out[i] = Byte();
    return out;
  }
  // Up to n bytes of what is left.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const std::size_t taken = std::min(n, data_.size() - at_);
    const auto out = data_.subspan(at_, taken);
    at_ += taken;
    return out;
  }
  std::span<const std::uint8_t> Rest() { return Take(data_.size() - at_); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t at_ = 0;
};

// One folder per process on tmpfs (the file targets write thousands of files a
// second), made on first use and removed when the process ends normally.
// libFuzzer ends without running destructors, so scripts/fuzz names a parent
// folder in BRAX_FUZZ_SCRATCH and removes that afterwards.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      std::error_code ec;
      std::filesystem::path base = "/dev/shm";
      if (const char* given = std::getenv("BRAX_FUZZ_SCRATCH"); given && *given) {
        base = given;
      } else if (!std::filesystem::is_directory(base, ec)) {
        base = std::filesystem::temp_directory_path();
      }
      std::string pattern = (base / "brax-fuzz-XXXXXX").string();
      Check(::mkdtemp(pattern.data()) != nullptr, "the scratch folder can be made");
      path = pattern;
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// The scratch folder with nothing left from the previous input.
inline const std::filesystem::path& EmptyScratchFolder() {
  const std::filesystem::path& dir = ScratchFolder();
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    std::filesystem::remove_all(entry.path());
  return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out), "a scratch file can be written");
}

inline std::optional<Bytes> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!in) return std::nullopt;
  return bytes;
}

// What tells a replaced file from the one that was there: a replacement is a
// new file renamed into place, so it has a new inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  off_t size = 0;
  bool operator==(const FileIdentity&) const = default;
};

inline std::optional<FileIdentity> Identify(const std::filesystem::path& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino, st.st_mode, st.st_size};
}

}  // namespace brax::fuzz
