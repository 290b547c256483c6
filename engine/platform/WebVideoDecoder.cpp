// The browser build's VideoDecoder: FFmpeg is not there, so no file opens. The player reports the
// reason and has no clip; the video panel closes as it does for any clip that cannot play.
#ifdef __EMSCRIPTEN__
#include "engine/video/VideoDecoder.h"

namespace eng {

struct VideoDecoder::Impl {
    VideoInfo info;
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

const VideoInfo& VideoDecoder::info() const { return impl_->info; }

bool VideoDecoder::Open(const std::string& file, std::string* error, VideoSound) {
    if (error) *error = "'" + file + "' cannot play: the browser build has no video decoder";
    return false;
}

VideoDecoder::Got VideoDecoder::Next(VideoFrame&, AudioChunk&) { return Got::End; }

bool VideoDecoder::Rewind() { return false; }

}  // namespace eng
#endif
