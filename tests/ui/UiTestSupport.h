#pragma once
// Shared pieces of the UI tests: a canvas builder, a log catcher and a component that writes
// the events it receives into a journal.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

struct RectSpec {
    eng::Vec2 anchorMin{0.5f, 0.5f};
    eng::Vec2 anchorMax{0.5f, 0.5f};
    eng::Vec2 pos{0, 0};
    eng::Vec2 size{100, 100};
    eng::Vec2 pivot{0.5f, 0.5f};
};

eng::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0,
                        eng::ScreenMatchMode mode = eng::ScreenMatchMode::Expand, float match = 0);
eng::RectTransform* MakeRect(const std::string& name, eng::Transform* parent, const RectSpec& r = {});
eng::Image* MakeImage(const std::string& name, eng::Transform* parent, const RectSpec& r = {});

// Collects what is logged while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::vector<std::string> errors, warnings;
    int CountErrors(const std::string& part) const;
};

std::vector<std::string>& Journal();

// Writes "<object>.<Event>" for every pointer and selection event.
class EventRecorder : public eng::Component,
                      public eng::IPointerClickHandler,
                      public eng::IPointerDownHandler,
                      public eng::IPointerUpHandler,
                      public eng::IPointerEnterHandler,
                      public eng::IPointerExitHandler,
                      public eng::ISelectHandler,
                      public eng::IDeselectHandler {
public:
    void OnPointerClick(const eng::PointerEventData&) override { Add("Click"); }
    void OnPointerDown(const eng::PointerEventData&) override { Add("Down"); }
    void OnPointerUp(const eng::PointerEventData&) override { Add("Up"); }
    void OnPointerEnter(const eng::PointerEventData&) override { Add("Enter"); }
    void OnPointerExit(const eng::PointerEventData&) override { Add("Exit"); }
    void OnSelect(const eng::BaseEventData&) override { Add("Select"); }
    void OnDeselect(const eng::BaseEventData&) override { Add("Deselect"); }

private:
    void Add(const char* what) { Journal().push_back(gameObject->name + "." + what); }
};

// Only the entries of one kind ("Click"), in order.
std::vector<std::string> Only(const std::string& kind);

}  // namespace uitest
