#pragma once
// VideoClip: a video file found by resource path ("Videos/intro" → Videos/intro.mp4). Loading
// only reads the container's header (size, length, sound); the VideoPlayer decodes the file.
// A file that is not a decodable video is refused with a message naming it.
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/Resource.h"

namespace eng {

class VideoClip : public Resource {
public:
    std::string name;     // the file's base name ("intro")
    std::string file;     // full file name, opened again by each player
    int width = 0, height = 0;  // pixels
    double length = 0;    // seconds
    double frameRate = 0; // frames per second
    bool hasAudio = false;

    static std::vector<std::string> Extensions() { return {".mp4", ".webm", ".ogv", ".mkv"}; }
    static std::shared_ptr<VideoClip> LoadFromFile(const std::string& file);
};

}  // namespace eng
