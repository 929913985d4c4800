#pragma once

#include <string>

namespace brax::sdl {

// The environment variable that names the file for the stamp.
inline constexpr char kFirstFrameStampVariable[] = "BRAX_FIRST_FRAME_STAMP";

// Writes, once a first frame is on the screen, one line into `path`: the wall
// clock (seconds, to the microsecond) and the seconds since the process
// started by the kernel's count (/proc/self/stat, whole clock ticks), so a
// script that noted the time before starting the program can take the
// difference. Shared with the bare SDL program in bench/ so that both are
// stamped alike. False when the file cannot be written.
bool WriteFirstFrameStamp(const std::string& path);

}  // namespace brax::sdl
