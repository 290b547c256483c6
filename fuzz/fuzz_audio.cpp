// Sound clips: the same bytes as OGG Vorbis and as WAV.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)eng::AudioClip::DecodeOgg(bytes, "fuzz.ogg");
    (void)eng::AudioClip::DecodeWav(bytes, "fuzz.wav");
    return 0;
}
