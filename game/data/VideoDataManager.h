#pragma once
// VideoDataManager: the video table, loaded when the manager is created, in file order.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/data/VideoData.h"

namespace game {

class VideoDataManager : public Singleton<VideoDataManager> {
public:
    std::vector<std::shared_ptr<VideoData>> allVideoDataList;

    std::shared_ptr<VideoData> GetDataById(int id) const;

protected:
    void Awake() override;
};

}  // namespace game
