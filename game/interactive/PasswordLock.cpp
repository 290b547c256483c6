/*
 * Collects typed text on a label and compares it with passWord when "Enter" arrives. Awake fixes
 * the code length and finds the label, Start draws the first picture, and then InputPassKey drives
 * everything: digits go through SetDisplayText, "Enter" goes to CheckPassWord. The label's text is
 * itself the typing buffer, with missingDisplayText_ standing in when there is no label. Changes
 * to that text should go through SetDisplayText, which also redraws the segments.
 */
#include "game/interactive/PasswordLock.h"

#include <algorithm>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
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
    // A lone sign or an empty string also passes. "-" is then typed as a character of its own,
    // while "" appends nothing.
    size_t i = (!v.empty() && (v[0] == '+' || v[0] == '-')) ? 1 : 0;
    for (; i < v.size(); ++i)
        if (v[i] < '0' || v[i] > '9') return false;
    return true;
}

// Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g (middle).
unsigned SegmentMask(char c) {
    // Bit 0 is segment a and bit 6 is segment g. For '2', 0x5B sets bits 0, 1, 3, 4 and 6, which
    // lights a, b, d, e and g.
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    if (c == '-' || c == '+') return 0x40;
    return 0;
}
const eng::Color SEGMENT_ON{0.25f, 1.0f, 0.4f, 1};
}  // namespace

void PasswordLock::Awake() {
    // Must be set before Start, because RefreshSegments draws nothing while the length is 0.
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
    RefreshSegments(DisplayText());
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
    RefreshSegments(text);
}

void PasswordLock::RefreshSegments(const std::string& text) {
    eng::Transform* display = transform->Find(displayName);
    if (!display || passWordLength <= 0) return;
    // The segment objects are built on the first call that finds a display and a code; later calls
    // only switch them on and off. The number of cells is therefore fixed from then on, even if
    // passWordLength changes.
    if (segments_.empty()) {
        // Laid out on the display's front face, one cell per code character.
        eng::Vec3 size(0.09f, 0.03f, 0.02f), center(0);
        if (auto* box = display->gameObject->GetComponent<eng::BoxCollider>()) {
            size = box->size;
            center = box->center;
        }
        auto cube = eng::Resources::Load<eng::Model>("Builtin/Cube");
        // With the default size and a four-character code, cellW is 0.09 * 0.9 / 4 = 0.02025.
        // Segment width w is then min(0.01215, 0.0135) = 0.01215, so narrow cells limit the
        // digit's width and wide cells leave the limit to the display's height.
        const float cellW = size.x * 0.9f / static_cast<float>(passWordLength);
        const float w = std::min(cellW * 0.6f, size.y * 0.45f), hgt = size.y * 0.65f, t = hgt * 0.12f;
        const float z = center.z - size.z * 0.5f - 0.0008f;
        struct Seg { float x, y, sx, sy; };
        // The order must match the bits of SegmentMask, since the loop at the end uses a segment's
        // index modulo 7 as its bit number.
        const Seg layout[7] = {{0, hgt / 2, w, t}, {w / 2, hgt / 4, t, hgt / 2}, {w / 2, -hgt / 4, t, hgt / 2},
                               {0, -hgt / 2, w, t}, {-w / 2, -hgt / 4, t, hgt / 2}, {-w / 2, hgt / 4, t, hgt / 2},
                               {0, 0, w, t}};
        auto* root = eng::GameObject::Create("segments", display);
        for (int cell = 0; cell < passWordLength; ++cell) {
            // Cells are centred as a row: the subtracted 0.45 is half of the 0.9 used for cellW.
            // In the four-character example the first and last centres lie at -0.030375 and
            // +0.030375 from center.x.
            const float cx = center.x + (static_cast<float>(cell) + 0.5f) * cellW - size.x * 0.45f;
            for (const Seg& sg : layout) {
                auto* seg = eng::GameObject::Create("seg", root->transform());
                seg->transform()->SetLocalPosition(eng::Vec3(cx + sg.x, center.y + sg.y, z));
                seg->transform()->SetLocalScale(eng::Vec3(sg.sx, sg.sy, 0.0008f));
                auto* r = seg->AddComponent<eng::MeshRenderer>();
                r->model = cube;
                r->castShadows = false;
                if (eng::Material* m = r->material()) {
                    m->color = SEGMENT_ON;
                    m->emissive = SEGMENT_ON;
                }
                segments_.emplace_back(seg);
            }
        }
    }
    for (size_t i = 0; i < segments_.size(); ++i) {
        const size_t cell = i / 7;
        // Segment 12 belongs to cell 1, bit 5, which is f. Cells past the end of the text get mask
        // 0 and go dark, so an empty text blanks the display.
        const unsigned mask = cell < text.size() ? SegmentMask(text[cell]) : 0;
        if (eng::GameObject* seg = segments_[i].Get()) seg->SetActive((mask >> (i % 7)) & 1u);
    }
}

void PasswordLock::InputPassKey(const std::string& passValue) {
    // An open lock also ignores "Enter", so the keys cannot report the unlock a second time.
    if (isOpenLock) return;
    if (IsDigitsKey(passValue)) {
        std::string shown = DisplayText();
        // A key of several characters is cut to what still fits, so the display never grows
        // past the code and typing cannot run away.
        if (static_cast<int>(shown.size()) < passWordLength) {
            // With a code of length 4 and "12" shown, the key "345" adds only "34". The length
            // test above also keeps this unsigned subtraction from wrapping.
            shown += passValue.substr(0, passWordLength - shown.size());
            SetDisplayText(shown);
        }
    } else if (passValue == "Enter") {
        CheckPassWord();
    }
}

void PasswordLock::CheckPassWord() {
    const std::string shown = DisplayText();
    // The empty-code test is needed because an empty display would otherwise equal an empty
    // passWord and open the lock.
    if (static_cast<int>(shown.size()) != passWordLength || shown != passWord || passWord.empty()) {
        if (auto* audio = AudioManager::Instance())
            audio->PlayVoice(AudioManager::ERROR, AudioType::Variable, nullptr, true, ClipType::Sound);
        // The level may announce itself after this lock's first frame.
        if (!curLevelControl) curLevelControl = mech::CurLevel();
        if (LevelBaseControl* level = curLevelControl.Get())
            level->ShowDialog(DialogDataConst::password_fault);
        else
            eng::Log::Error("%s: no level controller to show the dialog", mech::Who(*this).c_str());
        // A wrong entry is wiped, so the next attempt starts from an empty display.
        ResetPassWord();
        return;
    }
    eng::Log::Error("密码输入正确！！！");
    CallToLevel(gameObject->name);
    // Set after the report, so anything CallToLevel runs directly still reads the lock as closed.
    isOpenLock = true;
}

void PasswordLock::ResetPassWord() { SetDisplayText(""); }

ENG_REGISTER_COMPONENT(PasswordLock, InteractiveBase, ENG_FIELD(PasswordLock, passWord),
                       ENG_FIELD(PasswordLock, displayName), ENG_FIELD(PasswordLock, isOpenLock));

}  // namespace game
