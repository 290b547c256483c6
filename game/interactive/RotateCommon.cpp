/*
 * Turns the object at once, without a tween, and keeps curIndex as the logical position beside the
 * real rotation. Awake derives totalIndex from the step angle and brings curIndex into range; each
 * tap then sounds, rotates, counts and reports, in that order. A totalIndex of 0 marks a disabled
 * dial.
 */
#include "game/interactive/RotateCommon.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "game/audio/AudioManager.h"

namespace game {

void RotateCommon::Awake() {
    // 90 gives 4 positions; 400 truncates to 0 and so lands in the error branch with the
    // non-positive angles.
    totalIndex = rotateAngle > 0 ? static_cast<int>(360.0f / rotateAngle) : 0;
    if (totalIndex <= 0) {
        // 0 or below never turns; above 360 gives no step positions at all.
        eng::Log::Error("RotateCommon %s: rotateAngle %g must be in (0, 360]; the dial is disabled",
                        transform->GetPath().c_str(), rotateAngle);
        totalIndex = 0;
        return;
    }
    if (curIndex < 0 || curIndex >= totalIndex) {
        eng::Log::Error("RotateCommon %s: curIndex %d outside 0..%d; wrapped", transform->GetPath().c_str(), curIndex,
                        totalIndex - 1);
        // The second modulo is for negative values, whose remainder is negative in C++. With 4
        // positions, -1 becomes -1 + 4 = 3, and 5 becomes 1.
        curIndex = ((curIndex % totalIndex) + totalIndex) % totalIndex;
    }
}

bool RotateCommon::InteractiveLogic() {
    if (totalIndex <= 0) {
        eng::Log::Error("RotateCommon %s: tapped, but its rotateAngle %g is not usable", transform->GetPath().c_str(),
                        rotateAngle);
        return false;
    }
    if (!voiceName.empty())
        if (auto* audio = AudioManager::Instance())
            audio->PlayVoice(voiceName, AudioType::Variable, nullptr, false, ClipType::Sound);
    // isY wins when both flags are set.
    eng::Vec3 step = isY   ? eng::Vec3(0, rotateAngle, 0)
                     : isX ? eng::Vec3(rotateAngle, 0, 0)
                           : eng::Vec3(0, 0, rotateAngle);
    transform->Rotate(step, eng::Space::Self);
    // Counted before the report, so a level script that reacts to it reads the new position.
    curIndex = (curIndex + 1) % totalIndex;
    InteractiveBase::CallToLevel(gameObject->name + "_Rotate");
    return false;
}

ENG_REGISTER_COMPONENT(RotateCommon, InteractiveBase, ENG_FIELD(RotateCommon, rotateAngle),
                       ENG_FIELD(RotateCommon, isY), ENG_FIELD(RotateCommon, isX), ENG_FIELD(RotateCommon, curIndex),
                       ENG_FIELD(RotateCommon, voiceName));

}  // namespace game
