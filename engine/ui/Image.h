#pragma once
// Image: a sprite (or plain colour when it has none) in the element's rectangle.
// Simple stretches the sprite (keeping its aspect with preserveAspect, placed by the pivot);
// Sliced keeps the sprite's borders at their pixel size and stretches the middle (borders
// shrink evenly when the rectangle is smaller than they are); Filled shows fillAmount of the
// sprite from fillOrigin, horizontally or vertically. Tiled is drawn as Simple.
#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;  // "imageType" in scene files
    bool preserveAspect = false;
    bool fillCenter = true;  // Sliced: draw the middle
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;      // 0 left / bottom, 1 right / top
    float fillAmount = 1;    // 0..1

    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    void Populate(UiMeshBuilder& mb, const Rect& rect) override;
};

}  // namespace eng
