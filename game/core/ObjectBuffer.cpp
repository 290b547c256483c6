#include "game/core/ObjectBuffer.h"

#include "engine/serialize/FieldIO.h"
#include "game/core/ObjectBufferPool.h"

namespace game {

void ObjectBuffer::OnEnable() {
    if (canDisabled) pendingRecycle_ = Invoke([this] { RecyclObjBuffer(); }, disabledTime);
}

void ObjectBuffer::OnDisable() {
    // Switched off by any means: the automatic recycle of this activation is void, so the
    // object never lands in an idle list twice.
    CancelInvoke(pendingRecycle_);
    pendingRecycle_ = 0;
}

void ObjectBuffer::RecyclObjBuffer() {
    gameObject->SetActive(false);
    if (auto* pool = ObjectBufferPool::Instance.Get())
        pool->RecyclObjBuffer(this);
    else
        eng::Log::Error("ObjectBuffer '%s': no ObjectBufferPool in the scene to take it back", path.c_str());
}

void ObjectBuffer::OnDestroy() {
    if (auto* pool = ObjectBufferPool::Instance.Get()) pool->RemoveBuffer(this);
}

ENG_REGISTER_COMPONENT(ObjectBuffer, ENG_NO_BASE, ENG_FIELD(ObjectBuffer, path), ENG_FIELD(ObjectBuffer, canDisabled),
                       ENG_FIELD(ObjectBuffer, disabledTime));

}  // namespace game
