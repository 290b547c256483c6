#include "game/interactive/PasswordLock.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/data/DialogDataConst.h"
#include "game/interactive/MechSupport.h"
#include "game/level/LevelBaseControl.h"

namespace game {

namespace {
// An optional sign followed by decimal digits, possibly none.
bool IsDigitsKey(const std::string& v) {
    size_t i = (!v.empty() && (v[0] == '+' || v[0] == '-')) ? 1 : 0;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}
}  // namespace

void PasswordLock::Awake() {
    passWordLength = static_cast<int>(passWord.size());
    eng::Transform* display = transform->Find(displayName);
    passWordText = display ? display->gameObject->GetComponentInChildren<eng::Text>(true) : nullptr;
    if (!passWordText)
        eng::Log::Error("%s: no text label on the display child \"%s\"", mech::Who(*this).c_str(),
                        displayName.c_str());
    if (passWord.empty()) eng::Log::Error("%s: passWord is empty", mech::Who(*this).c_str());
}

void PasswordLock::Start() {
    curLevelControl = mech::CurLevel();
    SetAllSonObj();
}

bool PasswordLock::InteractiveLogic() { return false; }

std::string PasswordLock::DisplayText() const {
    eng::Text* label = passWordText.Get();
    return label ? label->text : missingDisplayText_;
}

void PasswordLock::SetDisplayText(const std::string& text) {
    if (eng::Text* label = passWordText.Get())
        label->text = text;
    else
        missingDisplayText_ = text;
}

void PasswordLock::InputPassKey(const std::string& passValue) {
    if (isOpenLock) return;
    if (IsDigitsKey(passValue)) {
        std::string shown = DisplayText();
        // A key of several characters is cut to what still fits, so the display never grows
        // past the code and typing cannot run away.
        if (static_cast<int>(shown.size()) < passWordLength) {
            shown += passValue.substr(0, passWordLength - shown.size());
            SetDisplayText(shown);
        }
    } else if (passValue == "Enter") {
        CheckPassWord();
    }
}

void PasswordLock::CheckPassWord() {
    const std::string shown = DisplayText();
    if (static_cast<int>(shown.size()) != passWordLength || shown != passWord || passWord.empty()) {
        if (auto* audio = AudioManager::Instance())
            audio->PlayVoice(AudioManager::ERROR, AudioType::Variable, nullptr, true, ClipType::Sound);
        // The level may announce itself after this lock's first frame.
        if (!curLevelControl) curLevelControl = mech::CurLevel();
        if (LevelBaseControl* level = curLevelControl.Get())
            level->ShowDialog(DialogDataConst::password_fault);
        else
            eng::Log::Error("%s: no level controller to show the dialog", mech::Who(*this).c_str());
        ResetPassWord();
        return;
    }
    eng::Log::Error("密码输入正确！！！");
    CallToLevel(gameObject->name);
    isOpenLock = true;
}

void PasswordLock::ResetPassWord() { SetDisplayText(""); }

ENG_REGISTER_COMPONENT(PasswordLock, InteractiveBase, ENG_FIELD(PasswordLock, passWord),
                       ENG_FIELD(PasswordLock, displayName), ENG_FIELD(PasswordLock, isOpenLock));

}  // namespace game
