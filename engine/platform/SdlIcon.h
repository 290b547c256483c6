#pragma once
// The window icon, drawn in code: a brass padlock with a keyhole on a dark wooden tile.
#include <cstdint>
#include <vector>

namespace eng {

// size × size RGBA8 pixels, rows from the top.
std::vector<uint8_t> MakeIconPixels(int size);

}  // namespace eng
