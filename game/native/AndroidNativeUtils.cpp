/*
 * Finds the activity class through JniBridge, reads its static activity field over JNI, and gives
 * callers the result as an owned global reference. Each call looks it up afresh, and each failure
 * ends in a null handle with no Java exception left pending.
 */
#include "game/native/AndroidNativeUtils.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/native/JniBridge.h"

#if defined(ROOMLOCK_HAVE_JNI) || defined(__ANDROID__)
#include <jni.h>
#endif

namespace game {

ENG_REGISTER_COMPONENT(AndroidNativeUtils, ENG_NO_BASE);

void AndroidNativeUtils::Awake() {
    if (!Instance) Instance = this;
}

std::shared_ptr<JavaObject> AndroidNativeUtils::MainActivity() const { return JniBridge::FindClass(PLAYER_CLASS); }

std::shared_ptr<JavaObject> AndroidNativeUtils::currentActivity() const {
#if defined(ROOMLOCK_HAVE_JNI) || defined(__ANDROID__)
    auto player = MainActivity();
    auto* env = static_cast<JNIEnv*>(JniBridge::Env());
    if (!player || !env) return nullptr;
    auto cls = static_cast<jclass>(player->Get());
    jfieldID field = env->GetStaticFieldID(cls, "currentActivity", "Landroid/app/Activity;");
    if (!field || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject activity = env->GetStaticObjectField(cls, field);
    if (!activity || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    // A local reference is valid only on this thread, so the handle gets a global one, which
    // JavaObject releases.
    auto handle = std::make_shared<JavaObject>(env->NewGlobalRef(activity));
    env->DeleteLocalRef(activity);
    return handle;
#else
    return nullptr;
#endif
}

}  // namespace game
