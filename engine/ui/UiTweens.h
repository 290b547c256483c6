#pragma once
// Tweens of UI elements: colour and alpha of graphics, alpha of canvas groups, and the
// typed reveal of a text. Each starts from the value the element has when the tween starts
// (default ease OutQuad, like every tween) and dies silently with its element. A null element
// logs an error and answers a tween that is already killed.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

class CanvasGroup;
class Graphic;
class Text;

namespace tween {

std::shared_ptr<Tween> DOColor(Graphic* graphic, Color to, float duration);
std::shared_ptr<Tween> DOFade(Graphic* graphic, float alpha, float duration);
std::shared_ptr<Tween> DOFade(CanvasGroup* group, float alpha, float duration);
// Reveals `to` character by character over the duration. With richTextEnabled the reveal
// counts shown characters only: a tag is never typed out, and tags opened before the cut are
// closed, so the label always holds well-formed markup. The text the label had is replaced.
std::shared_ptr<Tween> DOText(Text* text, std::string to, float duration, bool richTextEnabled = true);

}  // namespace tween
}  // namespace eng
