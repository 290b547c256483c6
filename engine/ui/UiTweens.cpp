/*
 * Builds each UI tween from a getter for the starting value and a setter that writes the field,
 * both capturing the raw element pointer, which is also passed to To as the tween's target. The
 * text reveal instead animates a fraction from 0 to 1 and cuts the string to match.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Utf.h"
#include "engine/text/RichText.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace eng::tween {

namespace {
std::shared_ptr<Tween> Missing(const char* what) {
    Log::Error("tween: %s on a missing UI element; nothing changes", what);
    // A tween with no target and an empty setter, killed at once, so callers can chain on the
    // result without a null check.
    auto t = To<float>(TweenTarget(), nullptr, [](float) {}, 0.0f, 0.0f);
    t->Kill();
    return t;
}
}  // namespace

std::shared_ptr<Tween> DOColor(Graphic* g, Color to, float duration) {
    if (!g) return Missing("DOColor");
    return To<Color>(g, [g] { return g->color; }, [g](Color c) { g->color = c; }, to, duration);
}

std::shared_ptr<Tween> DOFade(Graphic* g, float alpha, float duration) {
    if (!g) return Missing("DOFade");
    return To<float>(g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

std::shared_ptr<Tween> DOFade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return Missing("DOFade");
    return To<float>(group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration);
}

std::shared_ptr<Tween> DOText(Text* text, std::string to, float duration, bool richTextEnabled) {
    if (!text) return Missing("DOText");
    bool rich = richTextEnabled && text->supportRichText;
    size_t total = rich ? richtext::VisibleLength(to) : utf::Length(to);
    // No prefix has this length, so the first step writes even when n is 0 and clears the old
    // label.
    auto last = std::make_shared<size_t>(static_cast<size_t>(-1));
    return To<float>(
        text, [] { return 0.0f; },
        [text, to = std::move(to), rich, total, last](float p) {
            // Rounds to the nearest count: 10 characters at p = 0.25 give 2.5, which shows 3.
            auto n = static_cast<size_t>(std::lround(std::clamp(p, 0.0f, 1.0f) * static_cast<float>(total)));
            if (n == *last) return;  // nothing new to show this step
            *last = n;
            text->text = rich ? richtext::VisiblePrefix(to, n) : utf::Prefix(to, n);
        },
        1.0f, duration);
}

}  // namespace eng::tween
