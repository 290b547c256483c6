#pragma once
// GamePanel: the HUD over a level for its whole life: the inventory row (one GamePropUi per
// prop held, in the order obtained), the memorial icons, the dialog box and the back-out,
// pause, hint and show/hide-inventory buttons. The selected slot is the current prop that
// objects and level scripts test for; a tap on a second slot offers the pair for combining.
#include <any>
#include <memory>
#include <vector>

#include "game/level/LevelHud.h"
#include "game/ui/UIBase.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

namespace game {

struct DialogData;
struct GamePropData;
class DialogPanel;
class GamePropUi;
class LevelBaseControl;

class GamePanel : public UIBase, public LevelHud {
public:
    eng::Ref<GamePropUi> curClickPropUi;  // the selected slot, or none

    std::shared_ptr<GamePropData> CurSelectProp() const override;
    // A new slot at the end of the inventory (two slots may hold the same prop).
    void GetNewProp(std::shared_ptr<GamePropData> newPropData) override;
    // Nothing selected: selects propUi. propUi selected: deselects it. Another selected: opens
    // the combination panel with [selected, propUi]; the selection stays.
    void ClickPropUi(GamePropUi* propUi);
    // Removes the selected slot; false when none is selected.
    bool UseCurProp() override;
    // For each record, removes the first slot holding that very record object (not just the
    // same id); records without a slot are skipped.
    void UseProp(const std::vector<std::shared_ptr<GamePropData>>& usePropDatas) override;
    void TypeDialog(const std::vector<std::shared_ptr<DialogData>>& dialogDatas) override;
    // The first num memorial icons show as collected, the rest as missing.
    void RefreshMemorial(int num) override;

    void ClickBackCamera(eng::GameObject* obj);
    // Listener of RefreshBackCameraBtn: the back button shows while the camera has a close-up.
    void RefreshBackCameraBtn(const std::any& obj);
    void OnClickPauseBtn(eng::GameObject* obj);
    void OnClickHintBtn(eng::GameObject* obj);
    void OnClickListBtn(eng::GameObject* obj);

    // Read access for the level controller and tests.
    const std::vector<eng::Ref<GamePropUi>>& CurPropUiList() const { return curPropUiList; }
    DialogPanel* GetDialogPanel() const { return dialogPanel; }
    eng::GameObject* CameraBackBtn() const { return cameraBackBtn; }
    eng::GameObject* GamePropList() const { return gamePropList; }
    const std::vector<eng::Image*>& MemorialUis() const { return memorialUis; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RemoveSlot(GamePropUi* propUi);
    // The inventory row draws its backdrop only while it holds a prop: empty, the bare box at
    // the bottom of the screen read as a dialog with nothing to say.
    void RefreshPropListBg();

    eng::GameObject* cameraBackBtn = nullptr;  // "cameraBackBtn"
    eng::Transform* gamePropRoot = nullptr;    // "gamePropList/Scroll View/Viewport/Content"
    eng::Ref<LevelBaseControl> curLevelControl;
    eng::GameObject* pauseBtn = nullptr;       // "pauseBtn"
    eng::GameObject* hintBtn = nullptr;        // "hintBtn"
    std::vector<eng::Ref<GamePropUi>> curPropUiList;
    DialogPanel* dialogPanel = nullptr;        // on "DialogPanel"
    std::vector<eng::Image*> memorialUis;      // "memorialRoot" and below, active, hierarchy order
    eng::GameObject* gamePropList = nullptr;   // "gamePropList"
    eng::Image* listBtn = nullptr;             // "listBtn"
};

}  // namespace game
