/*
 * Runs scene changes through a queue of requests. A request's file is read on a worker thread, or
 * on the main thread in the browser, and Update later swaps in the scene at the head of the queue.
 * The worker hands its result over through the request's asset and atomic flags, and Finish must
 * run before the asset is used, because it joins the worker or does the read itself. LoadScene
 * takes the same steps at once, without waiting for Update.
 */
#include "engine/serialize/SceneManager.h"

#include <algorithm>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/serialize/Prefab.h"

namespace eng {

namespace {
std::vector<std::shared_ptr<AsyncOperation>> gOps;
std::vector<std::function<void(const std::string&)>> gListeners;
bool gDeterministic = false;
SceneManager::SceneSource gSource;
std::string ScenePath(const std::string& name) { return "Scenes/" + name; }
}  // namespace

float AsyncOperation::progress() const {
    if (done_) return 1.0f;
    return loaded_ ? 0.9f : 0.0f;
}

bool SceneManager::SceneExists(const std::string& name) {
    return Resources::FindFile(ScenePath(name), SceneAsset::Extensions()).has_value() ||
           (gSource.hasPackage && gSource.hasPackage(name));
}

namespace {
void ReadScene(AsyncOperation* op, std::shared_ptr<SceneAsset>& asset, std::atomic<bool>& failed, std::atomic<bool>& loaded) {
    asset = Resources::Load<SceneAsset>(ScenePath(op->sceneName()));
    if (!asset) failed = true;
    // loaded is set last, so whoever sees it true also sees the final asset and failed.
    loaded = true;
}
}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
#ifndef __EMSCRIPTEN__
    AsyncOperation* raw = op.get();
    op->worker_ = std::thread([raw] { ReadScene(raw, raw->asset_, raw->failed_, raw->loaded_); });
#endif
    // In the browser there are no threads: Update reads the file on the main thread once its
    // package is in (the scene source), the frame after the request.
    gOps.push_back(op);
    return op;
}

void SceneManager::Finish(AsyncOperation& op) {
    // A repeated call does nothing: the worker is no longer joinable and loaded_ is set. LoadScene
    // relies on this, since Activate calls Finish again.
    if (op.worker_.joinable()) op.worker_.join();
    else if (!op.loaded_) ReadScene(&op, op.asset_, op.failed_, op.loaded_);
}

void SceneManager::Activate(AsyncOperation& op) {
    Finish(op);
    // A failed request is done too, so code that waits on isDone goes on; failed() tells the two
    // apart.
    op.done_ = true;
    if (op.failed_) {
        Log::Error("scene '%s' could not be loaded; staying in '%s'", op.name_.c_str(), GetActiveSceneName().c_str());
        return;
    }
    Scene* scene = World::Get().ReplaceActiveScene(op.name_);
    BuildScene(*op.asset_, scene);
    for (size_t i = 0; i < gListeners.size(); i++) gListeners[i](op.name_);
}

bool SceneManager::LoadScene(const std::string& name) {
    auto op = LoadSceneAsync(name);
    Finish(*op);
    // Left in the queue, the request would be activated a second time by Update.
    gOps.erase(std::remove(gOps.begin(), gOps.end(), op), gOps.end());
    Activate(*op);
    return !op->failed_;
}

std::string SceneManager::GetActiveSceneName() { return World::Get().ActiveScene()->name(); }

void SceneManager::Update() {
    // One activation per frame, in request order.
    for (size_t i = 0; i < gOps.size(); i++) {
        auto op = gOps[i];
        if (gDeterministic && op->worker_.joinable()) op->worker_.join();
#ifdef __EMSCRIPTEN__
        if (!op->loaded_ && (!gSource.ready || gSource.ready(op->name_))) Finish(*op);
#endif
        if (!op->loaded_) break;
        // A held request also holds up those behind it; a failed one needs no permission.
        if (!op->failed_ && !op->allowSceneActivation) break;
        // Taken out before Activate, whose listeners may queue new requests; the local op keeps it
        // alive.
        gOps.erase(gOps.begin() + static_cast<long>(i));
        Activate(*op);
        break;
    }
}

void SceneManager::SetSceneSource(SceneSource source) { gSource = std::move(source); }

void SceneManager::Reset() {
    for (auto& op : gOps)
        if (op->worker_.joinable()) op->worker_.join();
    gOps.clear();
    gListeners.clear();
}

void SceneManager::SetDeterministic(bool on) { gDeterministic = on; }
bool SceneManager::IsDeterministic() { return gDeterministic; }

void SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> fn) { gListeners.push_back(std::move(fn)); }

}  // namespace eng
