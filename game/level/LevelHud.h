#pragma once
// LevelHud and LevelPropMessage: what a level asks of the HUD panels it opens by UIType. The
// HUD (GamePanel, PropMessagePanel) implements them, so the level code needs nothing from the
// HUD code, which sits above it and calls the level.
#include <memory>
#include <vector>

namespace game {

struct DialogData;
struct GamePropData;

class LevelHud {
public:
    virtual ~LevelHud() = default;
    // The prop of the selected inventory slot, or null.
    virtual std::shared_ptr<GamePropData> CurSelectProp() const = 0;
    virtual void GetNewProp(std::shared_ptr<GamePropData> newPropData) = 0;
    virtual bool UseCurProp() = 0;
    virtual void UseProp(const std::vector<std::shared_ptr<GamePropData>>& usePropDatas) = 0;
    virtual void TypeDialog(const std::vector<std::shared_ptr<DialogData>>& dialogDatas) = 0;
    virtual void RefreshMemorial(int num) = 0;
};

class LevelPropMessage {
public:
    virtual ~LevelPropMessage() = default;
    // Right after opening, before the first frame.
    virtual void SetData(std::shared_ptr<GamePropData> curGamePropData) = 0;
};

}  // namespace game
