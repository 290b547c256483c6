// Imported models (.rlmesh).
#include "engine/render/Model.h"
#include "fuzz/FuzzSupport.h"

// The loaded model is dropped at once, so only loading is exercised.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)eng::Model::LoadFromFile(fuzz::AsFile(data, size, "fuzz.rlmesh"));
    return 0;
}
