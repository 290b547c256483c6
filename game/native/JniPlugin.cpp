/*
 * Forwards game calls to static Java methods and brings advert answers back to native callbacks.
 * An advert request stores its callback in a table under a fresh id, builds a Java proxy with that
 * id and hands the proxy to the Java method. The answer comes in through NativeOnResult, which
 * takes the callback out by id and runs it; a request whose call fails is taken out at once.
 * Create has to bind that native method to the proxy class before adverts can work. Builds without
 * JNI get stubs that reach nothing.
 */
#include "game/native/JniPlugin.h"

#include "game/native/AdPlayCallback.h"
#include "game/native/JniBridge.h"

#if defined(ROOMLOCK_HAVE_JNI) || defined(__ANDROID__)
#include <jni.h>

#include <mutex>
#include <unordered_map>

namespace game {

namespace {

// Spliced into the advert signatures, so "(I" + CB_SIG + ")V" means one int and one callback
// object, returning void.
constexpr const char* CB_SIG = "Lcom/zembra/plugins/callbacks/BooleanResultCB;";

// Requests waiting for their answer, by the id their Java proxy carries.
std::mutex gAnswersLock;
// Java holds only a number, so this table is what keeps a waiting callback alive. It belongs to no
// JniPlugin, so answers still find their callback after the plugin object is gone.
std::unordered_map<jlong, std::shared_ptr<AdPlayCallback>> gAnswers;
// Counts up under the lock and is not wound back, so a late answer cannot hit the callback of a
// newer request.
jlong gNextId = 1;

jlong Register(std::shared_ptr<AdPlayCallback> callback) {
    std::lock_guard guard(gAnswersLock);
    jlong id = gNextId++;
    gAnswers.emplace(id, std::move(callback));
    return id;
}

// Look-up and removal share one lock, so of two answers racing on the same id only one gets the
// callback. It is returned rather than run here, which leaves the lock free while it runs; the
// mutex is not recursive.
std::shared_ptr<AdPlayCallback> Take(jlong id) {
    std::lock_guard guard(gAnswersLock);
    auto it = gAnswers.find(id);
    if (it == gAnswers.end()) return nullptr;
    auto callback = std::move(it->second);
    gAnswers.erase(it);
    return callback;
}

// NativeBooleanResultCB.nativeOnResult(long, boolean), on any Java thread. A second answer to
// one request finds nothing and is dropped.
void JNICALL NativeOnResult(JNIEnv*, jclass, jlong id, jboolean ret) {
    if (auto callback = Take(id)) callback->OnResult(ret == JNI_TRUE);
}

// A JNIEnv belongs to one thread, so it is fetched for each call and not stored.
JNIEnv* Env() { return static_cast<JNIEnv*>(JniBridge::Env()); }
// Does not test for null: callers must pass a class that was found.
jclass Cls(const std::shared_ptr<JavaObject>& c) { return static_cast<jclass>(c->Get()); }

jmethodID StaticMethod(JNIEnv* env, jclass cls, const char* name, const char* sig) {
    jmethodID m = env->GetStaticMethodID(cls, name, sig);
    // A failed look-up leaves a Java exception pending, and most JNI calls are not allowed until
    // it is cleared.
    if (!m || env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    return m;
}

// The arguments go through C varargs, where nothing checks them against `sig`. Pass exact JNI
// types in signature order, which is why callers cast int to jint.
template <class... A>
bool CallVoid(const std::shared_ptr<JavaObject>& cls, const char* name, const char* sig, A... args) {
    JNIEnv* env = Env();
    if (!env) return false;
    jmethodID m = StaticMethod(env, Cls(cls), name, sig);
    if (!m) return false;
    env->CallStaticVoidMethod(Cls(cls), m, args...);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    return true;
}

std::optional<std::string> CallString(const std::shared_ptr<JavaObject>& cls, const char* name) {
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    jmethodID m = StaticMethod(env, Cls(cls), name, "()Ljava/lang/String;");
    if (!m) return std::nullopt;
    auto s = static_cast<jstring>(env->CallStaticObjectMethod(Cls(cls), m));
    // Checked before `s` is used, since the result means nothing after an exception. nullopt says
    // the call failed, as opposed to an empty string.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    std::string out;
    if (s) {
        if (const char* chars = env->GetStringUTFChars(s, nullptr)) {
            out = chars;
            env->ReleaseStringUTFChars(s, chars);
        }
        // Local references are freed by hand because a native thread that stays attached may not
        // return to Java, which is what would free them.
        env->DeleteLocalRef(s);
    }
    return out;  // a null String reads as empty
}

// Calls `call` with a new answer proxy for `callback`; forgets the request when it failed.
template <class F>
bool WithProxy(const std::shared_ptr<JavaObject>& proxyClass, std::shared_ptr<AdPlayCallback> callback, F call) {
    JNIEnv* env = Env();
    // Nothing is registered yet on these early returns, so there is no entry to take back.
    if (!env || !proxyClass) return false;
    jmethodID ctor = env->GetMethodID(Cls(proxyClass), "<init>", "(J)V");
    if (!ctor) {
        env->ExceptionClear();
        return false;
    }
    // Registered before the Java call because the answer may arrive on another thread while that
    // call is still running.
    jlong id = Register(std::move(callback));
    jobject proxy = env->NewObject(Cls(proxyClass), ctor, id);
    if (!proxy || env->ExceptionCheck()) {
        env->ExceptionClear();
        Take(id);
        return false;
    }
    bool ok = call(proxy);
    env->DeleteLocalRef(proxy);
    // Removes the entry so that a later answer is dropped. If the answer has already come, Take
    // simply finds nothing.
    if (!ok) Take(id);
    return ok;
}

}  // namespace

std::unique_ptr<NativePlugin> JniPlugin::Create() {
    auto plugin = JniBridge::FindClass(PLUGIN_CLASS);
    if (!plugin) return nullptr;
    auto proxy = JniBridge::FindClass(JniBridge::PROXY_CLASS);
    if (proxy) {
        JNIEnv* env = Env();
        JNINativeMethod method{const_cast<char*>("nativeOnResult"), const_cast<char*>("(JZ)V"),
                               reinterpret_cast<void*>(&NativeOnResult)};
        // When binding fails only the proxy is given up: the plugin is still made, and calls that
        // need no answer keep working.
        if (!env || env->RegisterNatives(Cls(proxy), &method, 1) != JNI_OK) {
            if (env) env->ExceptionClear();
            proxy.reset();
        }
    }
    return std::make_unique<JniPlugin>(std::move(plugin), std::move(proxy));
}

size_t JniPlugin::WaitingAnswers() {
    std::lock_guard guard(gAnswersLock);
    return gAnswers.size();
}

// Only stores the two classes; binding nativeOnResult is left to Create.
JniPlugin::JniPlugin(std::shared_ptr<JavaObject> pluginClass, std::shared_ptr<JavaObject> proxyClass)
    : class_(std::move(pluginClass)), proxyClass_(std::move(proxyClass)) {}

bool JniPlugin::exitGame() { return CallVoid(class_, "exitGame", "()V"); }

bool JniPlugin::playScreenOrVideo(int pos, std::shared_ptr<AdPlayCallback> callback) {
    std::string sig = std::string("(I") + CB_SIG + ")V";
    // WithProxy runs the lambda before it returns, so capturing the local `sig` by reference
    // holds.
    return WithProxy(proxyClass_, std::move(callback), [&](jobject proxy) {
        return CallVoid(class_, "playScreenOrVideo", sig.c_str(), static_cast<jint>(pos), proxy);
    });
}

bool JniPlugin::showBanner() { return CallVoid(class_, "showBanner", "()V"); }
bool JniPlugin::hideBanner() { return CallVoid(class_, "hideBanner", "()V"); }
bool JniPlugin::hideNative() { return CallVoid(class_, "hideNative", "()V"); }

bool JniPlugin::playNative(int pos, int xOfLeftBottom, int yOfLeftBottom, int width, int height,
                           std::shared_ptr<AdPlayCallback> callback) {
    std::string sig = std::string("(IIIII") + CB_SIG + ")V";
    return WithProxy(proxyClass_, std::move(callback), [&](jobject proxy) {
        return CallVoid(class_, "playNative", sig.c_str(), static_cast<jint>(pos), static_cast<jint>(xOfLeftBottom),
                        static_cast<jint>(yOfLeftBottom), static_cast<jint>(width), static_cast<jint>(height), proxy);
    });
}

std::optional<bool> JniPlugin::checkCanPlayAtPosition(int pos, int flag) {
    JNIEnv* env = Env();
    if (!env) return std::nullopt;
    jmethodID m = StaticMethod(env, Cls(class_), "checkCanPlayAtPosition", "(II)Z");
    if (!m) return std::nullopt;
    jboolean r = env->CallStaticBooleanMethod(Cls(class_), m, static_cast<jint>(pos), static_cast<jint>(flag));
    // A thrown exception gives nullopt, which keeps "the check failed" apart from a plain false.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return std::nullopt;
    }
    return r == JNI_TRUE;
}

std::optional<std::string> JniPlugin::getUid() { return CallString(class_, "getUid"); }

bool JniPlugin::sendEvent(const std::string& eventName, const std::string& eventValue) {
    JNIEnv* env = Env();
    if (!env) return false;
    jstring a = env->NewStringUTF(eventName.c_str());
    jstring b = env->NewStringUTF(eventValue.c_str());
    bool ok = a && b && CallVoid(class_, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;)V", a, b);
    // Also clears what a failed NewStringUTF left behind, in which case CallVoid was never
    // reached.
    env->ExceptionClear();
    if (a) env->DeleteLocalRef(a);
    if (b) env->DeleteLocalRef(b);
    return ok;
}

std::optional<std::string> JniPlugin::getChannel() { return CallString(class_, "getChannel"); }

}  // namespace game

#else  // no JNI in this build

namespace game {

std::unique_ptr<NativePlugin> JniPlugin::Create() { return nullptr; }
size_t JniPlugin::WaitingAnswers() { return 0; }
JniPlugin::JniPlugin(std::shared_ptr<JavaObject> pluginClass, std::shared_ptr<JavaObject> proxyClass)
    : class_(std::move(pluginClass)), proxyClass_(std::move(proxyClass)) {}
bool JniPlugin::exitGame() { return false; }
bool JniPlugin::playScreenOrVideo(int, std::shared_ptr<AdPlayCallback>) { return false; }
bool JniPlugin::showBanner() { return false; }
bool JniPlugin::hideBanner() { return false; }
bool JniPlugin::hideNative() { return false; }
bool JniPlugin::playNative(int, int, int, int, int, std::shared_ptr<AdPlayCallback>) { return false; }
std::optional<bool> JniPlugin::checkCanPlayAtPosition(int, int) { return std::nullopt; }
std::optional<std::string> JniPlugin::getUid() { return std::nullopt; }
bool JniPlugin::sendEvent(const std::string&, const std::string&) { return false; }
std::optional<std::string> JniPlugin::getChannel() { return std::nullopt; }

}  // namespace game

#endif
