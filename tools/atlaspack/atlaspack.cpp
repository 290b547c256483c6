// atlaspack: packs the sprites of an atlas description into one picture and the packed
// description SpriteAtlas reads.
//
//   atlaspack --description assets/Atlases/UICommon.atlas --name UICommon --out build/assets/Atlases
//             --root assets --root build/assets
//
// Description: {"padding": 2, "maxSize": 2048, "sprites": [{"name": "add",
//   "source": "UI/Sprites/add", "border": [l, b, r, t]}]}. A source is a resource path of a PNG
// (".png" may be left out), looked up under each root in order. A missing or unreadable
// source is reported and packed as a visible magenta placeholder, so the game still shows
// something and the log says what to fix; a malformed description fails the build.
// Edge pixels are repeated into the padding so filtering never bleeds neighbours in.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_rect_pack.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Turns an atlas description into one PNG and a JSON file that says where each sprite lies. main
// reads the description, loads each source into a Picture or fills in a placeholder, tries growing
// sheets until all fit, copies the pixels and writes both files. Loading must finish before
// packing, since the sheet size depends on all the pictures and the packed rectangles refer to
// them by index. A Picture therefore carries its pixels first and gets its position later.
struct Picture {
    std::string name;
    int w = 0, h = 0;
    // Four bytes per pixel, rows from the top without gaps, so w * h * 4 bytes in all.
    std::vector<unsigned char> rgba;
    // Left, bottom, right, top, in the order of the description.
    int border[4] = {0, 0, 0, 0};
    int x = 0, y = 0;  // packed position (top left)
};

// Returns 1 so that main can report and leave in one statement.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "atlaspack: error: %s\n", msg.c_str());
    return 1;
}

// A resource path stays inside the roots: no absolute paths, no "..".
bool SafeResourcePath(const std::string& p) {
    // A backslash is refused because some platforms do not treat it as a separator, and the check
    // for ".." below would then see one long name.
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    // Compares whole path parts: "a/../b" is refused, while a name such as "a..b" passes.
    for (const auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

// The first root that has the file decides. If that file cannot be decoded the result is false,
// and later roots are not tried. On success pic holds size and pixels, and found the path used.
bool LoadSource(const std::vector<std::string>& roots, const std::string& source, Picture& pic, std::string& found) {
    std::string rel = source;
    // Appends instead of replacing, so a name with another dot keeps it: "add.v2" becomes
    // "add.v2.png".
    if (fs::path(rel).extension() != ".png") rel += ".png";
    for (const auto& root : roots) {
        fs::path file = fs::path(root) / rel;
        std::error_code ec;
        // The error_code form does not throw, so a missing file or folder just moves on to the
        // next root.
        if (!fs::is_regular_file(file, ec)) continue;
        int n = 0;
        // The final 4 asks for RGBA whatever the file holds. n receives the file's own channel
        // count.
        unsigned char* data = stbi_load(file.string().c_str(), &pic.w, &pic.h, &n, 4);
        if (!data) {
            std::fprintf(stderr, "atlaspack: warning: cannot decode '%s': %s\n", file.string().c_str(), stbi_failure_reason());
            return false;
        }
        // Widened to size_t before multiplying so that a large picture does not overflow int. The
        // pixels are copied because stb's buffer is freed next.
        pic.rgba.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
        stbi_image_free(data);
        found = file.string();
        return true;
    }
    return false;
}

// Replaces size and pixels completely, so whatever a failed load left behind does not matter. Name
// and border stay as described.
void Placeholder(Picture& pic) {
    pic.w = pic.h = 16;
    pic.rgba.assign(16 * 16 * 4, 255);
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++) {
            // Squares of four pixels alternate: (5, 2) gives 1 + 0 and is black, (5, 6) gives 1 +
            // 1 and is magenta.
            bool dark = ((x / 4) + (y / 4)) % 2;
            unsigned char* p = &pic.rgba[(y * 16 + x) * 4];
            p[0] = dark ? 0 : 255, p[1] = 0, p[2] = dark ? 0 : 255, p[3] = 255;
        }
}

// Writes beside the target and then renames, so a reader finds the old file or the new one but not
// half of one. Returns false if opening, writing or renaming fails.
bool WriteFileAtomically(const fs::path& path, const std::string& bytes) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream out(tmp, std::ios::binary);
        if (!out) return false;
        out << bytes;
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

// Appends because stb may hand over the PNG in several pieces.
void PngToString(void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); }

}  // namespace

// Placeholders still end with exit code 0, while every Fail ends with 1. Output files are written
// only after packing and encoding have succeeded.
int main(int argc, char** argv) {
    std::string description, name, outDir;
    std::vector<std::string> roots;
    // Options come in pairs, and the bound keeps argv[i + 1] within the arguments.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--description") description = argv[i + 1];
        else if (a == "--name") name = argv[i + 1];
        else if (a == "--out") outDir = argv[i + 1];
        else if (a == "--root") roots.push_back(argv[i + 1]);
        else return Fail("unknown argument '" + a + "'");
    }
    if (description.empty() || name.empty() || outDir.empty())
        return Fail("usage: atlaspack --description <file.atlas> --name <Name> --out <dir> --root <dir>...");
    // The name becomes part of both output file names, so it must not lead out of outDir.
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) return Fail("bad atlas name '" + name + "'");

    std::ifstream in(description);
    if (!in) return Fail("cannot read '" + description + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad JSON gives a discarded value, which the next check catches.
    json desc = json::parse(ss.str(), nullptr, false);
    if (desc.is_discarded() || !desc.is_object() || !desc.contains("sprites") || !desc["sprites"].is_array())
        return Fail(description + ": expected {\"sprites\": [...]} (valid JSON)");
    // A missing key or a value that is not an integer quietly gives the fallback.
    auto intField = [&](const char* key, int fallback) {
        return desc.contains(key) && desc[key].is_number_integer() ? desc[key].get<int>() : fallback;
    };
    int padding = intField("padding", 2);
    int maxSize = intField("maxSize", 2048);
    // Out-of-range values are pulled in, not refused: a padding of -3 becomes 0 and 500 becomes
    // 64.
    padding = std::clamp(padding, 0, 64);
    maxSize = std::clamp(maxSize, 16, 8192);

    std::vector<Picture> pics;
    int problems = 0;
    for (const auto& e : desc["sprites"]) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("source") || !e["source"].is_string())
            return Fail(description + ": every sprite needs a \"name\" and a \"source\"");
        Picture pic;
        pic.name = e["name"].get<std::string>();
        std::string source = e["source"].get<std::string>();
        if (std::any_of(pics.begin(), pics.end(), [&](const Picture& p) { return p.name == pic.name; }))
            return Fail(description + ": sprite '" + pic.name + "' is listed twice");
        if (e.contains("border")) {
            const auto& b = e["border"];
            if (!b.is_array() || b.size() != 4) return Fail(description + ": border of '" + pic.name + "' must be [l, b, r, t]");
            // A negative or non-numeric entry becomes 0, and a fraction is cut off, so 7.9 gives
            // 7.
            for (int k = 0; k < 4; k++) pic.border[k] = b[k].is_number() ? std::max(0, static_cast<int>(b[k].get<double>())) : 0;
        }
        std::string found;
        // Tested before LoadSource, so a refused path is never looked up under the roots.
        if (!SafeResourcePath(source)) {
            std::fprintf(stderr, "atlaspack: warning: %s: source '%s' of '%s' must be a resource path (no '..', not absolute); using a placeholder\n",
                         description.c_str(), source.c_str(), pic.name.c_str());
            Placeholder(pic);
            problems++;
        } else if (!LoadSource(roots, source, pic, found)) {
            std::fprintf(stderr, "atlaspack: warning: %s: no picture '%s' for sprite '%s' under the resource roots; using a placeholder\n",
                         description.c_str(), source.c_str(), pic.name.c_str());
            Placeholder(pic);
            problems++;
        }
        // Checked here so the message can name the sprite. With padding 2 and maxSize 2048 the
        // widest picture allowed is 2044.
        if (pic.w + 2 * padding > maxSize || pic.h + 2 * padding > maxSize)
            return Fail(description + ": sprite '" + pic.name + "' is larger than maxSize");
        pics.push_back(std::move(pic));
    }

    // The smallest power-of-two square (or 2:1) that holds everything.
    int width = 0, height = 0;
    std::vector<stbrp_rect> rects(pics.size());
    // Tries 16x16, 32x16, 32x32, 64x32 and so on. Only powers of two are tried, so a maxSize of
    // 3000 stops at 2048.
    for (int size = 16; size <= maxSize && !width; size *= 2) {
        for (int h : {size / 2, size}) {
            if (h < 16) continue;
            for (size_t i = 0; i < pics.size(); i++) {
                // Refilled for every attempt because packing writes into the rectangles. The id
                // leads back to the picture when the pixels are copied.
                rects[i].id = static_cast<int>(i);
                rects[i].w = pics[i].w + 2 * padding;
                rects[i].h = pics[i].h + 2 * padding;
                rects[i].was_packed = 0;
            }
            // One node per pixel of width lets the packer work without rounding widths up.
            std::vector<stbrp_node> nodes(size);
            stbrp_context ctx;
            stbrp_init_target(&ctx, size, h, nodes.data(), static_cast<int>(nodes.size()));
            // The packer returns nonzero only when every rectangle found a place. An empty list
            // settles for the first sheet, 16x16.
            if (pics.empty() || stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) {
                width = size;
                height = h;
                break;
            }
        }
    }
    if (!width) return Fail(description + ": the sprites do not fit in " + std::to_string(maxSize) + " pixels");

    // Zero means fully transparent wherever no sprite lands.
    std::vector<unsigned char> atlas(static_cast<size_t>(width) * height * 4, 0);
    json sprites = json::array();
    for (const auto& r : rects) {
        Picture& pic = pics[r.id];
        // The packed rectangle includes the padding, so the picture itself starts that much
        // further in.
        pic.x = r.x + padding;
        pic.y = r.y + padding;
        // Copy with the edge pixels repeated into the padding.
        for (int y = -padding; y < pic.h + padding; y++)
            for (int x = -padding; x < pic.w + padding; x++) {
                // For a picture 10 wide, x = -2 reads column 0 and x = 11 reads column 9. Corners
                // repeat the corner pixel.
                int sx = std::clamp(x, 0, pic.w - 1), sy = std::clamp(y, 0, pic.h - 1);
                int dx = pic.x + x, dy = pic.y + y;
                if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
                std::copy_n(&pic.rgba[(static_cast<size_t>(sy) * pic.w + sx) * 4], 4, &atlas[(static_cast<size_t>(dy) * width + dx) * 4]);
            }
        // Records the picture without its padding, so the repeated edge is not part of the sprite.
        sprites.push_back({{"name", pic.name},
                           {"rect", {pic.x, pic.y, pic.w, pic.h}},
                           {"border", {pic.border[0], pic.border[1], pic.border[2], pic.border[3]}}});
    }
    // Ordering by name keeps the list independent of the order in the description.
    std::sort(sprites.begin(), sprites.end(), [](const json& a, const json& b) { return a["name"] < b["name"]; });

    std::error_code ec;
    // The error is not looked at here, since a missing folder makes the writes below fail with a
    // message.
    fs::create_directories(outDir, ec);
    std::string png;
    if (!stbi_write_png_to_func(PngToString, &png, width, height, 4, atlas.data(), width * 4))
        return Fail("cannot encode the atlas picture");
    json packed = {{"texture", name + ".png"}, {"width", width}, {"height", height}, {"sprites", sprites}};
    // The picture goes first. If it cannot be written, the description is not touched and cannot
    // point to a picture that was never saved.
    if (!WriteFileAtomically(fs::path(outDir) / (name + ".png"), png) ||
        !WriteFileAtomically(fs::path(outDir) / (name + ".atlas.json"), packed.dump(1) + "\n"))
        return Fail("cannot write into '" + outDir + "'");
    std::printf("atlaspack: %s: %zu sprites in %dx%d%s\n", name.c_str(), pics.size(), width, height,
                problems ? " (with placeholders, see the warnings)" : "");
    return 0;
}
