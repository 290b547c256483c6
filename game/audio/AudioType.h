#pragma once
// The two choices of every playback: which pool owns the source, and which mute switch
// silences it.

namespace game {

// Variable: anonymous one-shot source from the pool; UnVariable: named, long-lived source.
enum class AudioType { Variable = 0, UnVariable = 1 };

// BGM follows AudioManager::IsCloseBGM, Sound follows AudioManager::IsCloseSound.
enum class ClipType { BGM = 0, Sound = 1 };

}  // namespace game
