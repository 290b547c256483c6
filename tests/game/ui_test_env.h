#pragma once
// Ground of the menu tests: the shared game test world with the real panel templates and
// tables, the managers the menus talk to, and taps on UI elements by object.
#include <string>

#include "tests/game/core_test_env.h"

namespace eng {
class GameObject;
}

namespace uitest {

class UiTest : public gametest::GameTest {
protected:
    void SetUp() override;

    // Fixture folder of these tests.
    static std::string UiFixtures(const std::string& sub = "");
    // Managers as the start-up makes them (UIManager, ScenesManager, the tables, audio).
    void RegisterManagers();
    // A press and release in the middle of the element, one frame apart; false when it is
    // missing, inactive or not what the pointer hits there.
    bool TapUi(eng::GameObject* obj);
    bool TapUi(const std::string& pathFromCanvas);
    eng::GameObject* Ui(const std::string& pathFromCanvas);
};

}  // namespace uitest
