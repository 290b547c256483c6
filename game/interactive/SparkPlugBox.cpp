/*
 * Accepts a plug from the inventory through the shared insert step and tells the level when the
 * right one goes in or comes out. The socket keeps no open flag: the plug's id alone decides
 * whether a report is sent.
 */
#include "game/interactive/SparkPlugBox.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/SparkPlug.h"
#include "game/interactive/SparkPlugInsert.h"

namespace game {

void SparkPlugBox::Awake() {
    sparkPos = transform->Find("sparkPos");
    if (!sparkPos) eng::Log::Error("%s: no child \"sparkPos\"; no plug fits", mech::Who(*this).c_str());
}

void SparkPlugBox::Start() {
    if (!SparkPlug::IsSparkPlugId(needPropId))
        eng::Log::Error("%s: needPropId %d is not a spark plug (34 to 37); its door can never open",
                        mech::Who(*this).c_str(), needPropId);
    else
        mech::CheckPropId(*this, "needPropId", needPropId);
    if (GateName.empty()) eng::Log::Error("%s: no GateName; the level cannot tell which door", mech::Who(*this).c_str());
}

bool SparkPlugBox::InteractiveLogic() {
    int id = spark::InsertSelectedPlug(*this, sparkPos.Get());
    // 0 means nothing was plugged in, so there is nothing to report or rejoin.
    if (id == 0) return false;
    if (id == needPropId) {
        eng::Log::Error("有门打开了！！！");
        CallToLevel(GateName + "_Spark_Open");
    }
    // Done for wrong plugs too, since they must also be tappable to be pulled out.
    spark::RejoinParent(*this);
    return false;
}

void SparkPlugBox::PullOutSpark(int id) {
    // A wrong plug never opened the door, so its removal must not report a close.
    if (id != needPropId) return;
    eng::Log::Error("有门被关上了！！");
    CallToLevel(GateName + "_Spark_Close");
}

ENG_REGISTER_COMPONENT(SparkPlugBox, InteractiveBase, ENG_FIELD(SparkPlugBox, GateName),
                       ENG_FIELD(SparkPlugBox, needPropId));

}  // namespace game
