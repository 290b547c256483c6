#pragma once
// Text: a label. Rich-text tags (see engine/text/RichText.h) are honoured when
// supportRichText is on and never shown; malformed markup shows as plain text. With
// resizeTextForBestFit the largest size in [resizeTextMinSize, resizeTextMaxSize] that fits
// the rectangle is used (long French and Portuguese strings shrink instead of spilling).
// The layout is cached and redone only when the text, a setting, the rectangle, the scale on
// screen or the language group changes.
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
public:
    std::string text;
    std::string font;  // resource path ("Fonts/RoomlockJP"); empty: the language group's faces
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    Text() { color = Color(0.196f, 0.196f, 0.196f, 1); }

    // Layout of the current text in the current rectangle.
    const TextLayoutResult& layout();
    float preferredWidth();
    float preferredHeight();
    // The size actually drawn (after best fit).
    float renderedFontSize() { return layout().fontSize; }
    // The size best fit would choose for another text in this label and rectangle (measured
    // only, nothing drawn): how panels pick one size that suits all their labels.
    int BestFitSizeFor(const std::string& other);

    void Populate(UiMeshBuilder& mb, const Rect& rect) override;

private:
    TextSettings Settings(Vec2 extents, float ppu) const;
    float PixelsPerUnit() const;
    TextLayoutResult cache_;
    TextSettings cacheSettings_;
    std::string cacheText_;
    uint64_t cacheFontVersion_ = 0, cacheGlyphGeneration_ = 0;
    bool cacheValid_ = false;
    struct Measure {
        std::string text;
        TextSettings settings;
        uint64_t fontVersion = 0;
        float value = 0;
        bool valid = false;
    };
    float Measured(Measure& m, TextSettings st, bool width);
    Measure prefWidth_, prefHeight_;
};

}  // namespace eng
