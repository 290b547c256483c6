/*
 * Loads FFmpeg at run time and decodes one file at a time through it. Open builds a fresh Impl
 * with the container, the codecs and the stream facts; Next then alternates between emptying the
 * decoders and feeding them packets, converting each result to RGBA or 16-bit PCM. Rewind seeks to
 * the start and clears the end-of-file state so that Next can run again. FFmpeg calls go through
 * the table FF() returns, and Open must find its error empty before using the others.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/base/Log.h"

namespace eng {

namespace {
// FFmpeg is opened when the first video is, not at start: linked, its hundred-odd libraries
// cost every launch tens of milliseconds and megabytes, and most sessions play no video.
#define ROOMLOCK_FFMPEG_FUNCTIONS(X) \
    X(avutil, av_channel_layout_default) \
    X(avutil, av_channel_layout_uninit) \
    X(avutil, av_dict_free) \
    X(avutil, av_dict_set) \
    X(avformat, av_find_best_stream) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_unref) \
    X(avformat, av_guess_frame_rate) \
    X(avutil, av_log_set_level) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_unref) \
    X(avformat, av_read_frame) \
    X(avformat, av_seek_frame) \
    X(avutil, av_strerror) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_find_decoder) \
    X(avcodec, avcodec_flush_buffers) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_get_name) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_receive_frame) \
    X(avcodec, avcodec_send_packet) \
    X(avformat, avformat_close_input) \
    X(avformat, avformat_find_stream_info) \
    X(avformat, avformat_open_input) \
    X(swresample, swr_alloc_set_opts2) \
    X(swresample, swr_convert) \
    X(swresample, swr_free) \
    X(swresample, swr_get_out_samples) \
    X(swresample, swr_init) \
    X(swscale, sws_freeContext) \
    X(swscale, sws_getCachedContext) \
    X(swscale, sws_scale)
// One pointer per entry of the list above. The types come from FFmpeg's own headers through
// decltype, so calls are still type-checked although nothing is linked.
struct Ffmpeg {
#define ROOMLOCK_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    ROOMLOCK_FFMPEG_FUNCTIONS(ROOMLOCK_FFMPEG_POINTER)
#undef ROOMLOCK_FFMPEG_POINTER
    std::string error;  // empty when every function was found
};

// Fills the table on the first call; the static makes that happen once even if threads race. The
// libraries stay loaded for the life of the process, since the pointers are used until then.
const Ffmpeg& FF() {
    static const Ffmpeg f = [] {
        Ffmpeg f;
        struct Lib {
            const char* name;
            void* handle;
        } libs[] = {{"avutil", nullptr}, {"swresample", nullptr}, {"swscale", nullptr}, {"avcodec", nullptr}, {"avformat", nullptr}};
        // Same order as libs, because the loop pairs them by index. avutil comes first since the
        // other libraries depend on it.
        const char* files[] = {ROOMLOCK_SO_AVUTIL, ROOMLOCK_SO_SWRESAMPLE, ROOMLOCK_SO_SWSCALE, ROOMLOCK_SO_AVCODEC, ROOMLOCK_SO_AVFORMAT};
        for (size_t i = 0; i < std::size(libs); i++) {
            libs[i].handle = dlopen(files[i], RTLD_NOW | RTLD_LOCAL);
            if (!libs[i].handle && f.error.empty()) f.error = std::string("cannot load ") + files[i] + " (" + dlerror() + ")";
        }
        // Gives null when the library did not load. The load error is already recorded by then, so
        // it is kept in place of the later "lacks" messages.
        auto find = [&](const char* lib, const char* name) -> void* {
            for (auto& l : libs)
                if (l.handle && std::string(l.name) == lib) return dlsym(l.handle, name);
            return nullptr;
        };
#define ROOMLOCK_FFMPEG_FIND(lib, name)                                              \
    f.name = reinterpret_cast<decltype(f.name)>(find(#lib, #name));                  \
    if (!f.name && f.error.empty()) f.error = std::string("FFmpeg lacks ") + #name;
        ROOMLOCK_FFMPEG_FUNCTIONS(ROOMLOCK_FFMPEG_FIND)
#undef ROOMLOCK_FFMPEG_FIND
        return f;
    }();
    return f;
}
}  // namespace

namespace {
std::string AvError(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    FF().av_strerror(code, buf, sizeof buf);
    return buf;
}
// Our own messages say what failed; FFmpeg's console chatter about damaged files is noise.
void QuietFfmpeg() {
    static bool done = [] {
        FF().av_log_set_level(AV_LOG_FATAL);
        return true;
    }();
    (void)done;
}
}  // namespace

// Everything that belongs to one opened file. Open replaces the whole object, so no stream index,
// timestamp or flag carries over from one file to the next.
struct VideoDecoder::Impl {
    std::string file;
    VideoInfo info;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool flushed = false;  // end of file reached, decoders told
    bool videoDone = false, audioDone = false;
    double origin = 0;     // seconds: the file's start time
    double nextVideoPts = 0, nextAudioPts = 0;
    bool damageLogged = false;

    ~Impl() {
        // Without FFmpeg the pointers in the table are null and must not be called. This also
        // keeps a decoder that was never opened from loading the libraries just to be destroyed.
        if (!fmt && !video && !audio && !sws && !swr && !packet && !frame) return;  // nothing of FFmpeg's
        FF().sws_freeContext(sws);
        FF().swr_free(&swr);
        FF().av_frame_free(&frame);
        FF().av_packet_free(&packet);
        FF().avcodec_free_context(&video);
        FF().avcodec_free_context(&audio);
        FF().avformat_close_input(&fmt);
    }

    // The caller owns the returned context. On failure the result is null, `why` holds the reason
    // and nothing is left allocated.
    AVCodecContext* OpenCodec(int stream, std::string* why) {
        AVStream* st = fmt->streams[stream];
        const AVCodec* codec = FF().avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) {
            *why = "no decoder for its " + std::string(FF().avcodec_get_name(st->codecpar->codec_id)) + " stream";
            return nullptr;
        }
        AVCodecContext* c = FF().avcodec_alloc_context3(codec);
        if (!c || FF().avcodec_parameters_to_context(c, st->codecpar) < 0) {
            FF().avcodec_free_context(&c);
            *why = "cannot set up its decoder";
            return nullptr;
        }
        c->thread_count = st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO ? 2 : 1;
        if (int r = FF().avcodec_open2(c, codec, nullptr); r < 0) {
            FF().avcodec_free_context(&c);
            *why = "cannot open its decoder (" + AvError(r) + ")";
            return nullptr;
        }
        return c;
    }

    // Turns a stream's own ticks into seconds from the start of the file. With a time base of
    // 1/90000 and an origin of 0.5, a timestamp of 180000 gives 2.0 - 0.5 = 1.5.
    double Seconds(int64_t ts, int stream) const {
        return static_cast<double>(ts) * av_q2d(fmt->streams[stream]->time_base) - origin;
    }

    void ToRgba(VideoFrame& out) {
        int w = frame->width, h = frame->height;
        // Keeps the scaler while size and pixel format stay the same and builds a new one when a
        // frame changes either. Input and output sizes are equal, so this only converts the
        // format.
        sws = FF().sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_RGBA,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
        out.width = w;
        out.height = h;
        out.rgba.resize(static_cast<size_t>(w) * h * 4);
        if (!sws) return;
        uint8_t* dst[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
        // Bytes per row with no padding: a 1920-pixel row takes 7680.
        int stride[4] = {w * 4, 0, 0, 0};
        FF().sws_scale(sws, frame->data, frame->linesize, 0, h, dst, stride);
    }

    bool ToPcm(AudioChunk& out) {
        // The resampler is set up from the first decoded frame, which states its real layout,
        // format and rate. It is kept between frames because it may hold samples over from one
        // call to the next.
        if (!swr) {
            AVChannelLayout outLayout;
            FF().av_channel_layout_default(&outLayout, info.audioChannels);
            int r = FF().swr_alloc_set_opts2(&swr, &outLayout, AV_SAMPLE_FMT_S16, info.audioRate, &frame->ch_layout,
                                        static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
            FF().av_channel_layout_uninit(&outLayout);
            if (r < 0 || FF().swr_init(swr) < 0) {
                // Also sets swr to null, so the next frame tries the setup again.
                FF().swr_free(&swr);
                return false;
            }
        }
        // An upper bound, counted per channel. The buffer is sized for it and then cut to what was
        // written: 1024 converted samples in stereo leave 2048 values.
        int capacity = FF().swr_get_out_samples(swr, frame->nb_samples);
        if (capacity <= 0) return false;
        out.samples.resize(static_cast<size_t>(capacity) * info.audioChannels);
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.samples.data());
        int got = FF().swr_convert(swr, &dst, capacity, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got <= 0) return false;
        out.samples.resize(static_cast<size_t>(got) * info.audioChannels);
        return true;
    }

    // One message per opened file, so a badly damaged video cannot flood the log. The flag
    // survives Rewind, so a looping clip does not repeat it.
    void Damaged(int code) {
        if (damageLogged) return;
        damageLogged = true;
        Log::Warning("video '%s': damaged data skipped (%s)", file.c_str(), AvError(code).c_str());
    }
};

VideoDecoder::VideoDecoder() : impl_(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

const VideoInfo& VideoDecoder::info() const { return impl_->info; }

// On failure an empty Impl is left behind: info() then reads as zeros, Next answers End and Rewind
// false. A file opened earlier is closed in either case.
bool VideoDecoder::Open(const std::string& file, std::string* error, VideoSound sound) {
    if (!FF().error.empty()) {
        if (error) *error = "video '" + file + "': " + FF().error;
        impl_ = std::make_unique<Impl>();
        return false;
    }
    QuietFfmpeg();
    impl_ = std::make_unique<Impl>();
    Impl& d = *impl_;
    d.file = file;
    std::string why;
    // The Impl that `d` refers to is destroyed here, so callers must return at once and not touch
    // `d` again. The reason is passed as finished text for the same purpose.
    auto fail = [&](const std::string& reason) {
        if (error) *error = "video '" + file + "': " + reason;
        impl_ = std::make_unique<Impl>();
        return false;
    };

    // Only local files and real video containers: a file that is really a playlist must not
    // make the decoder fetch or read anything else.
    AVDictionary* options = nullptr;
    FF().av_dict_set(&options, "protocol_whitelist", "file", 0);
    FF().av_dict_set(&options, "format_whitelist", "mov,mp4,matroska,webm,ogg", 0);
    // The explicit prefix keeps a file name that contains a colon from being read as a protocol.
    std::string url = "file:" + file;
    int r = FF().avformat_open_input(&d.fmt, url.c_str(), nullptr, &options);
    // avformat_open_input leaves the options it did not use in the dictionary, so it is freed
    // whether the open worked or not.
    FF().av_dict_free(&options);
    if (r < 0) return fail("cannot be opened as a video (" + AvError(r) + ")");
    if ((r = FF().avformat_find_stream_info(d.fmt, nullptr)) < 0) return fail("damaged or unreadable (" + AvError(r) + ")");

    d.videoStream = FF().av_find_best_stream(d.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.videoStream < 0) return fail("has no video stream");
    if (!(d.video = d.OpenCodec(d.videoStream, &why))) return fail(why);
    if (d.video->width <= 0 || d.video->height <= 0 || d.video->width > 8192 || d.video->height > 8192)
        return fail("has no usable frame size");

    if (sound == VideoSound::Decode) {
        // Naming the video stream as related prefers sound from the same program. A negative
        // result just means a silent video.
        d.audioStream = FF().av_find_best_stream(d.fmt, AVMEDIA_TYPE_AUDIO, -1, d.videoStream, nullptr, 0);
        // A sound track that cannot be decoded does not refuse the file. With the index back at
        // -1, its packets match no decoder in Next and are dropped.
        if (d.audioStream >= 0 && !(d.audio = d.OpenCodec(d.audioStream, &why))) {
            Log::Warning("video '%s': sound track skipped: %s", file.c_str(), why.c_str());
            d.audioStream = -1;
        }
    }

    d.packet = FF().av_packet_alloc();
    d.frame = FF().av_frame_alloc();
    if (!d.packet || !d.frame) return fail("out of memory");

    // Container times are in AV_TIME_BASE units, millionths of a second: a start_time of 1500000
    // gives an origin of 1.5. Seconds subtracts it, so such a file still begins near 0.
    d.origin = d.fmt->start_time != AV_NOPTS_VALUE ? static_cast<double>(d.fmt->start_time) / AV_TIME_BASE : 0;
    VideoInfo& info = d.info;
    info.width = d.video->width;
    info.height = d.video->height;
    AVStream* vs = d.fmt->streams[d.videoStream];
    // The container's duration is preferred, then the video stream's in its own time base. If
    // neither is known it stays 0.
    if (d.fmt->duration != AV_NOPTS_VALUE && d.fmt->duration > 0)
        info.duration = static_cast<double>(d.fmt->duration) / AV_TIME_BASE;
    else if (vs->duration != AV_NOPTS_VALUE && vs->duration > 0)
        info.duration = static_cast<double>(vs->duration) * av_q2d(vs->time_base);
    AVRational fr = FF().av_guess_frame_rate(d.fmt, vs, nullptr);
    info.frameRate = fr.num > 0 && fr.den > 0 ? av_q2d(fr) : 0;
    if (d.audio) {
        info.hasAudio = true;
        // The resampler mixes down to this count: 5.1 sound becomes stereo, mono stays mono.
        info.audioChannels = std::clamp(d.audio->ch_layout.nb_channels, 1, 2);
        info.audioRate = d.audio->sample_rate > 0 ? d.audio->sample_rate : 44100;
    } else {
        // Counts missing sound as finished, so Next never touches the null audio decoder and can
        // end on the video alone.
        d.audioDone = true;
    }
    return true;
}

// Returns after one picture or one piece of sound, in the order the decoders give them up, so the
// two kinds interleave roughly as they do in the file. Only the argument matching the result is
// meaningful.
VideoDecoder::Got VideoDecoder::Next(VideoFrame& out, AudioChunk& sound) {
    Impl& d = *impl_;
    if (!d.fmt) return Got::End;
    for (;;) {
        // Whatever the decoders hold comes out before more is read.
        if (!d.videoDone) {
            int r = FF().avcodec_receive_frame(d.video, d.frame);
            if (r == 0) {
                int64_t ts = d.frame->best_effort_timestamp;
                double step = d.info.frameRate > 0 ? 1.0 / d.info.frameRate : 1.0 / 30;
                // A frame without a timestamp takes the predicted time. At 25 frames per second, a
                // picture at 2.00 predicts 2.04 for the next.
                out.pts = ts != AV_NOPTS_VALUE ? d.Seconds(ts, d.videoStream) : d.nextVideoPts;
                d.nextVideoPts = out.pts + step;
                d.ToRgba(out);
                FF().av_frame_unref(d.frame);
                return Got::Video;
            }
            // EAGAIN only means that the decoder wants more packets. Other errors are noted and
            // decoding goes on with the next packet.
            if (r == AVERROR_EOF) d.videoDone = true;
            else if (r != AVERROR(EAGAIN)) d.Damaged(r);
        }
        if (!d.audioDone) {
            int r = FF().avcodec_receive_frame(d.audio, d.frame);
            if (r == 0) {
                int64_t ts = d.frame->best_effort_timestamp;
                sound.pts = ts != AV_NOPTS_VALUE ? d.Seconds(ts, d.audioStream) : d.nextAudioPts;
                bool ok = d.ToPcm(sound);
                // Advances even when the conversion gave nothing, so later sound without
                // timestamps stays in place. 1024 samples at 48000 Hz add about 0.021 seconds.
                if (d.frame->sample_rate > 0) d.nextAudioPts = sound.pts + static_cast<double>(d.frame->nb_samples) / d.frame->sample_rate;
                FF().av_frame_unref(d.frame);
                if (ok) return Got::Audio;
                // Nothing to hand out from this frame, so the decoders are asked again before
                // another packet is read.
                continue;
            }
            if (r == AVERROR_EOF) d.audioDone = true;
            else if (r != AVERROR(EAGAIN)) d.Damaged(r);
        }
        if (d.videoDone && d.audioDone) return Got::End;
        if (d.flushed) {
            // Told to drain but a decoder still answers EAGAIN: nothing more will come.
            return Got::End;
        }

        int r = FF().av_read_frame(d.fmt, d.packet);
        // A read error ends the file just as a real end does. The null packets tell the decoders
        // to drain, because they may still hold delayed frames, and the loop goes back to collect
        // those.
        if (r < 0) {
            if (r != AVERROR_EOF) d.Damaged(r);
            d.flushed = true;
            FF().avcodec_send_packet(d.video, nullptr);
            if (d.audio) FF().avcodec_send_packet(d.audio, nullptr);
            continue;
        }
        // Packets of other streams, such as subtitles or skipped sound, have no target and are
        // only released.
        AVCodecContext* target = d.packet->stream_index == d.videoStream   ? d.video
                                 : d.packet->stream_index == d.audioStream ? d.audio
                                                                           : nullptr;
        if (target) {
            int s = FF().avcodec_send_packet(target, d.packet);
            if (s < 0 && s != AVERROR(EAGAIN) && s != AVERROR_EOF) d.Damaged(s);
        }
        // The decoder keeps its own reference to the data, so the packet must be released here
        // before it is filled again.
        FF().av_packet_unref(d.packet);
    }
}

bool VideoDecoder::Rewind() {
    Impl& d = *impl_;
    if (!d.fmt) return false;
    int64_t start = d.fmt->start_time != AV_NOPTS_VALUE ? d.fmt->start_time : 0;
    // Stream -1 makes the seek use AV_TIME_BASE units, which start_time already has. The backward
    // flag lands on a position at or before the start, never after it.
    if (FF().av_seek_frame(d.fmt, -1, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Must follow the seek: a drained decoder refuses packets until it is flushed, and old frames
    // would otherwise surface after the jump.
    FF().avcodec_flush_buffers(d.video);
    if (d.audio) FF().avcodec_flush_buffers(d.audio);
    d.flushed = false;
    d.videoDone = false;
    d.audioDone = d.audio == nullptr;
    d.nextVideoPts = d.nextAudioPts = 0;
    return true;
}

}  // namespace eng
