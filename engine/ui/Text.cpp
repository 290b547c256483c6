/*
 * Lays out a label's string and emits one quad per layout quad, keeping the results until
 * something they depend on changes. Populate asks layout() for the quads; layout() gathers the
 * fields into a TextSettings, compares it with the cached one and regenerates on a difference. The
 * preferred sizes have their own caches through Measured, with the parts of the box that do not
 * matter set to zero. Font version and glyph generation act as outside signals that cached data is
 * stale.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/FieldIO.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

namespace eng {

ENG_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
               {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
               {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
               {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
               {"LowerRight", TextAnchor::LowerRight})
ENG_ENUM_NAMES(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic},
               {"BoldAndItalic", FontStyle::BoldAndItalic})
ENG_ENUM_NAMES(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow})
ENG_ENUM_NAMES(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow})

ENG_REGISTER_COMPONENT(Text, Graphic, ENG_FIELD(Text, text), ENG_FIELD(Text, font), ENG_FIELD(Text, fontSize),
                       ENG_FIELD(Text, fontStyle), ENG_FIELD(Text, lineSpacing), ENG_FIELD(Text, supportRichText),
                       ENG_FIELD(Text, alignment), ENG_FIELD(Text, horizontalOverflow),
                       ENG_FIELD(Text, verticalOverflow), ENG_FIELD(Text, resizeTextForBestFit),
                       ENG_FIELD(Text, resizeTextMinSize), ENG_FIELD(Text, resizeTextMaxSize));

namespace {
// Decides whether a cached result may be reused, so it has to compare every field that
// Text::Settings fills. A setting added there but not here would leave the old layout on screen
// after a change. Floats are compared exactly, so even a tiny change of scale causes a new layout.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle && a.richText == b.richText &&
           a.alignment == b.alignment && a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.extents == b.extents &&
           a.pixelsPerUnit == b.pixelsPerUnit;
}
}  // namespace

float Text::PixelsPerUnit() const {
    if (!transform) return 1;
    // Screen pixels per local unit: the length of the local x axis on screen.
    const Mat4& m = transform->localToWorldMatrix();
    // Column 0 is the x axis, so rotation does not matter: (2, 0, 0) and (0, 2, 0) both give 2. A
    // scale of 0.0001 or less answers 1, which keeps a collapsed label from asking for a density
    // near zero.
    float s = glm::length(Vec3(m[0]));
    return s > 1e-4f ? s : 1;
}

TextSettings Text::Settings(Vec2 extents, float ppu) const {
    TextSettings st;
    st.font = font;
    st.fontSize = static_cast<float>(fontSize);
    st.fontStyle = fontStyle;
    st.richText = supportRichText;
    st.alignment = alignment;
    st.horizontalOverflow = horizontalOverflow;
    st.verticalOverflow = verticalOverflow;
    st.lineSpacing = lineSpacing;
    st.bestFit = resizeTextForBestFit;
    st.minSize = resizeTextMinSize;
    st.maxSize = resizeTextMaxSize;
    st.extents = extents;
    st.pixelsPerUnit = ppu;
    return st;
}

const TextLayoutResult& Text::layout() {
    RectTransform* rt = rectTransform();
    Vec2 extents = rt ? rt->size() : Vec2(0);
    TextSettings st = Settings(extents, PixelsPerUnit());
    // The glyph generation is checked as well as the font version because the cached quads hold
    // texture coordinates, which a reset of the glyph atlas makes stale.
    if (cacheValid_ && cacheText_ == text && SameSettings(st, cacheSettings_) &&
        cacheFontVersion_ == FontLibrary::version() && cacheGlyphGeneration_ == GlyphAtlas::generation())
        return cache_;
    TextLayout::Generate(text, st, cache_, true);
    cacheText_ = text;
    cacheSettings_ = st;
    cacheFontVersion_ = FontLibrary::version();
    cacheGlyphGeneration_ = GlyphAtlas::generation();  // after rasterising: a reset meanwhile shows next time
    cacheValid_ = true;
    return cache_;
}

// Shared by both preferred sizes; st is a copy, so zeroing parts of its box does not affect the
// caller. For heights, a box of 200x50 and one of 200x80 both become 200x0, and the second call
// reuses the first value.
float Text::Measured(Measure& m, TextSettings st, bool width) {
    // The preferred width does not depend on the box; the height only on its width.
    if (width) st.extents = Vec2(0);
    else st.extents.y = 0;
    // No glyph generation here: only a number is kept, no texture coordinates.
    if (m.valid && m.text == text && SameSettings(m.settings, st) && m.fontVersion == FontLibrary::version()) return m.value;
    m.value = width ? TextLayout::PreferredWidth(text, st) : TextLayout::PreferredHeight(text, st);
    m.text = text;
    m.settings = st;
    m.fontVersion = FontLibrary::version();
    m.valid = true;
    return m.value;
}

float Text::preferredWidth() {
    RectTransform* rt = rectTransform();
    // Width and height have separate caches, so asking for them in turn does not make each call
    // discard the other's result.
    return Measured(prefWidth_, Settings(rt ? rt->size() : Vec2(0), PixelsPerUnit()), true);
}

float Text::preferredHeight() {
    RectTransform* rt = rectTransform();
    return Measured(prefHeight_, Settings(rt ? rt->size() : Vec2(0), PixelsPerUnit()), false);
}

int Text::BestFitSizeFor(const std::string& other) {
    RectTransform* rt = rectTransform();
    TextSettings st = Settings(rt ? rt->size() : Vec2(0), PixelsPerUnit());
    // Forced on even if the label has best fit off. The result goes into a local, so the cached
    // layout of the label's own text stays valid.
    st.bestFit = true;
    TextLayoutResult r;
    TextLayout::Generate(other, st, r, false);
    // The cast drops any fraction, so 17.6 becomes 17 and the answer is never above the size that
    // was found.
    return static_cast<int>(r.fontSize);
}

void Text::Populate(UiMeshBuilder& mb, const Rect& rect) {
    if (text.empty()) return;
    const TextLayoutResult& r = layout();
    // Null means that no texture has been set yet, which differs from a quad whose texture is null
    // (plain white). The first quad therefore always calls SetTexture, and the texture of the
    // previous graphic cannot carry over. The pointer refers into r.quads, which does not change
    // during the loop.
    const std::shared_ptr<Texture>* current = nullptr;
    for (const TextQuad& q : r.quads) {
        if (!current || *current != q.texture) {
            mb.SetTexture(q.texture);
            current = &q.texture;
        }
        Color c = q.hasColor ? q.color : color;
        // A run with alpha 0.5 in a label with alpha 0.5 is drawn at 0.25.
        if (q.hasColor) c.a *= color.a;  // fading the label fades its coloured runs too
        // Quad positions are relative to the rectangle's lower corner. Textured ones snap to whole
        // pixels; untextured ones keep their exact place.
        if (q.texture) mb.PixelQuad(rect.min() + q.lo, rect.min() + q.hi, q.uvLo, q.uvHi, c);
        else mb.Quad(rect.min() + q.lo, rect.min() + q.hi, q.uvLo, q.uvHi, c);
    }
}

}  // namespace eng
