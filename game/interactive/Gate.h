#pragma once
// Gate: a door. A tap opens it (with its key when it needs one) or, once open, walks through.
// Level scripts open and close doors directly with the Set* operations.
#include <memory>

#include "engine/base/Object.h"
#include "engine/math/Math.h"
#include "game/level/InteractiveBase.h"

namespace eng {
class Tween;
}

namespace game {

class LevelBaseControl;

class Gate : public InteractiveBase {
public:
    bool isOpen = false;                       // scene start value; an open door is put open before the first frame
    int needPropId = 0;                        // the key prop; 0 = no key needed
    eng::Vec3 targetRotate{0};                 // open local Euler angles (degrees)
    eng::Ref<LevelBaseControl> curLevelControl;  // taken before the first frame
    eng::Quat originRotation{1, 0, 0, 0};      // closed local rotation, taken before the first frame
    eng::Vec3 originAngles{0};                 // the same as Euler angles

    // Open: reports name + "_In_Gate"; closed: opens with the key / without one, or shows
    // door_is_locked. True.
    bool InteractiveLogic() override;
    void SetOpen();         // reports name + "_Open_Gate", swings open over 0.5 s, "openGate"
    void SetClose();        // swings closed over 0.5 s, "closeDoor"; no report
    void SetOpenDirect();   // reports name + "_Open_Gate", jumps open, silent
    void SetCloseDirect();  // jumps closed, silent, no report

protected:
    void Start() override;
    void OnDestroy() override;

private:
    // The closed pose is taken once: before the first frame, or at the first Set* call when a
    // level script drives the door earlier.
    void TakeOrigin();
    void KillTween();
    void PlaySound(const char* name);
    bool originTaken = false;
    std::shared_ptr<eng::Tween> curTween;
};

}  // namespace game
