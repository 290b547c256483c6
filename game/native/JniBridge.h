#pragma once
// JniBridge: the Java VM the native bridge talks to, and the little it needs of JNI, kept out
// of the other headers. On Android the activity's native start-up hands over its VM (and the
// app's class loader, since threads made in native code only see system classes); tests start
// their own VM. Without a VM (the desktop) every look-up fails quietly.
//
// Java's answers reach the game through "com.roomlock.nativebridge.NativeBooleanResultCB"
// (game/native/java/), a Java class implementing the plugin's answer interface with one native
// method. An Android build compiles that file into the app next to the plugin's library; its
// native method is registered here when the plugin class is first looked up.
#include <memory>
#include <string>

namespace game {

// A global reference to a Java object or class; released when the last handle goes.
class JavaObject {
public:
    explicit JavaObject(void* globalRef) : ref_(globalRef) {}
    ~JavaObject();
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    void* Get() const { return ref_; }  // a jobject

private:
    void* ref_;
};

class JniBridge {
public:
    static constexpr const char* PROXY_CLASS = "com/roomlock/nativebridge/NativeBooleanResultCB";

    // `vm` is a JavaVM*; `classLoader` an optional jobject (any reference: a global one is kept).
    static void SetJavaVM(void* vm, void* classLoader = nullptr);
    static bool Available();
    // The JNIEnv* of this thread (attached when it is not yet), or null without a VM.
    static void* Env();
    // A class by its dotted or slashed name, or null (the Java exception cleared).
    static std::shared_ptr<JavaObject> FindClass(const std::string& name);
    // Clears a pending Java exception; answers whether there was one.
    static bool CheckAndClear();
};

}  // namespace game
