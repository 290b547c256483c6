#pragma once
// Scene loading by name ("start", "level1"): the file "Scenes/<name>.scene".
//
// LoadSceneAsync parses the file and loads its resources on a worker thread. The result
// waits until allowSceneActivation is true; then, in the frame's activation step, the old
// scene's objects (except those kept across loads) are destroyed and the new ones built.
// isDone becomes true after activation.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class SceneAsset;

class AsyncOperation {
public:
    ~AsyncOperation() {
        if (worker_.joinable()) worker_.join();
    }
    bool isDone() const { return done_; }
    float progress() const;  // 0..0.9 while loading, 0.9 when waiting for activation, 1 when done
    bool allowSceneActivation = true;
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    std::atomic<bool> loaded_{false};
    std::atomic<bool> failed_{false};
    bool done_ = false;
    std::shared_ptr<SceneAsset> asset_;
    std::thread worker_;
};

class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads and activates now (start-up, tests). False when the scene cannot be loaded.
    static bool LoadScene(const std::string& name);
    static std::string GetActiveSceneName();
    static bool SceneExists(const std::string& name);
    // Called once per frame by the engine (activation step).
    static void Update();
    static void Reset();
    // Called after every activation with the new scene's name.
    static void AddSceneLoadedListener(std::function<void(const std::string&)> fn);
    // Deterministic loading (tests, replays): the frame after a request waits for the worker,
    // so a load always finishes on the same frame whatever the machine's speed.
    static void SetDeterministic(bool on);
    // Other threads' answers (the advert plugin's) also arrive on a fixed frame in this mode.
    static bool IsDeterministic();

    // Where scenes come from besides the resource roots: the browser's level packages, fetched
    // on demand. The platform installs it once (it survives Reset); without one every scene
    // is on the file system and ready at once.
    struct SceneSource {
        std::function<bool(const std::string&)> ready;       // can it be read now (may start a fetch)
        std::function<bool(const std::string&)> hasPackage;  // comes from a package of its own
    };
    static void SetSceneSource(SceneSource source);

private:
    static void Activate(AsyncOperation& op);
    // The file read and the worker, if any, joined.
    static void Finish(AsyncOperation& op);
};

}  // namespace eng
