#pragma once
// PasswordBox: a box with combination wheels; opens when every wheel shows an accepted position.
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"
#include "engine/serialize/FieldIO.h"

namespace game {

class PasswordBoxKey;

// Per wheel, the positions it accepts.
struct MultiDimensionalInt {
    std::vector<int> intArray;
};
ENG_RECORD(MultiDimensionalInt, ENG_RFIELD(MultiDimensionalInt, intArray));

class PasswordBox : public eng::Component {
public:
    bool isOpen = false;
    std::vector<int> correctIndex;  // one position per wheel, in wheel order
    std::vector<eng::Ref<PasswordBoxKey>> curAllPassKey;  // active wheels below, depth first
    bool haveMoreCorrect = false;   // use correctIndexArray
    std::vector<MultiDimensionalInt> correctIndexArray;

    // Compares the wheels with the answer; reports "<name>_UnLock" to the level when they match.
    void CheckPassWord();

protected:
    void Awake() override;

private:
    bool contentBroken_ = false;  // an answer that does not fit the wheels never opens
};

}  // namespace game
