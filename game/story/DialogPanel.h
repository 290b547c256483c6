#pragma once
// DialogPanel: the speech bubble of the HUD (child "DialogPanel" of GamePanel). Types the
// lines of a dialog one after another; a tap completes the line being typed, or goes on to the
// next one, or after the last hides the panel.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Image;
class Transform;
}  // namespace eng

namespace game {

struct DialogData;
class TypeWriterEffect;

class DialogPanel : public eng::Component {
public:
    // Shows the panel and types the first line; a dialog in progress is replaced.
    void StartType(std::vector<std::shared_ptr<DialogData>> strKeys);
    // The tap handler of the panel's own object (obj is unused).
    void OnClickText(eng::GameObject* obj);
    // Types the next line, or hides the panel when none is left.
    void TypeCurStrKey();

    TypeWriterEffect* TypeWrite() const { return typeWrite; }
    size_t LinesLeft() const { return curTypeData.size(); }

protected:
    void Awake() override;

private:
    TypeWriterEffect* typeWrite = nullptr;  // on "Text"
    eng::Transform* leftPos = nullptr;      // "leftPos"
    eng::Transform* rightPos = nullptr;     // "rightPos"
    eng::Image* dialogBg = nullptr;         // "bg"
    std::vector<std::shared_ptr<DialogData>> curTypeData;  // lines still to type, first is next
};

}  // namespace game
