#pragma once
// VideoPlayer: plays a VideoClip into a Texture (show it with a RawImage) and its sound
// through the audio device.
//
// A worker thread decodes a few frames ahead; frames reach the texture on the main thread in
// LateUpdate, on the game's unscaled clock (the frame Play is called in shows the first
// picture; time runs from the next frame). The sound follows the AudioSource on the same
// object when there is one (its volume and mute), else plays at full volume.
// - Play starts from the beginning, or continues after Pause.
// - Stop ends playback and rewinds; the texture keeps the last picture.
// - A clip that cannot be opened leaves the player without a clip, with a message saying why.
// - A disabled or destroyed player stops.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"

namespace eng {

class Texture;
class VideoClip;

class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    std::shared_ptr<VideoClip> clip;
    bool playOnAwake = true;        // starts when enabled
    bool isLooping = false;
    // With frame dropping off, the clock waits for the decoder instead of skipping pictures
    // (tools, tests); the sound may then run ahead.
    bool skipOnDrop = true;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const;
    bool isPaused() const;
    double time() const;    // seconds into the clip
    double length() const;  // seconds; 0 without a clip
    int width() const;      // frame size in pixels; 0 without a clip
    int height() const;
    uint64_t frameCount() const;  // pictures shown since Play

    // Where the pictures go. Made by the player (at the clip's frame size) unless set; a set
    // texture is resized to the frame size.
    std::shared_ptr<Texture> targetTexture() const;
    void SetTargetTexture(std::shared_ptr<Texture> texture);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    struct Playback;
    std::unique_ptr<Playback> playback_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace eng
