// Images, under the names the game ships them with.
#include "engine/render/Texture.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)eng::Texture::LoadFromFile(fuzz::AsFile(data, size, "fuzz.png"));
    return 0;
}
