#pragma once
// RawImage: any texture, or a camera's render texture, in the element's rectangle.
// uvRect (x, y, w, h) picks the part shown, with y measured from the bottom of the texture.
#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Texture;
class RenderTexture;

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    std::shared_ptr<RenderTexture> renderTexture;  // takes precedence when set
    Vec4 uvRect{0, 0, 1, 1};

    void Populate(UiMeshBuilder& mb, const Rect& rect) override;
};

}  // namespace eng
