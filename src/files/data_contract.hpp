#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "files/line_set.hpp"

namespace brax {

// The game's data files: what the start-up check looks for, what the shows
// load, and what the generator writes. Names are matched without regard to
// letter case, so each place keeps the spelling the game has always used.

// The picture and coordinate files every run needs, in the order checked,
// closed by "end".
inline constexpr std::array<std::string_view, 19> RequiredFiles{
    "yousuck.grf", "Warning.Grf", "KXS.BAS", "KYS.BAS", "KXE.BAS", "KYE.BAS", "PXS.BAS",
    "PXE.BAS",     "PYS.BAS",     "PYE.BAS", "ZXS.BAS", "ZXE.BAS", "ZYS.BAS", "ZYE.BAS",
    "RXS.BAS",     "RXE.BAS",     "RYS.BAS", "RYE.BAS", "end"};

// A picture block: the file, the buffer it is loaded into and where its
// top-left corner is pasted.
struct PictureFile {
  std::string_view name;
  std::size_t buffer_bytes;
  int x, y;
};

inline constexpr PictureFile kWarningPicture{"Warning.grf", 34202, 5, 35};    // mode 8
inline constexpr PictureFile kGameOverPicture{"Yousuck.grf", 24002, 95, 28};  // mode 12

struct CoordinateFile {
  std::string_view name;  // as the animation loads it (LoadBlock adds ".BAS")
  CoordinateArray array;
};

// One animation's sizes and its files in loading order.
struct LineSet {
  int frames;
  int lines;
  std::array<CoordinateFile, 4> files;
};

inline constexpr LineSet kLetterK{151,
                                  53,
                                  {{{"KXS", CoordinateArray::XS},
                                    {"KXE", CoordinateArray::XE},
                                    {"KYS", CoordinateArray::YS},
                                    {"KYE", CoordinateArray::YE}}}};
inline constexpr LineSet kLetterP{360,
                                  8,
                                  {{{"PXs", CoordinateArray::XS},
                                    {"PXe", CoordinateArray::XE},
                                    {"PYS", CoordinateArray::YS},
                                    {"PYE", CoordinateArray::YE}}}};
inline constexpr LineSet kLetterZ{145,
                                  30,
                                  {{{"ZXs", CoordinateArray::XS},
                                    {"ZYs", CoordinateArray::YS},
                                    {"ZXe", CoordinateArray::XE},
                                    {"Zye", CoordinateArray::YE}}}};
// R stores 31 lines a frame; the last one is never drawn.
inline constexpr LineSet kLetterR{301,
                                  31,
                                  {{{"RXs", CoordinateArray::XS},
                                    {"RYs", CoordinateArray::YS},
                                    {"RXe", CoordinateArray::XE},
                                    {"Rye", CoordinateArray::YE}}}};
inline constexpr int kLetterRLinesDrawn = 30;

inline constexpr std::array<const LineSet*, 4> kLineSets{&kLetterK, &kLetterP, &kLetterZ,
                                                         &kLetterR};

}  // namespace brax
