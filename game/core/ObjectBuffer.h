#pragma once
// ObjectBuffer: carried by every poolable object template. The pool sets `path`; with
// canDisabled the object recycles itself disabledTime seconds after each activation.
#include <string>

#include "engine/scene/Component.h"

namespace game {

class ObjectBuffer : public eng::Component {
public:
    std::string path;          // resource path the object was made from; set by the pool
    bool canDisabled = false;  // recycle itself a fixed time after each activation
    float disabledTime = 0;    // seconds

    void SetPath(const std::string& newPath) { path = newPath; }
    // Switches the object off and hands it to the pool's idle list of its path.
    void RecyclObjBuffer();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::InvokeId pendingRecycle_ = 0;
};

}  // namespace game
