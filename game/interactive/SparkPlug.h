#pragma once
// SparkPlug: a plug standing in a socket, made from "Prefabs/SparkPlugs/spark_plug_<id>". A tap
// takes it back into the inventory; a gate socket is told first.
#include <string>

#include "engine/base/Object.h"
#include "game/interactive/GamePropObj.h"

namespace game {

class SparkPlugBox;

class SparkPlug : public GamePropObj {
public:
    eng::Ref<SparkPlugBox> curSparkBox;  // the gate socket on the grandparent; empty in a lock socket

    // Pulls the plug out; GamePropObj's result (true).
    bool InteractiveLogic() override;

    // The template path of a plug id.
    static std::string TemplatePath(int id);
    // The four plug ids (34 … 37).
    static bool IsSparkPlugId(int id);

protected:
    void Awake() override;
};

}  // namespace game
