/*
 * Opens the file with a temporary decoder and copies what it reports into a new clip; a failed
 * open is logged and gives null.
 */
#include "engine/video/VideoClip.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/video/VideoDecoder.h"

namespace eng {

std::shared_ptr<VideoClip> VideoClip::LoadFromFile(const std::string& file) {
    VideoDecoder probe;
    std::string why;
    if (!probe.Open(file, &why)) {
        Log::Error("%s", why.c_str());
        return nullptr;
    }
    auto clip = std::make_shared<VideoClip>();
    clip->name = std::filesystem::path(file).stem().string();
    clip->file = file;
    const VideoInfo& info = probe.info();
    clip->width = info.width;
    clip->height = info.height;
    clip->length = info.duration;
    clip->frameRate = info.frameRate;
    // True only when the sound track's decoder opened too, not merely when a track exists.
    clip->hasAudio = info.hasAudio;
    return clip;
}

}  // namespace eng
