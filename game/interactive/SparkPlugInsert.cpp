/*
 * Moves the selected plug from the inventory into a socket. Everything that can refuse the plug is
 * tested first, then the prop is used up and its model created under sparkPos. The returned id
 * lets the calling socket decide what the plug means, after which RejoinParent makes the new
 * object part of the tap chain.
 */
#include "game/interactive/SparkPlugInsert.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/Prefab.h"
#include "game/core/Util.h"
#include "game/data/GamePropData.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/SparkPlug.h"
#include "game/level/InteractiveBase.h"
#include "game/level/LevelBaseControl.h"

namespace game::spark {

int InsertSelectedPlug(InteractiveBase& socket, eng::Transform* sparkPos) {
    // Occupancy is read from the hierarchy, so any child of sparkPos blocks the socket.
    if (!sparkPos || sparkPos->childCount() > 0) return 0;
    LevelBaseControl* level = mech::CurLevel();
    std::shared_ptr<GamePropData> prop = level ? level->CurSelectProp() : nullptr;
    if (!prop || !SparkPlug::IsSparkPlugId(prop->id)) return 0;
    const int id = prop->id;

    // Load before using the prop up, so a missing template costs the player nothing.
    std::shared_ptr<eng::Prefab> plugTemplate = Util::GetGameObjectByPath(SparkPlug::TemplatePath(id));
    if (!plugTemplate) {
        eng::Log::Error("%s: no plug template for prop %d; the plug stays in the inventory",
                        mech::Who(socket).c_str(), id);
        return 0;
    }
    level->UseCurProp();
    eng::GameObject* plugObj = eng::Instantiate(plugTemplate, sparkPos);
    if (!plugObj) {
        eng::Log::Error("%s: plug template %s made nothing", mech::Who(socket).c_str(),
                        SparkPlug::TemplatePath(id).c_str());
        return 0;
    }
    // Overrides whatever pose the template's root carries, so the plug sits exactly at sparkPos
    // and takes its orientation and scale from there.
    plugObj->transform()->SetLocalPosition(eng::Vec3(0));
    plugObj->transform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    plugObj->transform()->SetLocalScale(eng::Vec3(1));
    if (auto* plug = plugObj->GetComponent<SparkPlug>()) {
        if (plug->gamePropId != id) {
            // Pulling it out must give back the plug that went in.
            eng::Log::Error("%s: template %s carries prop %d, not %d; using %d", mech::Who(socket).c_str(),
                            SparkPlug::TemplatePath(id).c_str(), plug->gamePropId, id, id);
            // SparkPlug passes gamePropId to PullOutSpark, so a mismatched id would also keep a
            // gate socket from recognising its plug and reporting the close.
            plug->gamePropId = id;
        }
    } else {
        eng::Log::Error("%s: template %s has no SparkPlug on its root; the plug cannot be pulled out",
                        mech::Who(socket).c_str(), SparkPlug::TemplatePath(id).c_str());
    }
    return id;
}

void RejoinParent(InteractiveBase& socket) {
    // The parent is refreshed, not the socket; a socket without a parent needs nothing.
    if (InteractiveBase* parent = socket.parentInteractive.Get()) parent->SetAllSonObj();
}

}  // namespace game::spark
