#pragma once
// The world the tween tests share: a fresh harness stepping 0.1 s, one object to move, and a
// journal that callbacks write to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace enginetest {

class TweenFixture : public ::testing::Test {
protected:
    eng::Harness h{eng::HarnessOptions{.frameStep = 0.1f}};
    eng::GameObject* obj = eng::GameObject::Create("Box");
    eng::Transform* tr = obj->transform();
    std::vector<std::string> log;
    std::function<void()> Note(std::string s) {
        return [this, s] { log.push_back(s); };
    }
};

}  // namespace enginetest
