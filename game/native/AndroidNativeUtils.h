#pragma once
// AndroidNativeUtils: hands other bridges (analytics) the running Android activity. Off
// Android, or without a Java VM, both handles are empty.
#include <memory>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace game {

class JavaObject;  // a global reference to a Java object (JniBridge.h)

class AndroidNativeUtils : public eng::Component {
public:
    // The Java class of the game's Android activity, which keeps the running activity in its
    // static field "currentActivity".
    static constexpr const char* PLAYER_CLASS = "com.roomlock.game.RoomlockActivity";

    static inline eng::Ref<AndroidNativeUtils> Instance;

    std::shared_ptr<JavaObject> MainActivity() const;     // a new handle of PLAYER_CLASS, or null
    std::shared_ptr<JavaObject> currentActivity() const;  // its static "currentActivity", or null

protected:
    void Awake() override;
};

}  // namespace game
