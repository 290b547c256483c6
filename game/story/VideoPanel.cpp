/*
 * Plays one video record into a texture shown on the panel, with timed subtitles, and closes
 * behind a fade to black. SetData must come before Start, which calls InitVideo to start the clip,
 * one routine per valid subtitle and the timer for the close. The subtitle routines share one
 * label and one pending hide timer, hideInvoke. MaskClose is the common end, reached by the timer
 * or at once when there is no record, and runs endCB after the close.
 */
#include "game/story/VideoPanel.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/serialize/FieldIO.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/core/Util.h"
#include "game/data/SubTitleData.h"
#include "game/data/SubTitleDataManager.h"
#include "game/data/VideoData.h"
#include "game/data/VideoDataManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {
constexpr float MASK_FADE_SECONDS = 0.8f;

// The pieces of s between "::" separators, empty pieces dropped.
std::vector<std::string> SplitIds(const std::string& s) {
    // "12::::15" splits into "12", "" and "15" and returns just 12 and 15; an empty string gives
    // an empty list.
    std::vector<std::string> out;
    size_t start = 0;
    // After a trailing separator start equals the size, which substr accepts: the piece is empty
    // and gets dropped.
    while (start <= s.size()) {
        size_t at = s.find("::", start);
        std::string piece = s.substr(start, at == std::string::npos ? std::string::npos : at - start);
        if (!piece.empty()) out.push_back(piece);
        if (at == std::string::npos) break;
        start = at + 2;
    }
    return out;
}

// Accepts digits only, so signs and spaces fail, and leaves out untouched on failure. Nine digits
// reach at most 999999999, which fits an int; a tenth could overflow it.
bool ParseId(const std::string& text, int& out) {
    if (text.empty() || text.size() > 9) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}
}  // namespace

void VideoPanel::Awake() {
    eng::GameObject* playerObj = UiParts::OptionalObject(transform, "videoPlayer");
    videoPlayer = playerObj ? playerObj->GetComponent<eng::VideoPlayer>() : nullptr;
    renderImage = UiParts::Optional<eng::RawImage>(transform, "RawImage");
    subTitleText = UiParts::Optional<eng::Text>(transform, "subtitle");
    audioSource = playerObj ? playerObj->GetComponent<eng::AudioSource>() : nullptr;
    if (!videoPlayer || !renderImage || !subTitleText)
        eng::Log::Error("VideoPanel: needs \"videoPlayer\" with a video player, \"RawImage\" and \"subtitle\"");

    // Black until the first picture arrives.
    int w = std::max(1, eng::Screen::width()), h = std::max(1, eng::Screen::height());
    renderTexture = eng::Texture::FromPixels(w, h, nullptr);
    // Steps over four bytes a pixel and clears the three colour bytes, leaving the fourth as it
    // was created.
    for (size_t i = 0; i < renderTexture->pixels.size(); i += 4)
        renderTexture->pixels[i] = renderTexture->pixels[i + 1] = renderTexture->pixels[i + 2] = 0;
    renderTexture->mipmaps = false;
    renderTexture->wrap = eng::TextureWrap::Clamp;
    if (videoPlayer) {
        // Playback has to wait for InitVideo, which sets the clip first.
        videoPlayer->playOnAwake = false;
        videoPlayer->SetTargetTexture(renderTexture);
    }
    if (renderImage) renderImage->texture = renderTexture;

    // The video's own sound is silenced only when both music and sound effects are off; with just
    // one off it still plays.
    if (auto* audio = AudioManager::Instance())
        if (audioSource && audio->IsCloseBGM() && audio->IsCloseSound()) audioSource->mute = true;
}

void VideoPanel::SetData(int id, std::function<void()> endCB) {
    this->endCB = std::move(endCB);
    auto* videos = VideoDataManager::Instance();
    videoData = videos ? videos->GetDataById(id) : nullptr;
    if (!videoData) eng::Log::Error("VideoPanel: no video record %d", id);
}

void VideoPanel::Start() { InitVideo(); }

void VideoPanel::InitVideo() {
    if (!videoData) {
        // Nothing to play or to time the close by: close at once rather than stay forever.
        MaskClose();
        return;
    }
    if (videoPlayer) {
        videoPlayer->clip = Util::GetObjectByPath<eng::VideoClip>("Videos/" + videoData->videoName);
        videoPlayer->Play();
    }
    auto* subtitles = SubTitleDataManager::Instance();
    for (const std::string& piece : SplitIds(videoData->subTitleDataStrs)) {
        int id = 0;
        if (!ParseId(piece, id)) {
            eng::Log::Error("VideoPanel: subtitle id \"%s\" of video %d is not a number", piece.c_str(), videoData->id);
            // A bad id costs its own subtitle only; the others and the video go on.
            continue;
        }
        auto sub = subtitles ? subtitles->GetDataById(id) : nullptr;
        if (!sub) {
            eng::Log::Error("VideoPanel: no subtitle %d for video %d", id, videoData->id);
            continue;
        }
        // All routines start together, so showTime counts from the start of the video, not from
        // the subtitle before. The text is looked up now, not when it is shown.
        StartRoutine(ShowSubTitle(UiParts::Lang(sub->languageKey), sub->showTime, sub->hideTime));
    }
    // The close follows the record's endTime rather than the player reaching the end of the clip.
    Invoke([this] { MaskClose(); }, videoData->endTime);
}

// The text is taken by value because the coroutine outlives the caller's temporary string; a
// reference would dangle after the first wait.
eng::Routine VideoPanel::ShowSubTitle(std::string text, float time, float hideTime) {
    co_await eng::WaitForSeconds{time};
    // Drops the hide of the subtitle before, which could otherwise clear this one early. With A
    // shown at 2 s and B at 4 s, both with hideTime 5, A's hide at 7 s would cut B short of its 9
    // s.
    if (hideInvoke) CancelInvoke(hideInvoke);
    if (subTitleText) subTitleText->text = text;
    hideInvoke = Invoke(
        [this] {
            // Zero means no hide is pending, so the next subtitle does not cancel a timer that has
            // already fired.
            hideInvoke = 0;
            HideSubTitle();
        },
        hideTime);
}

void VideoPanel::HideSubTitle() {
    if (subTitleText) subTitleText->text.clear();
}

void VideoPanel::MaskClose() {
    if (closing) return;
    closing = true;
    auto* ui = UIManager::Instance();
    if (!ui) return;
    // The mask calls back later, when the panel may be gone; the Ref lets the callback find that
    // out, where a captured this would dangle.
    eng::Ref<VideoPanel> self(this);
    ui->AddFadeMask(
        transform,
        [self] {
            VideoPanel* panel = self.Get();
            if (!panel) return;
            // Taken out before the close, so the action survives in a local and cannot run a
            // second time.
            std::function<void()> cb = std::move(panel->endCB);
            panel->endCB = nullptr;
            panel->CloseThis(nullptr);
            if (cb) cb();
        },
        eng::Color(0, 0, 0, 1), MASK_FADE_SECONDS);
}

ENG_REGISTER_COMPONENT(VideoPanel, UIBase);

}  // namespace game
