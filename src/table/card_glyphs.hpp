#pragma once

#include <array>
#include <string_view>

namespace brax {

// The card marks as draw strings. Each table is indexed from 1 (by rank or by
// suit); slot 0 is unused.

// Ranks 1 (ace) to 13 (king), drawn up from the glyph's bottom-left corner.
inline constexpr std::array<std::string_view, 14> RankGlyphs{
    "",
    "U4E2F2D2NL3D2",
    "BU5ER2FDGL2GD2R4",
    "BR3L2HBU4ER2FDGLRFDG",
    "BR3U6G3DR4",
    "BR3L2HBU5R4L4D2R3FD2G",
    "BR3L2HU4ER2FBD2BL3R2FDG",
    "BU6R4DG3D2",
    "BR3L2HUEHUER2FDGL2R2FDG",
    "BUFR2EU2L3HUER2FD4",
    "R2LU5LRUBR5R2FD4GL2HU4E",
    "UDR3U6L2R4",
    "BR1HU4ER2FD4GLBUF2",
    "U6BR4G3F3",
};

// Suits 1 hearts, 2 clubs, 3 diamonds, 4 spades: the corner signs, outlines only.
inline constexpr std::array<std::string_view, 5> SmallSuitGlyphs{
    "",
    "BR2H3UERFERFDG3U3GU2GUR4DLD",
    "R3HUEFU3GHEL3FGHD3EFD2U4RDL",
    "BU3F2E2H2G2R3HD2",
    "BRR2LU2L2R4UL4E2FL",
};

// The filled middle signs, drawn up from the bottom tip or the foot.
inline constexpr std::array<std::string_view, 5> BigSuitGlyphs{
    "",
    "HUH2UH2UH2UHU3EUE2R3F2E2R3F2DFD3GDG2DG2DG2DGBU5P4,4",
    "L3ER2HU5G3L3H2U3E2R3FEH2U3E2R3F2D3G2FER3F2D3G2L3H3D5F2L2BU10P0,0",
    "H3UH2UH3E3UE2UE3F3DF2DF3G3DG2DG3BU5P4,4",
    "L2EU7G3L2H2U4EUE7F7DFD4G2L2H3D7FL2BU15P0,0",
};

}  // namespace brax
