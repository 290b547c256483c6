// The JNI plugin against a real Java VM: a stand-in plugin class (tests/fixtures/native) and the
// game's answer proxy are compiled with javac at run time; the plugin answers on its own thread
// and the answers must reach the game on the main loop, in order.
#include <gtest/gtest.h>

#include "game/native/JniBridge.h"
#include "game/native/JniPlugin.h"
#include "game/native/MainPool.h"
#include "game/native/SDK.h"
#include "game/native/TalkingDataManager.h"
#include "tests/game/native_test_env.h"

#ifdef ROOMLOCK_HAVE_JNI
#include <jni.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/scene/GameObject.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

const std::vector<std::string>& JavaSources() {
    static const std::vector<std::string> files = {
        ROOMLOCK_TEST_FIXTURES "/native/com/zembra/plugins/PluginAPI.java",
        ROOMLOCK_TEST_FIXTURES "/native/com/zembra/plugins/callbacks/BooleanResultCB.java",
        ROOMLOCK_TEST_FIXTURES "/native/com/orvane/baseproject/TalkingDataClass.java",
        ROOMLOCK_TEST_FIXTURES "/../../game/native/java/com/roomlock/nativebridge/NativeBooleanResultCB.java",
    };
    return files;
}

// The compiled classes, made once per version of the sources (each test runs in a process of
// its own, several at a time): compiled into a private folder, then renamed into place.
std::string ClassDir(std::string& why) {
    if (std::system("command -v javac >/dev/null 2>&1") != 0) {
        why = "javac is not on PATH";
        return {};
    }
    size_t key = 0;
    for (auto& f : JavaSources()) {
        std::error_code ec;
        auto t = fs::last_write_time(f, ec).time_since_epoch().count();
        key = key * 1000003u ^ std::hash<std::string>{}(f + std::to_string(t) + std::to_string(fs::file_size(f, ec)));
    }
    fs::path base = fs::path(ROOMLOCK_BUILD_DIR) / "native-java";
    fs::path dir = base / ("classes-" + std::to_string(key));
    if (fs::exists(dir / "com/zembra/plugins/PluginAPI.class")) return dir.string();
    fs::create_directories(base);
    std::string tmpl = (base / "tmp-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        why = "cannot make a folder under " + base.string();
        return {};
    }
    std::string cmd = "javac -nowarn --release 11 -d '" + tmpl + "'";
    for (auto& f : JavaSources()) cmd += " '" + f + "'";
    cmd += " > '" + tmpl + "/javac.log' 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::ifstream log(tmpl + "/javac.log");
        why = "javac failed: " + std::string(std::istreambuf_iterator<char>(log), {});
        return {};
    }
    std::error_code ec;
    fs::rename(tmpl, dir, ec);
    if (ec) fs::remove_all(tmpl, ec);  // another process was first
    return dir.string();
}

// One VM per process (JNI allows no second one); it lives until the process ends.
JavaVM* Vm(std::string& why) {
    static JavaVM* vm = nullptr;
    static std::string failure;
    if (vm || !failure.empty()) {
        why = failure;
        return vm;
    }
    std::string classes = ClassDir(failure);
    if (classes.empty()) {
        why = failure;
        return nullptr;
    }
    std::string cp = "-Djava.class.path=" + classes;
    JavaVMOption options[2];
    options[0].optionString = cp.data();
    options[1].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 2;
    args.options = options;
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
        vm = nullptr;
        failure = "JNI_CreateJavaVM failed";
    }
    why = failure;
    return vm;
}

class JniTest : public gametest::NativeTest {
protected:
    void SetUp() override {
        NativeTest::SetUp();
        std::string why;
        JavaVM* vm = Vm(why);
        if (!vm) GTEST_SKIP() << why;
        JniBridge::SetJavaVM(vm);
        SDK::SetBackend(NativeBackend::Jni);
    }
    void TearDown() override {
        SDK::SetBackend(NativeBackend::None);  // releases the class handles while the VM runs
        TalkingDataManager::TkAndroidObject.reset();
        JniBridge::SetJavaVM(nullptr);
        NativeTest::TearDown();
    }

    static JNIEnv* Env() { return static_cast<JNIEnv*>(JniBridge::Env()); }
    static int StaticInt(const char* cls, const char* field) {
        JNIEnv* env = Env();
        jclass c = env->FindClass(cls);
        int v = env->GetStaticIntField(c, env->GetStaticFieldID(c, field, "I"));
        env->DeleteLocalRef(c);
        return v;
    }
    static std::string StaticString(const char* cls, const char* field) {
        JNIEnv* env = Env();
        jclass c = env->FindClass(cls);
        auto s = static_cast<jstring>(env->GetStaticObjectField(c, env->GetStaticFieldID(c, field, "Ljava/lang/String;")));
        const char* chars = env->GetStringUTFChars(s, nullptr);
        std::string out = chars;
        env->ReleaseStringUTFChars(s, chars);
        env->DeleteLocalRef(s);
        env->DeleteLocalRef(c);
        return out;
    }
};

TEST_F(JniTest, AnswersFromThePluginsThreadReachTheMainLoopInOrder) {
    const int positions[] = {-1, -2, 3, -3, -1, -2};
    const bool expected[] = {true, false, true, true, true, false};
    std::vector<std::pair<int, bool>> delivered;
    for (int i = 0; i < 6; i++) {
        auto deliver = [&delivered, i](bool r) { delivered.emplace_back(i, r); };
        if (i % 2)
            SDK::playScreenAd(positions[i], deliver);
        else
            SDK::playVideoAd(positions[i], deliver);
    }
    EXPECT_TRUE(delivered.empty());  // nothing on the plugin's thread, nothing before a frame
    ASSERT_TRUE(RunUntilAnswered([&] { return delivered.size() >= 6; }));
    harness->Frames(3);  // the stray second answer of -3 must not show up
    ASSERT_EQ(delivered.size(), 6u);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(delivered[i].first, i);
        EXPECT_EQ(delivered[i].second, expected[i]) << "request " << i;
    }
    EXPECT_EQ(JniPlugin::WaitingAnswers(), 0u);
    EXPECT_EQ(StaticString("com/zembra/plugins/PluginAPI", "answerThreads"), "plugin-answers");

    bool native = false;
    SDK::playNative(7, 1, 2, 300, 200, [&](bool r) { native = r; });
    EXPECT_TRUE(RunUntilAnswered([&] { return native; }));
}

TEST_F(JniTest, StaticCallsPassTheirArgumentsAndFailuresAreSwallowed) {
    EXPECT_EQ(SDK::GetChannel(), "0001007");
    EXPECT_EQ(SDK::getUid(), "uid-jvm");
    EXPECT_TRUE(SDK::checkCanPlayVideoAtPos(-2));
    EXPECT_FALSE(SDK::checkCanPlayVideoAtPos(4));
    int banners = StaticInt("com/zembra/plugins/PluginAPI", "banners");
    SDK::showBanner();
    SDK::hideBanner();
    SDK::hideNative();
    SDK::exitGame();
    EXPECT_EQ(StaticInt("com/zembra/plugins/PluginAPI", "banners"), banners + 1);
    SDK::sendEvent("level", "3");
    EXPECT_EQ(StaticString("com/zembra/plugins/PluginAPI", "lastEvent"), "level=3");
    SDK::sendEvent("boom", "x");  // throws on the Java side

    std::vector<bool> answers;
    SDK::playVideoAd(99, [&](bool r) { answers.push_back(r); });  // throws on the Java side
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(JniPlugin::WaitingAnswers(), 0u);
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_EQ(JniBridge::FindClass("com.zembra.plugins.NoSuchClass"), nullptr);
    EXPECT_FALSE(Env()->ExceptionCheck());
}

TEST_F(JniTest, AnalyticsCallsReachTheAnalyticsClassInOrderAndTypes) {
    auto* tk = eng::GameObject::Create("TalkingData")->AddComponent<TalkingDataManager>();
    harness->Frame();  // the analytics object is made before the first frame
    ASSERT_NE(TalkingDataManager::TkAndroidObject, nullptr);
    EXPECT_EQ(StaticInt("com/orvane/baseproject/TalkingDataClass", "made"), 1);
    tk->TkGetVirtualMonney(2.5, "shop");
    tk->TkUseVirtualMonney("hint", 3, 1.25);
    tk->TkEvent(TalkingDataManager::TK_WIN_GAME, "level2");
    tk->Call("NoSuchMethod", {1});
    EXPECT_EQ(StaticString("com/orvane/baseproject/TalkingDataClass", "calls"),
              "GetVirtualMonney(2.5,shop);UseVirtualMonney(hint,3,1.25);TkEvent(TK_WIN_GAME,level2);");
    EXPECT_FALSE(Env()->ExceptionCheck());
}

}  // namespace

#endif  // ROOMLOCK_HAVE_JNI

namespace {

// Without a Java VM (the desktop), the JNI plugin is simply unavailable and analytics only log.
class NoVmTest : public gametest::NativeTest {};

TEST_F(NoVmTest, WithoutAVmThePluginIsUnavailableAndAnalyticsSendNothing) {
    game::JniBridge::SetJavaVM(nullptr);
    game::SDK::SetBackend(game::NativeBackend::Jni);
    bool answer = true;
    game::SDK::playVideoAd(-1, [&](bool r) { answer = r; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(game::SDK::GetChannel(), "");
    auto* tk = eng::GameObject::Create("TalkingData")->AddComponent<game::TalkingDataManager>();
    harness->Frame();
    EXPECT_EQ(game::TalkingDataManager::TkAndroidObject, nullptr);
    tk->TkEvent("TK_PLAY_GAME", "1");
    EXPECT_EQ(LinesContaining("analytics (not sent): TkEvent(\"TK_PLAY_GAME\", \"1\")"), 1);
    EXPECT_EQ(LinesContaining("SetGameServer"), 1);
}

}  // namespace
