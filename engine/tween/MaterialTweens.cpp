/*
 * Builds material tweens from a getter and setter pair handed to To, bound to the owner's lifetime
 * and keyed by the material. The lambdas hold a raw material pointer, so the owner must keep the
 * material alive, but they copy the property name because they outlive the call.
 */
#include "engine/tween/MaterialTweens.h"

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/tween/ValueTween.h"

namespace eng::tween {

namespace {
// Answers a real but killed tween instead of null, so callers can use the result without a check.
std::shared_ptr<Tween> Missing(const char* what) {
    Log::Error("tween: %s on a missing material; nothing changes", what);
    auto t = To<float>(nullptr, nullptr, [](float) {}, 0.0f, 0.0f);
    t->Kill();
    return t;
}
// Tweens::Kill(material) finds these; the owner only lends its lifeline.
TweenTarget Bind(Material* m, const Object* owner) {
    TweenTarget t(owner);
    t.key = m;
    return t;
}
}  // namespace

std::shared_ptr<Tween> DOColor(Material* m, const Object* owner, Color to, float duration, const std::string& property) {
    if (!m) return Missing("DOColor");
    return To<Color>(Bind(m, owner), [m, property] { return m->GetColor(property); },
                     [m, property](Color c) { m->SetColor(property, c); }, to, duration);
}

std::shared_ptr<Tween> DOFade(Material* m, const Object* owner, float alpha, float duration, const std::string& property) {
    if (!m) return Missing("DOFade");
    return To<float>(Bind(m, owner), [m, property] { return m->GetColor(property).a; },
                     [m, property](float a) {
                         // The colour is read again on each step, so changes made to its red,
                         // green and blue meanwhile are kept.
                         Color c = m->GetColor(property);
                         c.a = a;
                         m->SetColor(property, c);
                     },
                     alpha, duration);
}

std::shared_ptr<Tween> DOFloat(Material* m, const Object* owner, const std::string& property, float to, float duration) {
    if (!m) return Missing("DOFloat");
    return To<float>(Bind(m, owner), [m, property] { return m->GetFloat(property); },
                     [m, property](float v) { m->SetFloat(property, v); }, to, duration);
}

}  // namespace eng::tween
