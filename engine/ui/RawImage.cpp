#include "engine/ui/RawImage.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/UiMesh.h"

namespace eng {

ENG_REGISTER_COMPONENT(RawImage, Graphic, ENG_FIELD(RawImage, texture), ENG_FIELD(RawImage, uvRect));

void RawImage::Populate(UiMeshBuilder& mb, const Rect& rect) {
    if (renderTexture) mb.SetRenderTexture(renderTexture);
    else mb.SetTexture(texture);
    // uvRect measures y from the bottom; our texture rows run from the top.
    Vec2 uvLo(uvRect.x, 1 - uvRect.y), uvHi(uvRect.x + uvRect.z, 1 - (uvRect.y + uvRect.w));
    mb.Quad(rect.min(), rect.max(), uvLo, uvHi, color);
}

}  // namespace eng
