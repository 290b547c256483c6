/*
 * Taps objects in a room level by their short paths and reads the dialog back for the assertions.
 * EnterLevel has to run first, because it sets the root that Obj and Tap put before each path.
 * Take builds on Tap, while Says and Dismiss read the current line through Dialog, where an empty
 * string stands for no dialog on screen.
 */
#include "tests/levels/level2_env.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/SceneManager.h"
#include "game/data/DialogData.h"
#include "game/data/DialogDataManager.h"
#include "game/data/GamePropData.h"
#include "game/data/LevelDataManager.h"
#include "game/hud/GamePanel.h"
#include "game/hud/GamePropUi.h"
#include "game/story/DialogPanel.h"
#include "game/story/TypeWriterEffect.h"
#include "game/ui/UIManager.h"

namespace leveltest {

void RoomLevelTest::EnterLevel(int num) {
    LevelTest::EnterLevel(num);
    // Level 3 gives Level3/levelObjs/room1/; the closing slash is needed because paths are
    // appended as they are.
    root = "Level" + std::to_string(num) + "/levelObjs/room1/";
}

eng::GameObject* RoomLevelTest::Obj(const std::string& path) const { return eng::GameObject::Find(root + path); }

bool RoomLevelTest::Tap(const std::string& path) {
    SettleCamera();
    std::string full = root + path;
    eng::Vec2 p;
    std::string why;
    // An object without a visible point fails here with the reason, and no tap is sent.
    if (!VisiblePointOf(*harness, full, p, why)) {
        ADD_FAILURE() << why;
        return false;
    }
    harness->Tap(p);
    harness->Frame();
    return true;
}

std::string RoomLevelTest::Dialog() const {
    game::GamePanel* hud = Level() ? Level()->GetGamePanel() : nullptr;
    game::DialogPanel* d = hud ? hud->GetDialogPanel() : nullptr;
    if (!d || !d->gameObject->IsActiveInHierarchy() || !d->TypeWrite()) return "";
    return d->TypeWrite()->curStr;
}

bool RoomLevelTest::Says(int dialogId) const {
    auto d = game::DialogDataManager::Instance()->GetDataById(dialogId);
    // Without the emptiness check, an empty text would be found at position 0 of an empty dialog.
    return d && !Dialog().empty() && Dialog().find(Lang(d->languageKey)) != std::string::npos;
}

void RoomLevelTest::Dismiss() {
    // The cap of twelve taps keeps a dialog that will not close from hanging the test.
    for (int i = 0; i < 12 && !Dialog().empty(); i++) {
        harness->Tap(eng::Vec2(960, 700));
        harness->Frames(2);
    }
}

void RoomLevelTest::Take(const std::string& path) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Tap(path)) << path;
    CloseProp();
}

}  // namespace leveltest
