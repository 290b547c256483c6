/*
 * Lends out scene objects by resource path and takes them back for reuse. GetObjByPath pops a
 * living object from the idle list of its path, or has CreateNewObj instantiate the template and
 * stamp the path on its ObjectBuffer. RecyclObjBuffer later files the object under that stamped
 * path, so the path must not change in between. Only idle objects are listed; those in use are not
 * tracked.
 */
#include "game/core/ObjectBufferPool.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "game/core/ObjectBuffer.h"
#include "game/core/Util.h"

namespace game {

void ObjectBufferPool::Awake() { Instance = this; }

eng::GameObject* ObjectBufferPool::GetObjByPath(const std::string& path, eng::Transform* parent) {
    auto it = objectDic.find(path);
    if (it != objectDic.end()) {
        auto& idle = it->second;
        while (!idle.empty()) {
            eng::GameObject* obj = idle.back().Get();
            // Popped before the test, so a reference to a destroyed object is dropped for good.
            idle.pop_back();
            if (!obj) continue;  // destroyed while idle
            // The parent is set before activation, so OnEnable already runs under the new parent.
            obj->transform()->SetParent(parent);
            obj->SetActive(true);
            return obj;
        }
    }
    return CreateNewObj(path, parent);
}

eng::GameObject* ObjectBufferPool::CreateNewObj(const std::string& path, eng::Transform* parent) {
    auto prefab = Util::GetGameObjectByPath(path);
    if (!prefab) return nullptr;
    eng::GameObject* obj = eng::Instantiate(prefab, parent);
    if (!obj) return nullptr;
    if (auto* buffer = obj->GetComponent<ObjectBuffer>())
        buffer->SetPath(path);
    else
        eng::Log::Error("ObjectBufferPool: the template '%s' has no ObjectBuffer, so its copies cannot be reused",
                        path.c_str());
    return obj;
}

// Does not switch the object off; ObjectBuffer::RecyclObjBuffer does that before it calls here.
void ObjectBufferPool::RecyclObjBuffer(ObjectBuffer* objBuffer) {
    if (!objBuffer) return;
    auto& idle = objectDic[objBuffer->path];
    eng::GameObject* obj = objBuffer->gameObject;
    // A second entry would let two callers receive the same object.
    if (std::find(idle.begin(), idle.end(), obj) == idle.end()) idle.emplace_back(obj);
}

void ObjectBufferPool::RemoveBuffer(ObjectBuffer* objBuffer) {
    if (!objBuffer) return;
    auto it = objectDic.find(objBuffer->path);
    if (it == objectDic.end()) return;
    eng::GameObject* obj = objBuffer->gameObject;
    // Also sweeps out references to objects that are already gone.
    std::erase_if(it->second, [obj](const eng::Ref<eng::GameObject>& r) { return r.Get() == obj || !r; });
}

size_t ObjectBufferPool::IdleCount(const std::string& path) const {
    auto it = objectDic.find(path);
    if (it == objectDic.end()) return 0;
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](auto& r) { return bool(r); }));
}

ENG_REGISTER_COMPONENT(ObjectBufferPool, ENG_NO_BASE);

}  // namespace game
