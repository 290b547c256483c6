/*
 * Closing a panel means popping the UIManager's stack; without a manager, nothing happens.
 */
#include "game/ui/UIBase.h"

#include "engine/serialize/FieldIO.h"
#include "game/ui/UIManager.h"

namespace game {

void UIBase::CloseThis(eng::GameObject*) {
    if (auto* ui = UIManager::Instance()) ui->PopUi();
}

ENG_REGISTER_COMPONENT(UIBase, ENG_NO_BASE);

}  // namespace game
