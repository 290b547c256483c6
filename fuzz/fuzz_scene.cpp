// Scene and prefab files: parsed, expanded and built into the world, then destroyed.
#include "engine/scene/GameObject.h"
#include "engine/serialize/Prefab.h"
#include "engine/serialize/SceneManager.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    if (auto prefab = eng::Prefab::LoadFromFile(fuzz::AsFile(data, size, "fuzz.prefab")))
        if (eng::GameObject* obj = eng::Instantiate(prefab)) eng::DestroyImmediate(obj);
    if (auto scene = eng::SceneAsset::LoadFromFile(fuzz::AsFile(data, size, "fuzz.scene"))) (void)scene;
    return 0;
}
