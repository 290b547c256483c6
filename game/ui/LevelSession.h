#pragma once
// LevelSession: what the menus ask of the level being played (start one, leave it, which one it
// is, whether its camera has a close-up to step back from). The level manager implements it and
// is the current session while it exists; the menus reach it through MenuServices, so they need
// nothing from the level code, which sits above them.
#include <memory>

#include "engine/base/Object.h"

namespace game {

struct LevelData;
class ChartProgress;

class LevelSession {
public:
    virtual ~LevelSession() = default;
    virtual void PlayInLevel(std::shared_ptr<LevelData> levelData) = 0;
    virtual void QuitLevel() = 0;
    virtual std::shared_ptr<LevelData> GetCurLevelData() const = 0;
    virtual bool InLevel() const = 0;
    virtual bool LevelCameraCanStepBack() const = 0;
    // The steps of its puzzle chart the level has done; null without a level or a chart.
    virtual ChartProgress* CurChartProgress() const { return nullptr; }

    // The session, or null when there is none (before the level manager is registered, or
    // once it is destroyed).
    static LevelSession* Current() { return owner_ && owner_->alive ? current_ : nullptr; }

protected:
    // `life` is the implementing object's: the session reads as gone with it.
    static void SetCurrent(LevelSession* session, const eng::Object* life) {
        current_ = session;
        owner_ = life ? life->Life() : nullptr;
    }

private:
    static inline LevelSession* current_ = nullptr;
    static inline std::shared_ptr<eng::Lifeline> owner_;
};

}  // namespace game
