#pragma once
// ObjectBufferPool: reuses frequently shown objects by resource path instead of creating and
// destroying them; reuse is last in, first out. A component in a scene; the last created pool
// is the one everybody uses.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/scene/Component.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

namespace game {

class ObjectBuffer;

class ObjectBufferPool : public eng::Component {
public:
    static inline eng::Ref<ObjectBufferPool> Instance;

    // An idle object made from path (the last recycled), or a new copy.
    eng::GameObject* GetObjByPath(const std::string& path, eng::Transform* parent);
    // Always a new copy of the template at path; null (logged) when there is none.
    eng::GameObject* CreateNewObj(const std::string& path, eng::Transform* parent);
    void RecyclObjBuffer(ObjectBuffer* objBuffer);
    void RemoveBuffer(ObjectBuffer* objBuffer);

    size_t IdleCount(const std::string& path) const;

protected:
    void Awake() override;

private:
    std::map<std::string, std::vector<eng::Ref<eng::GameObject>>> objectDic;
};

}  // namespace game
