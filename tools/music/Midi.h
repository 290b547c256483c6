#pragma once
// Standard MIDI File (format 1) writer for an arranged piece.
#include <string>

#include "tools/music/Score.h"

namespace music {

// Every track ends at loop end + tail, so a renderer keeps going while the last notes ring.
bool WriteMidi(const std::string& path, const Piece& piece);

}  // namespace music
