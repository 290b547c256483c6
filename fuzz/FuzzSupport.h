#pragma once
// What every fuzz target shares: a headless engine made once, and the input written to a file
// of the right name, since the loaders take paths as the game gives them.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/harness/Harness.h"

namespace fuzz {

inline eng::Harness& Engine() {
    static eng::Harness* harness = [] {
        eng::Log::SetEnabled(false);  // loaders report every fault; millions of lines help nobody
        eng::Resources::SetRoots({ROOMLOCK_ASSET_DIR, ROOMLOCK_GEN_ASSET_DIR});
        return new eng::Harness(eng::HarnessOptions{.screenWidth = 640, .screenHeight = 360});
    }();
    return *harness;
}

// The input as a file named `name` in this process's own folder; answers its path.
inline std::string AsFile(const uint8_t* data, size_t size, const std::string& name) {
    static const std::string dir = [] {
        std::string d = "/tmp/roomlock-fuzz-" + std::to_string(getpid());
        std::string cmd = "mkdir -p " + d;
        if (std::system(cmd.c_str()) != 0) return std::string("/tmp");
        return d;
    }();
    std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
