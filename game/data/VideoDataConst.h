#pragma once
// Ids of the story videos.
namespace game {

struct VideoDataConst {
    static constexpr int START_VIDEO = 1;
    static constexpr int END_VIDEO = 2;
};

}  // namespace game
