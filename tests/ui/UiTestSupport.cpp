/*
 * Builds canvases and placed elements for the UI tests, and gathers what they log and which events
 * they receive. Recorders append to the one static list behind Journal(), and Only() filters that
 * list without changing it. The list outlives a single test, so a test that reads it has to clear
 * it first. Log lines arrive through a sink that LogCapture installs for its own lifetime.
 */
#include "tests/ui/UiTestSupport.h"

namespace uitest {

using namespace eng;

Canvas* MakeCanvas(const std::string& name, int sortingOrder, ScreenMatchMode mode, float match) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->screenMatchMode = mode;
    scaler->matchWidthOrHeight = match;
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    // Tests read scaleFactor() straight after this function without running a frame, so the
    // scaler's mode and match must be set before this call.
    canvas->Drive();
    return canvas;
}

RectTransform* MakeRect(const std::string& name, Transform* parent, const RectSpec& r) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(go);
    rt->anchorMin = r.anchorMin;
    rt->anchorMax = r.anchorMax;
    rt->anchoredPosition = r.pos;
    rt->sizeDelta = r.size;
    rt->pivot = r.pivot;
    rt->SyncTransform();
    return rt;
}

Image* MakeImage(const std::string& name, Transform* parent, const RectSpec& r) {
    RectTransform* rt = MakeRect(name, parent, r);
    return rt->gameObject->AddComponent<Image>();
}

namespace {
// The user pointer is the LogCapture handed to SetSink; levels other than Error and Warning are
// dropped.
void Sink(LogLevel level, const std::string& text, void* user) {
    auto* c = static_cast<LogCapture*>(user);
    if (level == LogLevel::Error) c->errors.push_back(text);
    if (level == LogLevel::Warning) c->warnings.push_back(text);
}
}  // namespace

LogCapture::LogCapture() { Log::SetSink(Sink, this); }
// Clears the sink instead of restoring an earlier one, so keep only one capture alive at a time.
LogCapture::~LogCapture() { Log::SetSink(nullptr, nullptr); }

int LogCapture::CountErrors(const std::string& part) const {
    int n = 0;
    for (auto& e : errors)
        if (e.find(part) != std::string::npos) n++;
    return n;
}

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Matches a whole event name after a dot: "Up" finds "A.Up" but not "A.PopUp". The strict size
// check keeps the index of the dot from going below zero.
std::vector<std::string> Only(const std::string& kind) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.size() > kind.size() && e.compare(e.size() - kind.size(), kind.size(), kind) == 0 &&
            e[e.size() - kind.size() - 1] == '.')
            out.push_back(e);
    return out;
}

}  // namespace uitest
