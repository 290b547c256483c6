#pragma once
// Icons and contact-sheet pictures drawn by the engine's own renderer on a hidden GL context,
// so they look like the game: the model under an orthographic camera fitted to its outline,
// a three-point light, a transparent background. Where no GL context can be made (a machine
// without the off-screen driver) the software rasteriser draws them instead.
#include <string>
#include <vector>

#include "tools/icons/SoftRenderer.h"

namespace tools {

enum class IconRenderer { Auto, Gl, Soft };

class IconPainter {
public:
    // Auto: GL when a context can be made at this size, else software (said once on stderr).
    IconPainter(IconRenderer wanted, int size);
    ~IconPainter();
    bool usingGl() const { return gl_; }
    // The items framed as RenderFramed frames them.
    Image Render(const std::vector<DrawItem>& items, const IconView& view);

private:
    Image RenderGl(const std::vector<DrawItem>& items, const IconView& view);
    bool gl_ = false;
    int size_ = 256;
};

// Parses "auto", "gl" or "soft"; false for anything else.
bool ParseIconRenderer(const std::string& s, IconRenderer& out);

}  // namespace tools
