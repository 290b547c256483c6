/*
 * Turns a panel kind into the spelling of its enumerator through one switch. The results are
 * string literals, so a caller may keep the pointer and must not free it.
 */
#include "game/ui/UIType.h"

namespace game {

const char* UITypeName(UIType type) {
    // With no default label, a compiler that checks enum switches can point out a kind that has no
    // case here.
    switch (type) {
        case UIType::UI_Null: return "UI_Null";
        case UIType::MainUi: return "MainUi";
        case UIType::GamePanel: return "GamePanel";
        case UIType::PropMessagePanel: return "PropMessagePanel";
        case UIType::CompositePanel: return "CompositePanel";
        case UIType::SelectLevelPanel: return "SelectLevelPanel";
        case UIType::SettingPanel: return "SettingPanel";
        case UIType::OptionPanel: return "OptionPanel";
        case UIType::HintPanel: return "HintPanel";
        case UIType::ShopPanel: return "ShopPanel";
        case UIType::CompletePanel: return "CompletePanel";
        case UIType::StartBgPanel: return "StartBgPanel";
        case UIType::NamePanel: return "NamePanel";
        case UIType::LoadingPanel: return "LoadingPanel";
        case UIType::VideoPanel: return "VideoPanel";
        case UIType::GuidePanel: return "GuidePanel";
    }
    // Reached by a value outside the enumerators, such as one cast from 16.
    return "UI_Null";
}

}  // namespace game
