/*
 * Reports usage statistics to Java by two routes. SetVersion and SetTkName call a method on the
 * running activity, while the Tk calls go through Call to static methods of the analytics class.
 * Awake settles which copy of the component is in charge, and Start then creates the analytics
 * object and sends the version. Whatever has no Java target is written to the log instead.
 */
#include "game/native/TalkingDataManager.h"

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/native/AndroidNativeUtils.h"
#include "game/native/JniBridge.h"

#if defined(ROOMLOCK_HAVE_JNI) || defined(__ANDROID__)
#include <jni.h>
#define ROOMLOCK_JNI_CALLS 1
#endif

namespace game {

ENG_REGISTER_COMPONENT(TalkingDataManager, ENG_NO_BASE);

namespace {

// Builds the log text of a call: the arguments "shop", 3 and 2.5 to UseVirtualMonney give
// UseVirtualMonney("shop", 3, 2.500000), as std::to_string prints six decimals.
std::string Describe(const std::string& method, const std::vector<TalkingDataManager::Arg>& args) {
    std::string out = method + "(";
    for (size_t i = 0; i < args.size(); i++) {
        if (i) out += ", ";
        std::visit(
            [&out](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>)
                    out += "\"" + v + "\"";
                else
                    out += std::to_string(v);
            },
            args[i]);
    }
    return out + ")";
}

#ifdef ROOMLOCK_JNI_CALLS
// Calls a void method taking one String on a Java object; errors are dropped.
void CallWithString(const std::shared_ptr<JavaObject>& target, const char* method, const std::string& value) {
    auto* env = static_cast<JNIEnv*>(JniBridge::Env());
    if (!env || !target) return;
    auto obj = static_cast<jobject>(target->Get());
    jclass cls = env->GetObjectClass(obj);
    jmethodID m = cls ? env->GetMethodID(cls, method, "(Ljava/lang/String;)V") : nullptr;
    if (m) {
        jstring s = env->NewStringUTF(value.c_str());
        env->CallVoidMethod(obj, m, s);
        if (s) env->DeleteLocalRef(s);
    }
    // Covers both a missing method and an exception thrown by the call, so nothing stays pending
    // for the next JNI user.
    env->ExceptionClear();
    if (cls) env->DeleteLocalRef(cls);
}
#endif

}  // namespace

void TalkingDataManager::Awake() {
    // The first scene comes back each time a level is left; the analytics object of the first
    // load lives on under the manager root, and its copy neither replaces it nor reports again.
    if (Instance && Instance.Get() != this) {
        // Start reads this flag, so a repeated copy makes no second analytics object and sends no
        // second version.
        repeated = true;
        return;
    }
    Instance = this;
}

void TalkingDataManager::Start() {
    if (repeated) return;
#ifdef ROOMLOCK_JNI_CALLS
    if (auto* env = static_cast<JNIEnv*>(JniBridge::Env())) {
        if (auto cls = JniBridge::FindClass(ANALYTICS_CLASS)) {
            auto c = static_cast<jclass>(cls->Get());
            jmethodID ctor = env->GetMethodID(c, "<init>", "()V");
            jobject obj = ctor ? env->NewObject(c, ctor) : nullptr;
            // NewObject gives a local reference, which does not outlast this native call; the
            // static field needs a global one.
            if (obj && !env->ExceptionCheck()) TkAndroidObject = std::make_shared<JavaObject>(env->NewGlobalRef(obj));
            env->ExceptionClear();
            if (obj) env->DeleteLocalRef(obj);
        }
    }
#endif
    if (!TkAndroidObject) eng::Log::Info("analytics: no analytics class here; nothing is sent anywhere");
    SetVersion();
}

void TalkingDataManager::SetVersion() {
    AndroidNativeUtils* utils = AndroidNativeUtils::Instance.Get();
    auto activity = utils ? utils->currentActivity() : nullptr;
    // No activity is the normal case off Android, and also when AndroidNativeUtils is not there.
    if (!activity) {
        eng::Log::Info("analytics (not sent): SetGameServer(\"%s\")", ROOMLOCK_VERSION);
        return;
    }
#ifdef ROOMLOCK_JNI_CALLS
    CallWithString(activity, "SetGameServer", ROOMLOCK_VERSION);
#endif
}

void TalkingDataManager::SetTkName(const std::string& _name) {
    AndroidNativeUtils* utils = AndroidNativeUtils::Instance.Get();
    auto activity = utils ? utils->currentActivity() : nullptr;
    if (!activity) {
        eng::Log::Info("analytics (not sent): SetTkUserName(\"%s\")", _name.c_str());
        return;
    }
#ifdef ROOMLOCK_JNI_CALLS
    CallWithString(activity, "SetTkUserName", _name);
#endif
}

void TalkingDataManager::TkGetVirtualMonney(double num, const std::string& origin) {
    Call("GetVirtualMonney", {num, origin});
}

void TalkingDataManager::TkUseVirtualMonney(const std::string& origin, int num, double price) {
    // The C++ types given here choose the Java overload: string, int, double looks up
    // "(Ljava/lang/String;ID)V". Changing a parameter type changes the method searched for.
    Call("UseVirtualMonney", {origin, num, price});
}

void TalkingDataManager::TkEvent(const std::string& eventKey, const std::string& eventValue) {
    Call("TkEvent", {eventKey, eventValue});
}

// Builds the JNI signature and the argument array side by side from the variant types, then calls
// the static method of that name. A method Java does not have is dropped without a log line, since
// the JNI branch returns before the log.
void TalkingDataManager::Call(const std::string& methodName, const std::vector<Arg>& args) {
#ifdef ROOMLOCK_JNI_CALLS
    auto* env = static_cast<JNIEnv*>(JniBridge::Env());
    if (env && TkAndroidObject) {
        std::string sig = "(";
        std::vector<jvalue> values(args.size());
        std::vector<jstring> strings;
        for (size_t i = 0; i < args.size(); i++) {
            if (auto* n = std::get_if<int>(&args[i])) {
                sig += "I";
                values[i].i = *n;
            } else if (auto* d = std::get_if<double>(&args[i])) {
                sig += "D";
                values[i].d = *d;
            } else {
                sig += "Ljava/lang/String;";
                jstring s = env->NewStringUTF(std::get<std::string>(args[i]).c_str());
                // Kept so the references stay valid through the call and can be freed after it.
                strings.push_back(s);
                values[i].l = s;
            }
        }
        sig += ")V";
        // The methods are static, so the held object serves only to reach its class.
        jclass cls = env->GetObjectClass(static_cast<jobject>(TkAndroidObject->Get()));
        jmethodID m = cls ? env->GetStaticMethodID(cls, methodName.c_str(), sig.c_str()) : nullptr;
        // The array form is used because the number of arguments is known only at run time.
        if (m) env->CallStaticVoidMethodA(cls, m, values.data());
        env->ExceptionClear();
        for (jstring s : strings)
            if (s) env->DeleteLocalRef(s);
        if (cls) env->DeleteLocalRef(cls);
        return;
    }
#endif
    eng::Log::Info("analytics (not sent): %s", Describe(methodName, args).c_str());
}

}  // namespace game
