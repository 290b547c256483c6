#pragma once
// Shared pieces of the engine tests: an event journal and components that write to it.
#include <string>
#include <vector>

#include "engine/asset/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace enginetest {

std::vector<std::string>& Journal();
void ClearJournal();
// Resource roots: the engine fixtures first, then the normal ones.
void UseFixtureRoots();

// Writes "<object>.<Step>" for every lifecycle step.
class Recorder : public eng::Component {
public:
    std::string label;  // defaults to the object name
    int updates = 0;

protected:
    std::string Tag() const { return label.empty() ? gameObject->name : label; }
    void Awake() override { Journal().push_back(Tag() + ".Awake"); }
    void OnEnable() override { Journal().push_back(Tag() + ".OnEnable"); }
    void Start() override { Journal().push_back(Tag() + ".Start"); }
    void Update() override {
        updates++;
        Journal().push_back(Tag() + ".Update");
    }
    void OnDisable() override { Journal().push_back(Tag() + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(Tag() + ".OnDestroy"); }
};

// Counts only; for ordering tests that look at Update order.
class OrderedRecorder : public Recorder {
public:
    explicit OrderedRecorder(int order = 0) { executionOrder = order; }
};

std::vector<std::string> Filter(const std::string& suffix);

}  // namespace enginetest
