#pragma once
// VideoPanel: a full-screen story video with timed, localised subtitles. At the record's
// endTime it fades to black, closes and runs endCB. Subtitles are timed from the panel's first
// frame on the game clock, not from the video's position. No flow of the game opens it.
#include <functional>
#include <memory>
#include <string>

#include "engine/time/Routine.h"
#include "game/ui/UIBase.h"

namespace eng {
class AudioSource;
class RawImage;
class Text;
class Texture;
class VideoPlayer;
}  // namespace eng

namespace game {

struct VideoData;

class VideoPanel : public UIBase {
public:
    // Right after CreateUI, before the first frame.
    void SetData(int id, std::function<void()> endCB);
    void InitVideo();
    eng::Routine ShowSubTitle(std::string text, float time, float hideTime);
    void HideSubTitle();
    void MaskClose();

    eng::Text* SubTitleText() const { return subTitleText; }
    eng::AudioSource* GetAudioSource() const { return audioSource; }
    eng::VideoPlayer* GetVideoPlayer() const { return videoPlayer; }

protected:
    void Awake() override;
    void Start() override;

private:
    eng::AudioSource* audioSource = nullptr;  // on the video player's object
    eng::VideoPlayer* videoPlayer = nullptr;  // "videoPlayer"
    std::shared_ptr<eng::Texture> renderTexture;  // screen size; the player's target
    eng::RawImage* renderImage = nullptr;     // "RawImage"
    eng::Text* subTitleText = nullptr;        // "subtitle"
    std::shared_ptr<VideoData> videoData;
    std::function<void()> endCB;
    eng::InvokeId hideInvoke = 0;             // the pending HideSubTitle, 0 when none
    bool closing = false;
};

}  // namespace game
