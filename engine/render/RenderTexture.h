#pragma once
// A texture a camera renders into and the UI can show. The renderer owns the GPU side.
#include <memory>

#include "engine/asset/Resource.h"

namespace eng {

class RenderTexture : public Resource {
public:
    RenderTexture(int w, int h) : width(w), height(h) {}
    int width;
    int height;
    std::shared_ptr<void> gpu;  // created by the renderer on first use
};

}  // namespace eng
