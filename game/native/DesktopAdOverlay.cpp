/*
 * Draws adverts and a banner on canvases built in code, and reports how an advert ended. Show
 * builds one overlay and records it in gCurrent. Update counts it down and a tap on AdCloseButton
 * reaches OnClickClose; both finish through Answer, which frees the slot, destroys the canvas and
 * runs the callback. OnDestroy answers false if nothing has answered before. The banner lives
 * apart in gBanner and is taken down by its own BannerTimer. Both references are globals without a
 * lock, so these functions belong on the main thread.
 */
#include "game/native/DesktopAdOverlay.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/AtlasManager.h"
#include "game/data/LanguageManager.h"
#include "game/native/AdsManager.h"

namespace game {

namespace {

// The one-advert slot: Show refuses while it is set, and Answer or OnDestroy empties it.
eng::Ref<DesktopAdOverlay> gCurrent;
eng::Ref<eng::GameObject> gBanner;

const eng::Color kInk{0.95f, 0.93f, 0.88f, 1};
const eng::Color kAccent{0.93f, 0.66f, 0.26f, 1};

// Closes its overlay when tapped.
class AdCloseButton : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<DesktopAdOverlay> overlay;
    void OnPointerClick(const eng::PointerEventData&) override {
        if (overlay) overlay->OnClickClose();
    }
};

// Takes its banner down after DesktopAdOverlay::bannerSeconds of real time.
class BannerTimer : public eng::Component {
protected:
    void Update() override {
        // Unscaled time keeps the banner's stay the same when the game clock is slowed or paused.
        shown += eng::Time::unscaledDeltaTime();
        if (shown >= DesktopAdOverlay::bannerSeconds) DesktopAdOverlay::HideBannerStrip();
    }
    float shown = 0;
};

eng::GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    eng::GameObject* obj = eng::GameObject::Create(name);
    // Without this a scene load would take the canvas with it, and an advert would then answer
    // false through OnDestroy.
    eng::DontDestroyOnLoad(obj);
    eng::RectTransform::Of(obj);
    auto* canvas = obj->AddComponent<eng::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = obj->AddComponent<eng::CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    return obj;
}

// A child rectangle: anchors as fractions of the parent, offsets in canvas units.
eng::RectTransform* Rect(eng::GameObject* obj, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                         eng::Vec2 offsetMin = {0, 0}, eng::Vec2 offsetMax = {0, 0}) {
    eng::RectTransform* rt = eng::RectTransform::Of(obj);
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->SetOffsetMin(offsetMin);
    rt->SetOffsetMax(offsetMax);
    return rt;
}

eng::Image* Panel(eng::Transform* parent, const std::string& name, eng::Color color, bool catchesTaps) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    auto* image = obj->AddComponent<eng::Image>();
    image->color = color;
    image->raycastTarget = catchesTaps;
    return image;
}

eng::Text* Label(eng::Transform* parent, const std::string& name, const std::string& text, int size,
                 eng::Color color, eng::TextAnchor alignment = eng::TextAnchor::MiddleCenter) {
    eng::GameObject* obj = eng::GameObject::Create(name, parent);
    auto* label = obj->AddComponent<eng::Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    label->resizeTextForBestFit = true;
    label->resizeTextMaxSize = size;
    return label;
}

// The game's words for what a rewarded video promises, in the player's language; the key
// itself where there is no language table (a bare world in tests).
std::string Words(const char* key) {
    if (auto* lm = LanguageManager::Instance()) return lm->GetLanguageByKey(key);
    return key;
}

// Negative codes without a case of their own still open a reward card, so they get the general
// wording.
std::string RewardText(int pos) {
    switch (pos) {
    case AdsManager::UNLOCK_LEVEL: return Words("advert_reward_level");
    case AdsManager::GET_HINT: return Words("advert_reward_hint");
    case AdsManager::EYE_REWARD: return Words("advert_reward_eyes");
    default: return Words("advert_reward");
    }
}

std::string CountdownText(float secondsLeft) {
    std::string text = Words("advert_countdown");
    // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; a running countdown does not show
    // 0.
    std::string s = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
    size_t at = text.find("{0}");
    // A translation without the placeholder still shows the number, appended after a space.
    // Otherwise the three characters of the first placeholder are replaced.
    if (at == std::string::npos) return text + " " + s;
    return text.replace(at, 3, s);
}

// Null when there is no atlas manager, as in a bare world; callers then fall back to a flat
// colour.
std::shared_ptr<eng::Sprite> UiSprite(const char* name) {
    AtlasManager* atlases = AtlasManager::Instance();
    return atlases ? atlases->GetSpriteByName("UICommon", name) : nullptr;
}

}  // namespace

// On false the callback has been neither kept nor run, so the caller must answer the request
// itself, as DesktopPlugin does. The callback must not be empty: Update and OnClickClose act only
// while answer_ is set.
bool DesktopAdOverlay::Show(int pos, float seconds, std::function<void(bool)> answer) {
    if (gCurrent) return false;
    eng::GameObject* root = MakeCanvas("(plugin) Advert", ADVERT_SORTING_ORDER);
    auto* overlay = root->AddComponent<DesktopAdOverlay>();
    // The sign of the code picks the kind: -2 (a hint) gives a reward card, 3 (completion) a
    // poster. This and secondsLeft must be set before Build, which chooses the layout by the one
    // and writes the first countdown text from the other.
    overlay->rewarded = pos < 0;
    overlay->secondsLeft = seconds;
    overlay->answer_ = std::move(answer);
    overlay->Build(pos);
    gCurrent = overlay;
    return true;
}

void DesktopAdOverlay::Build(int pos) {
    eng::Transform* root = transform;
    // Covers the whole screen and swallows taps, as an advert on a phone does.
    eng::Image* shade = Panel(root, "Shade", {0.02f, 0.02f, 0.03f, rewarded ? 0.62f : 0.86f}, true);
    Rect(shade->gameObject, {0, 0}, {1, 1});
    if (rewarded) return BuildRewardCard(pos);

    eng::Image* card = Panel(root, "Card", {0.13f, 0.12f, 0.11f, 1}, true);
    // Both anchors sit at the centre, so the offsets alone give the size: 1040 by 600 units,
    // centred on the screen.
    Rect(card->gameObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {-520, -300}, {520, 300});
    eng::Image* stripe = Panel(card->transform, "Stripe", kAccent, false);
    Rect(stripe->gameObject, {0, 1}, {1, 1}, {0, -12}, {0, 0});

    Rect(Label(card->transform, "Title", "ROOMLOCK", 84, kAccent)->gameObject, {0, 0.62f}, {1, 0.9f});
    Rect(Label(card->transform, "Tagline", "Ten rooms. One way out of each.", 40, kInk)->gameObject,
         {0, 0.45f}, {1, 0.62f});
    Rect(Label(card->transform, "Reward", "Advert", 34, kInk)->gameObject, {0.05f, 0.22f}, {0.95f, 0.4f});
    countdown_ = Label(card->transform, "Countdown", "", 30, kAccent);
    Rect(countdown_->gameObject, {0, 0.06f}, {1, 0.2f});

    eng::Image* close = Panel(card->transform, "CloseBtn", {0.25f, 0.23f, 0.21f, 1}, true);
    // Anchored to the card's top right corner: a 72-unit square, 20 units in from the right edge
    // and 28 below the top.
    Rect(close->gameObject, {1, 1}, {1, 1}, {-92, -100}, {-20, -28});
    close->gameObject->AddComponent<AdCloseButton>()->overlay = this;
    Rect(Label(close->transform, "X", "X", 40, kInk)->gameObject, {0, 0}, {1, 1});
}

// The video the player asked for: the game's own card (its frame, close button and text
// colours) with the reward and the countdown in the player's language.
void DesktopAdOverlay::BuildRewardCard(int pos) {
    eng::Image* card = Panel(transform, "Card", {1, 1, 1, 1}, true);
    if (auto frame = UiSprite("panelLarge")) {
        card->sprite = frame;
        card->type = eng::ImageType::Sliced;
    } else {
        // The white set above suits the frame sprite; without one the card needs a dark colour for
        // the light text to be readable.
        card->color = {0.13f, 0.12f, 0.11f, 1};
    }
    Rect(card->gameObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {-500, -300}, {500, 300});
    Rect(Label(card->transform, "Title", Words("advert_title"), 56, kAccent)->gameObject, {0.1f, 0.68f}, {0.9f, 0.88f});
    Rect(Label(card->transform, "Reward", RewardText(pos), 44, kInk)->gameObject, {0.1f, 0.36f}, {0.9f, 0.64f});
    countdown_ = Label(card->transform, "Countdown", CountdownText(secondsLeft), 40, kAccent);
    Rect(countdown_->gameObject, {0.1f, 0.12f}, {0.9f, 0.3f});

    eng::Image* close = Panel(card->transform, "CloseBtn", {1, 1, 1, 1}, true);
    if (auto icon = UiSprite("iconClose")) close->sprite = icon;
    else close->color = {0.25f, 0.23f, 0.21f, 1};
    Rect(close->gameObject, {1, 1}, {1, 1}, {-110, -110}, {-30, -30});
    close->gameObject->AddComponent<AdCloseButton>()->overlay = this;
}

void DesktopAdOverlay::Update() {
    // An overlay that has answered stays idle until its destruction takes effect, so it cannot
    // answer twice.
    if (!answer_) return;
    secondsLeft -= eng::Time::unscaledDeltaTime();
    if (secondsLeft > 0) {
        // Only the reward card shows the remaining seconds; a poster runs down the same time
        // silently.
        if (rewarded && countdown_) countdown_->text = CountdownText(secondsLeft);
        return;
    }
    Answer(true);
}

void DesktopAdOverlay::OnClickClose() {
    if (!answer_) return;
    // A video closed before its end earns nothing; a poster counts as shown.
    Answer(!rewarded);
}

// The single way an advert ends by itself or by a tap. The order matters: the callback is moved
// out and the slot freed before it runs, so it may open the next advert at once, and it no longer
// depends on this object.
void DesktopAdOverlay::Answer(bool shownToTheEnd) {
    auto answer = std::move(answer_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; OnDestroy
    // would otherwise risk sending a second answer of false.
    answer_ = nullptr;
    if (gCurrent == this) gCurrent.Reset();
    eng::Destroy(gameObject);
    if (answer) answer(shownToTheEnd);
}

void DesktopAdOverlay::OnDestroy() {
    // Compared first because a callback run by Answer may already have put a newer advert in the
    // slot, which must stay.
    if (gCurrent == this) gCurrent.Reset();
    // Still set only when the overlay is destroyed from outside, for example at shutdown; the
    // request then gets false, so an unfinished video earns no reward.
    if (answer_) {
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(false);
    }
}

DesktopAdOverlay* DesktopAdOverlay::Current() { return gCurrent.Get(); }

void DesktopAdOverlay::ShowBannerStrip() {
    // A request while a strip is up changes nothing, and does not restart its timer either.
    if (gBanner) return;
    eng::GameObject* root = MakeCanvas("(plugin) Banner", BANNER_SORTING_ORDER);
    // Taps pass through: the banner must never cover the game's own buttons.
    eng::Image* strip = Panel(root->transform(), "Strip", {0.13f, 0.12f, 0.11f, 0.9f}, false);
    // Top left: the HUD's controls are along the bottom (inventory) and at the top right, and
    // its memorials at the top middle.
    Rect(strip->gameObject, {0, 1}, {0, 1}, {0, -64}, {728, 0});
    eng::Image* edge = Panel(strip->transform, "Edge", kAccent, false);
    Rect(edge->gameObject, {0, 0}, {1, 0}, {0, 0}, {0, 3});
    Rect(Label(strip->transform, "Text", "ROOMLOCK  -  ten rooms, one way out of each", 26, kInk)->gameObject,
         {0, 0}, {1, 1});
    root->AddComponent<BannerTimer>();
    gBanner = root;
}

void DesktopAdOverlay::HideBannerStrip() {
    if (eng::GameObject* banner = gBanner.Get()) eng::Destroy(banner);
    // Emptied at once, so BannerShown is false and a new strip can be requested without waiting
    // for the old object to go.
    gBanner.Reset();
}

bool DesktopAdOverlay::BannerShown() { return static_cast<bool>(gBanner); }

}  // namespace game
