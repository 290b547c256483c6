#pragma once
// UIType: the kind of a panel. A kind's name is also the name of its template
// ("UIPanel/<name>") and of its panel class.
#include <string>

namespace game {

enum class UIType {
    UI_Null = 0,
    MainUi = 1,
    GamePanel = 2,
    PropMessagePanel = 3,
    CompositePanel = 4,
    SelectLevelPanel = 5,
    SettingPanel = 6,
    OptionPanel = 7,
    HintPanel = 8,
    ShopPanel = 9,
    CompletePanel = 10,
    StartBgPanel = 11,
    NamePanel = 12,
    LoadingPanel = 13,
    VideoPanel = 14,
    GuidePanel = 15,
};

// "MainUi" for UIType::MainUi; "UI_Null" for anything outside the table.
const char* UITypeName(UIType type);

}  // namespace game
