#include "game/interactive/SparkPlug.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/data/GamePropConst.h"
#include "game/interactive/MechSupport.h"
#include "game/interactive/SparkPlugBox.h"

namespace game {

namespace {
// The socket object holds "sparkPos", which holds the plug.
SparkPlugBox* BoxOfGrandparent(eng::Transform* t) {
    eng::Transform* up = t->parent();
    eng::Transform* socket = up ? up->parent() : nullptr;
    return socket ? socket->gameObject->GetComponent<SparkPlugBox>() : nullptr;
}
}  // namespace

std::string SparkPlug::TemplatePath(int id) { return "Prefabs/SparkPlugs/spark_plug_" + std::to_string(id); }

bool SparkPlug::IsSparkPlugId(int id) {
    return id == GamePropConst::CIRCLE_SPARK_PLUG || id == GamePropConst::TRAPEZOID_SPARK_PLUG ||
           id == GamePropConst::CUBE_SPARK_PLUG || id == GamePropConst::DIAMOND_SPARK_PLUG;
}

void SparkPlug::Awake() {
    curSparkBox = BoxOfGrandparent(transform);
    if (!IsSparkPlugId(gamePropId))
        eng::Log::Error("%s: gamePropId %d is not a spark plug (34 to 37)", mech::Who(*this).c_str(), gamePropId);
}

bool SparkPlug::InteractiveLogic() {
    // A plug moved by a script after its creation still tells the socket it really stands in.
    if (!curSparkBox) curSparkBox = BoxOfGrandparent(transform);
    if (SparkPlugBox* box = curSparkBox.Get()) box->PullOutSpark(gamePropId);
    return GamePropObj::InteractiveLogic();
}

ENG_REGISTER_COMPONENT(SparkPlug, GamePropObj);

}  // namespace game
