/*
 * Tries the game's asset files with the engine's own loaders and turns what goes wrong into
 * ContentErrors. CheckAll walks the resource roots and hands files of a known kind to CheckFile,
 * which looks up an Opener by extension and runs it inside ContentCheck::Capture. A failure can
 * show up in two ways, as errors the loader logs and as the reason the Opener returns; the logged
 * ones win. The log sink and the texture decode switches are changed for the length of a call and
 * then put back, so the checks run one after another.
 */
#include "game/app/AssetCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/asset/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Model.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/video/VideoDecoder.h"
#include "game/app/ContentCheck.h"

namespace game {

namespace fs = std::filesystem;

namespace {

ContentError Fault(const std::string& file, const std::string& reason) { return {file, file + ": " + reason}; }

// The cast to unsigned char is needed because tolower is undefined for the negative values a plain
// char can hold, as in UTF-8 names.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The length is tested first, since the subtraction would wrap round for an s shorter than the
// ending.
bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each kind: how to open it as the game does, and what "opened" means.
using Opener = std::function<std::string(const std::string& file)>;  // "" when it opened

// Drawing an 'A' makes the glyph data be read, not just the font's header. The picture is not
// judged: a face fails when Face gives null, or when the drawing logs an error that CheckFile
// captures.
std::string OpenFont(const std::string& file) {
    auto font = eng::Font::LoadFromFile(file);
    if (!font) return "the font cannot be opened";
    std::vector<uint8_t> px;
    for (int i = 0; i < font->faceCount(); i++) {
        const eng::FontFace* face = font->Face(i);
        if (!face) return "face " + std::to_string(i) + " is damaged";
        int w, h, x, y;
        face->Rasterize(face->FindGlyph(U'A'), face->ScaleForSize(24), px, w, h, x, y);
    }
    return "";
}

std::string OpenSound(const std::string& file) {
    std::string bytes = ReadAll(file);
    if (bytes.empty()) return "the sound file is empty";
    // Lowered so that "Door.WAV" also reaches the WAV decoder. Kinds sends just .ogg and .wav
    // here, so whatever is not WAV is taken as Ogg.
    auto clip = EndsWith(Lower(file), ".wav") ? eng::AudioClip::DecodeWav(bytes, file) : eng::AudioClip::DecodeOgg(bytes, file);
    if (!clip) return "the sound does not decode";
    if (clip->samples.empty()) return "the sound has no samples";
    return "";
}

std::string OpenVideo(const std::string& file) {
    eng::VideoDecoder decoder;
    std::string why;
    if (!decoder.Open(file, &why, eng::VideoSound::Skip)) return why.empty() ? "the video cannot be opened" : why;
    eng::VideoFrame frame;
    eng::AudioChunk audio;
    // A result other than Video or End uses up one turn. The bound of 2000 ends the search in a
    // file that keeps giving something else.
    for (int i = 0; i < 2000; i++) {
        auto got = decoder.Next(frame, audio);
        if (got == eng::VideoDecoder::Got::Video) return "";
        if (got == eng::VideoDecoder::Got::End) break;
    }
    return "the video has no frame that decodes";
}

std::string OpenTexture(const std::string& file) {
    // Decoded whole here, whatever the run would defer.
    bool later = eng::Texture::decodeLater, parallel = eng::Texture::decodeInParallel;
    // The switches are static, so they hold for other texture loads too and are changed just
    // around this one. With decoding deferred, a damaged image could pass here and fail later.
    eng::Texture::decodeLater = eng::Texture::decodeInParallel = false;
    auto t = eng::Texture::LoadFromFile(file);
    eng::Texture::decodeLater = later;
    eng::Texture::decodeInParallel = parallel;
    return t ? "" : "the image does not decode";
}

template <class T>
std::string OpenAs(const std::string& file, const char* what) {
    return T::LoadFromFile(file) ? "" : std::string("the ") + what + " cannot be read";
}

const std::vector<std::pair<std::string, Opener>>& Kinds() {
    // Static, so the pointers OpenerFor hands out stay valid. Extensions must be written in lower
    // case, as OpenerFor lowers the name before comparing. A ".json" file that is not an
    // ".atlas.json" matches nothing.
    static const std::vector<std::pair<std::string, Opener>> kinds = {
        {".atlas.json", [](const std::string& f) { return OpenAs<eng::SpriteAtlas>(f, "sprite atlas"); }},
        {".otf", OpenFont},
        {".ttf", OpenFont},
        {".ttc", OpenFont},
        {".ogg", OpenSound},
        {".wav", OpenSound},
        {".webm", OpenVideo},
        {".mp4", OpenVideo},
        {".ogv", OpenVideo},
        {".mkv", OpenVideo},
        {".png", OpenTexture},
        {".jpg", OpenTexture},
        {".jpeg", OpenTexture},
        {".rlmesh", [](const std::string& f) { return OpenAs<eng::Model>(f, "mesh"); }},
        {".anim", [](const std::string& f) { return OpenAs<eng::AnimationClip>(f, "animation clip"); }},
        {".controller", [](const std::string& f) { return OpenAs<eng::AnimatorController>(f, "animator controller"); }},
        {".mat", [](const std::string& f) { return OpenAs<eng::Material>(f, "material"); }},
    };
    return kinds;
}

const Opener* OpenerFor(const std::string& file) {
    std::string name = Lower(file);
    for (const auto& [ext, open] : Kinds())
        if (EndsWith(name, ext)) return &open;
    return nullptr;
}

// Folders of a resource root that hold test material, not shipped content.
bool Shipped(const fs::path& relative) {
    // Whole folder or file names are compared, case included: "Audio/corpus/a.ogg" is left out,
    // "Audio/corpus2/a.ogg" is kept.
    static const std::set<std::string> notShipped = {"Replays", "CMakeFiles", "corpus", "Lightmaps-tmp"};
    for (const auto& part : relative)
        if (notShipped.count(part.string())) return false;
    return true;
}

}  // namespace

std::vector<ContentError> AssetCheck::CheckFile(const std::string& file) {
    const Opener* open = OpenerFor(file);
    if (!open) return {};
    std::string why;
    std::vector<ContentError> errors = ContentCheck::Capture(file, [&] { why = (*open)(file); });
    // The opener's reason is the fallback for a loader that failed without logging; added next to
    // a logged error it would count one fault twice.
    if (!why.empty() && errors.empty()) errors.push_back(Fault(file, why));
    return errors;
}

std::vector<ContentError> AssetCheck::CheckAll() {
    std::vector<ContentError> errors;
    // Shared by all roots, so a file reached through two roots or through a link is checked once.
    std::set<std::string> seen;
    for (const std::string& root : eng::Resources::Roots()) {
        std::error_code ec;
        if (!fs::is_directory(root, ec)) continue;
        std::vector<std::string> files;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            // Taken relative to the root, so a folder name above the root cannot exclude
            // everything in it.
            if (!Shipped(fs::relative(it->path(), root, ec))) continue;
            if (OpenerFor(it->path().string())) files.push_back(it->path().string());
        }
        // Directory order is unspecified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        for (const std::string& f : files)
            if (seen.insert(fs::weakly_canonical(f, ec).string()).second) {
                auto e = CheckFile(f);
                errors.insert(errors.end(), e.begin(), e.end());
            }
    }
    return errors;
}

}  // namespace game
