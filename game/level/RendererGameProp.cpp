/*
 * Renders one prop model through its own camera into a texture and lets a single finger swing the
 * view. Awake finds the pivot and camera and sizes the texture; SetData must follow before Start,
 * which takes the model from the level's cache or instantiates it and has FrameModel fit it.
 * Update turns only the pivot. OnDestroy reads cachedModel to decide whether the model is hidden
 * or destroyed.
 */
#include "game/level/RendererGameProp.h"

#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/serialize/FieldIO.h"
#include "engine/serialize/Prefab.h"
#include "game/core/Util.h"
#include "game/data/GamePropData.h"
#include "game/level/PropFraming.h"
#include "game/level/LevelBaseControl.h"
#include "game/level/LevelManager.h"

namespace game {

namespace {
// The rig's camera sees only its own layer: the model joins it.
void SetLayerRecursively(eng::GameObject* obj, int layer) {
    obj->layer = layer;
    for (size_t i = 0; i < obj->ChildCount(); i++) SetLayerRecursively(obj->Child(i), layer);
}
}  // namespace

void RendererGameProp::Awake() {
    renderRoot = transform->Find("renderPos");
    eng::Transform* cam = renderRoot ? renderRoot->Find("RenderCamera") : nullptr;
    renderCamera = cam ? cam->gameObject->GetComponent<eng::Camera>() : nullptr;
    if (!renderRoot || !renderCamera) {
        eng::Log::Error("RendererGameProp: needs \"renderPos\" with a camera on \"RenderCamera\"");
    } else {
        auto& target = renderCamera->targetTexture;
        if (!target) target = std::make_shared<eng::RenderTexture>(eng::Screen::width(), eng::Screen::height());
        // An existing texture is resized in place, so whoever shares the pointer keeps the same
        // object. FrameModel later takes the picture's aspect from this size.
        if (target->width != eng::Screen::width()) target->width = eng::Screen::width();
        if (target->height != eng::Screen::height()) target->height = eng::Screen::height();
    }
    if (auto* levels = LevelManager::Instance()) curLevelControl = levels->GetCurLevelControl();
}

void RendererGameProp::SetData(std::shared_ptr<GamePropData> gamePropData) { this->gamePropData = std::move(gamePropData); }

void RendererGameProp::Start() {
    if (!gamePropData || !renderRoot) return;
    const std::string& path = gamePropData->renderPath;
    // Without a level there is no cache: the model is made fresh and destroyed with the rig, even
    // for a prop that cannot be taken.
    LevelBaseControl* level = curLevelControl.Get();
    eng::GameObject* model = level ? level->GetRenderObj(path) : nullptr;
    if (!model) {
        eng::Log::Error("不存在渲染物体 重新生成！！！！！！！！！");
        model = eng::Instantiate(Util::GetGameObjectByPath(path), nullptr);
        if (!model) return;
        if (!gamePropData->isCanGet && level) {
            // Saving and the flag belong together: without the flag OnDestroy would destroy a
            // model the level still holds.
            level->SaveRenderObj(path, model);
            cachedModel = true;
        }
    } else {
        cachedModel = true;
    }
    SetLayerRecursively(model, gameObject->layer);
    model->transform()->SetPosition(renderRoot->position());
    // A cached model was switched off when the previous rig was destroyed.
    model->SetActive(true);
    curRenderObj = model;
    FrameModel(model);
}

void RendererGameProp::FrameModel(eng::GameObject* model) {
    // Props are shown at a size that fills the picture (a coin is not a speck, a chainsaw does
    // not spill over) and from the side their icon shows.
    eng::Camera* cam = renderCamera;
    if (!cam || !renderRoot) return;
    eng::Quat side = PropFraming::PivotRotation(PropFraming::ViewOf(gamePropData->spriteName));
    // The pivot has to be turned before Fit, which measures the model's outline along the pivot's
    // world axes.
    renderRoot->SetLocalRotation(side);
    PropLens lens;
    // The camera is the pivot's child, so this length stays the same however the pivot is turned.
    lens.distance = glm::length(cam->transform->localPosition());
    lens.fovY = cam->fieldOfView;
    if (const auto& target = cam->targetTexture; target && target->height > 0)
        lens.aspect = static_cast<float>(target->width) / static_cast<float>(target->height);
    // Fit multiplies the scale the model already has. A cached model that was fitted before
    // through the same lens gets a factor of about 1, so repeated looks do not make it grow or
    // shrink.
    if (!PropFraming::Fit(model, renderRoot->position(), renderRoot->rotation(), lens))
        eng::Log::Warning("prop panel: \"%s\" draws nothing to fit", gamePropData->renderPath.c_str());
}

void RendererGameProp::Update() {
    if (!curRenderObj || !renderRoot) return;
    if (eng::Input::touchCount() != 1) return;
    eng::Vec2 d = eng::Input::GetTouch(0).deltaPosition;
    // deltaPosition is already the movement of this frame, so a fixed step is used instead of the
    // frame time: the same drag gives the same turn at any frame rate.
    float k = touchControlSpeed * eng::DRAG_REFERENCE_STEP;
    renderRoot->Rotate(eng::Vec3(-d.y * k, d.x * k, 0), eng::Space::Self);
}

void RendererGameProp::OnDestroy() {
    eng::GameObject* model = curRenderObj.Get();
    if (!model) return;
    // Models the level keeps wait switched off for the next look; the others go.
    if (cachedModel) model->SetActive(false);
    else eng::Destroy(model);
}

ENG_REGISTER_COMPONENT(RendererGameProp, ENG_NO_BASE, ENG_FIELD(RendererGameProp, mouseControlSpeed),
                       ENG_FIELD(RendererGameProp, touchControlSpeed));

}  // namespace game
