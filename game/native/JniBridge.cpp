/*
 * Keeps one Java VM and an optional class loader for the process and turns JNI look-ups into owned
 * handles. SetJavaVM has to run first; until then Env is null and FindClass finds nothing. Callers
 * on other threads are attached when they first ask for an environment. Builds without JNI get
 * empty versions of the same functions.
 */
#include "game/native/JniBridge.h"

#if defined(ROOMLOCK_HAVE_JNI) || defined(__ANDROID__)
#include <jni.h>

#include <algorithm>
#include <mutex>

namespace game {

namespace {

// Guards the three globals below. It is not recursive, so code holding it calls EnvOf, because Env
// would lock it again.
std::mutex gLock;
JavaVM* gVm = nullptr;
jobject gLoader = nullptr;        // global reference
jmethodID gLoadClass = nullptr;   // ClassLoader.loadClass

JNIEnv* EnvOf(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_EDETACHED && vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    // After a successful attach, got still holds JNI_EDETACHED, so that value counts as success
    // here.
    return got == JNI_OK || got == JNI_EDETACHED ? env : nullptr;
}

}  // namespace

// The last handle may go on any thread, since Env attaches the caller if needed.
JavaObject::~JavaObject() {
    if (!ref_) return;
    if (auto* env = static_cast<JNIEnv*>(JniBridge::Env())) env->DeleteGlobalRef(static_cast<jobject>(ref_));
}

void JniBridge::SetJavaVM(void* vm, void* classLoader) {
    std::lock_guard guard(gLock);
    gVm = static_cast<JavaVM*>(vm);
    gLoader = nullptr;
    gLoadClass = nullptr;
    JNIEnv* env = EnvOf(gVm);
    if (!env || !classLoader) return;
    jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (!loaderClass) {
        env->ExceptionClear();
        return;
    }
    gLoadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    env->DeleteLocalRef(loaderClass);
    if (!gLoadClass) {
        env->ExceptionClear();
        return;
    }
    // Set last, so a non-null gLoader implies a valid gLoadClass; FindClass relies on this and
    // tests only the loader.
    gLoader = env->NewGlobalRef(static_cast<jobject>(classLoader));
}

bool JniBridge::Available() {
    std::lock_guard guard(gLock);
    return gVm != nullptr;
}

void* JniBridge::Env() {
    std::lock_guard guard(gLock);
    return EnvOf(gVm);
}

bool JniBridge::CheckAndClear() {
    auto* env = static_cast<JNIEnv*>(Env());
    if (!env || !env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

std::shared_ptr<JavaObject> JniBridge::FindClass(const std::string& name) {
    auto* env = static_cast<JNIEnv*>(Env());
    if (!env) return nullptr;
    jobject loader;
    jmethodID loadClass;
    {
        // Both are copied as a pair and the lock released before calling into Java, which may run
        // code that comes back to this bridge.
        std::lock_guard guard(gLock);
        loader = gLoader;
        loadClass = gLoadClass;
    }
    jclass found = nullptr;
    if (loader) {
        std::string dotted = name;
        // ClassLoader.loadClass wants dots, JNI's FindClass slashes; each branch converts, so
        // a/b/C and a.b.C both work.
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        jstring jname = env->NewStringUTF(dotted.c_str());
        found = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, jname));
        env->DeleteLocalRef(jname);
    } else {
        std::string slashed = name;
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        found = env->FindClass(slashed.c_str());
    }
    // Cleared before NewGlobalRef, which must not be called with an exception pending.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (found) env->DeleteLocalRef(found);
        return nullptr;
    }
    if (!found) return nullptr;
    auto handle = std::make_shared<JavaObject>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    return handle;
}

}  // namespace game

#else  // no JNI in this build: nothing is ever reachable

namespace game {

JavaObject::~JavaObject() = default;
void JniBridge::SetJavaVM(void*, void*) {}
bool JniBridge::Available() { return false; }
void* JniBridge::Env() { return nullptr; }
bool JniBridge::CheckAndClear() { return false; }
std::shared_ptr<JavaObject> JniBridge::FindClass(const std::string&) { return nullptr; }

}  // namespace game

#endif
