// uiart: draws the UI atlases' sprites and writes their atlas descriptions.
//
//   uiart --out build/assets --descriptions <dir> --stamp <file>
//       sprites into build/assets/UI/Art/<Atlas>/<name>.png, descriptions <dir>/<Atlas>.atlas
//   uiart --contact build/assets/Atlases/UICommon.atlas.json --out build/contact/UICommon.png
//       a contact sheet of a packed atlas: every sprite on a dark and on a light ground with
//       its name; sliced sprites also stretched, to show their borders hold.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb/stb_easy_font.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "tools/uiart/Art.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Returns the exit code, so callers can report and leave with one return statement.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "uiart: error: %s\n", msg.c_str());
    return 1;
}

// Draws the sprites first, collecting one description per atlas on the way, then writes the
// descriptions and finally the stamp. An error returns early, leaving files already written in
// place and the stamp untouched.
int Generate(const std::string& out, const std::string& descriptions, const std::string& stamp) {
    std::vector<uiart::SpriteArt> all = uiart::CommonSprites();
    for (auto& s : uiart::GuideSprites()) all.push_back(std::move(s));
    std::map<std::string, json> atlases;
    std::error_code ec;
    for (const auto& s : all) {
        fs::path dir = fs::path(out) / "UI" / "Art" / s.atlas;
        // The error code form does not throw; a directory that could not be made shows up as a
        // failed PNG write just below.
        fs::create_directories(dir, ec);
        uiart::Canvas canvas(s.width, s.height, s.scale);
        s.draw(canvas);
        fs::path file = dir / (s.name + ".png");
        if (!canvas.WritePng(file.string())) return Fail("cannot write '" + file.string() + "'");
        // The map creates a null entry the first time an atlas name is met, and the next line
        // gives it its header once. Later sprites of that atlas append to the same array, in
        // drawing order.
        json& desc = atlases[s.atlas];
        if (desc.is_null()) desc = {{"padding", 2}, {"maxSize", 2048}, {"sprites", json::array()}};
        json entry = {{"name", s.name}, {"source", "UI/Art/" + s.atlas + "/" + s.name}};
        // A border of four zeros is left out of the entry, marking the sprite as not sliced.
        if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
            entry["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
        desc["sprites"].push_back(entry);
    }
    fs::create_directories(descriptions, ec);
    // The map iterates in name order, so the files are written in the same order however the
    // sprites are listed.
    for (const auto& [name, desc] : atlases) {
        std::ofstream f(fs::path(descriptions) / (name + ".atlas"));
        f << desc.dump(1) << "\n";
        // A failed open also leaves the stream in a failed state, so this test covers a missing
        // directory too.
        if (!f) return Fail("cannot write the description of " + name);
    }
    // Written last, so reaching it means no sprite or description above reported an error.
    std::ofstream(stamp) << all.size() << " sprites\n";
    std::printf("uiart: %zu sprites in %zu atlases\n", all.size(), atlases.size());
    return 0;
}

// Four bytes a pixel, rows packed without padding. at() does no bounds check, so Rect and Blit
// clip first.
struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    unsigned char* at(int x, int y) { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// The right and bottom edges are exclusive, and parts beyond the image are clipped. Alpha is set
// to 255, which Blit relies on for an opaque ground.
void Rect(Image& img, int x0, int y0, int x1, int y1, const unsigned char rgb[3]) {
    for (int y = std::max(y0, 0); y < std::min(y1, img.h); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, img.w); x++) {
            unsigned char* p = img.at(x, y);
            p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
        }
}

// The font library returns text as quads, and each is drawn as a filled rectangle enlarged by
// scale.
void Text(Image& img, int x, int y, const std::string& text, int scale, const unsigned char rgb[3]) {
    static char buffer[60000];
    std::string t = text;
    int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // A vertex is three floats and a four-byte colour, so a quad of four takes 16 floats.
        // Indices 0 and 1 are its first corner, 8 and 9 the opposite one.
        const float* a = v + q * 16;
        Rect(img, x + int(a[0] * float(scale)), y + int(a[1] * float(scale)), x + int(a[8] * float(scale)), y + int(a[9] * float(scale)), rgb);
    }
}

// Blends the source rectangle of `atlas` into `img`, scaled to (dw, dh) with 9-slice borders
// kept at their own size.
void Blit(Image& img, Image& atlas, int sx, int sy, int sw, int sh, const int border[4], int dx, int dy, int dw, int dh) {
    // Runs once per axis. With a 20 wide source, borders of 4 and a 50 wide target, offset 3 stays
    // 3, offset 48 becomes 20 - 2 = 18, and offset 25 becomes 4 + 21 * 12 / 42 = 10.
    auto map = [](int d, int dn, int lo, int hi, int sn) {
        // Destination offset to source offset: borders copied, the middle stretched.
        if (d < lo) return d;
        if (d >= dn - hi) return sn - (dn - d);
        // The minimum of 1 prevents a division by zero when the borders fill the whole length.
        int mid = std::max(dn - lo - hi, 1), smid = std::max(sn - lo - hi, 1);
        return lo + (d - lo) * smid / mid;
    };
    for (int y = 0; y < dh; y++)
        for (int x = 0; x < dw; x++) {
            // The indices show the border order: left, bottom, right, top. Swapping 1 and 3 would
            // stretch sprites with unequal top and bottom borders wrongly.
            int ux = map(x, dw, border[0], border[2], sw), uy = map(y, dh, border[3], border[1], sh);
            if (dx + x < 0 || dy + y < 0 || dx + x >= img.w || dy + y >= img.h) continue;
            // Clamping keeps oversized borders from reading neighbouring sprites in the atlas.
            unsigned char* s = atlas.at(sx + std::clamp(ux, 0, sw - 1), sy + std::clamp(uy, 0, sh - 1));
            unsigned char* d = img.at(dx + x, dy + y);
            float a = float(s[3]) / 255.f;
            // The atlas holds straight alpha, so the colour is weighted here. Destination alpha is
            // left alone, and adding 0.5 rounds to the nearest byte.
            for (int k = 0; k < 3; k++) d[k] = static_cast<unsigned char>(float(s[k]) * a + float(d[k]) * (1 - a) + 0.5f);
        }
}

// Works in two passes: the first measures the cells and places them in rows, which fixes the sheet
// height, and the second draws them.
int Contact(const std::string& packed, const std::string& out) {
    std::ifstream in(packed);
    if (!in) return Fail("cannot read '" + packed + "'");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next
    // line.
    json desc = json::parse(ss.str(), nullptr, false);
    if (desc.is_discarded() || !desc.contains("sprites") || !desc.contains("texture")) return Fail("'" + packed + "' is not a packed atlas");
    // The texture name is taken relative to the description's own folder, not the working
    // directory.
    fs::path texFile = fs::path(packed).parent_path() / desc["texture"].get<std::string>();
    Image atlas;
    int n = 0;
    // The final 4 forces RGBA output whatever the file holds, matching the layout of Image; n
    // merely receives the file's own channel count.
    unsigned char* data = stbi_load(texFile.string().c_str(), &atlas.w, &atlas.h, &n, 4);
    if (!data) return Fail("cannot decode '" + texFile.string() + "'");
    atlas.px.assign(data, data + size_t(atlas.w) * size_t(atlas.h) * 4);
    stbi_image_free(data);

    // Each cell: the sprite on dark and light grounds; sliced ones also stretched.
    const int pad = 16, label = 28;
    struct Cell {
        std::string name;
        int rect[4];
        int border[4];
        bool sliced;
        int w, h;
    };
    std::vector<Cell> cells;
    for (const auto& s : desc["sprites"]) {
        Cell c{};
        c.name = s.value("name", "");
        for (int k = 0; k < 4; k++) c.rect[k] = s["rect"][size_t(k)].get<int>();
        for (int k = 0; k < 4; k++) c.border[k] = s.contains("border") ? s["border"][size_t(k)].get<int>() : 0;
        c.sliced = c.border[0] || c.border[1] || c.border[2] || c.border[3];
        int sw = c.rect[2], sh = c.rect[3];
        char line[160];
        std::snprintf(line, sizeof line, "%s %dx%d%s", c.name.c_str(), sw, sh, c.sliced ? " sliced" : "");
        // Room for two copies, plus one 2.5 times as wide if sliced, or for the label if that is
        // wider. A sliced sprite 40 wide needs 80 + 100 + 48 = 228. The label width is doubled
        // because Text draws it at scale 2.
        c.w = std::max(c.sliced ? sw * 2 + sw * 5 / 2 + pad * 3 : sw * 2 + pad * 3, stb_easy_font_width(line) * 2 + pad * 2);
        c.h = (c.sliced ? sh * 3 / 2 : sh) + pad * 2 + label;
        cells.push_back(c);
    }
    const int sheetW = 2200;
    int x = 0, y = 0, rowH = 0;
    std::vector<std::pair<int, int>> at;
    for (const auto& c : cells) {
        // Starts a new row when the cell would pass the right edge, moving down by the tallest
        // cell of the finished row. Of three cells 800 wide, the third would reach 2400 and wraps.
        if (x + c.w > sheetW) x = 0, y += rowH, rowH = 0;
        at.push_back({x, y});
        x += c.w;
        rowH = std::max(rowH, c.h);
    }
    Image img;
    img.w = sheetW;
    // y is the top of the last row, so that row's height still has to be added.
    img.h = y + rowH;
    img.px.assign(size_t(img.w) * size_t(img.h) * 4, 255);
    const unsigned char bg[3] = {40, 40, 44}, dark[3] = {24, 22, 20}, light[3] = {200, 196, 188}, text[3] = {240, 232, 216};
    Rect(img, 0, 0, img.w, img.h, bg);
    for (size_t i = 0; i < cells.size(); i++) {
        const Cell& c = cells[i];
        int cx = at[i].first, cy = at[i].second;
        int sw = c.rect[2], sh = c.rect[3];
        // The grounds of a sliced sprite take the stretched height, so its three panels line up
        // although the first two copies keep their own size.
        int dh = c.sliced ? sh * 3 / 2 : sh;
        Rect(img, cx + pad / 2, cy + pad / 2, cx + pad + sw + pad / 2, cy + pad + dh + pad / 2, dark);
        Blit(img, atlas, c.rect[0], c.rect[1], sw, sh, c.border, cx + pad, cy + pad, sw, sh);
        int lx = cx + pad * 2 + sw;
        Rect(img, lx - pad / 2, cy + pad / 2, lx + sw + pad / 2, cy + pad + dh + pad / 2, light);
        Blit(img, atlas, c.rect[0], c.rect[1], sw, sh, c.border, lx, cy + pad, sw, sh);
        if (c.sliced) {
            int wx = lx + sw + pad;
            Rect(img, wx - pad / 2, cy + pad / 2, wx + sw * 5 / 2 + pad / 2, cy + pad + dh + pad / 2, dark);
            // Stretched unevenly, 2.5 times across and 1.5 times down, so a border that is too
            // small shows as distorted corners.
            Blit(img, atlas, c.rect[0], c.rect[1], sw, sh, c.border, wx, cy + pad, sw * 5 / 2, dh);
        }
        char line[160];
        // Must match the label measured in the first pass, or the text could outgrow its cell.
        std::snprintf(line, sizeof line, "%s %dx%d%s", c.name.c_str(), sw, sh, c.sliced ? " sliced" : "");
        Text(img, cx + pad, cy + pad + dh + 10, line, 2, text);
    }
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    if (!stbi_write_png(out.c_str(), img.w, img.h, 4, img.px.data(), img.w * 4)) return Fail("cannot write '" + out + "'");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are read as name and value pairs. A last name without a value is dropped, and a
    // repeated name keeps its later value.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    // Both modes take --out, so --contact is tested first and wins if options for both are given.
    if (args.count("--contact") && args.count("--out")) return Contact(args["--contact"], args["--out"]);
    if (args.count("--out") && args.count("--descriptions") && args.count("--stamp"))
        return Generate(args["--out"], args["--descriptions"], args["--stamp"]);
    return Fail("usage: uiart --out <dir> --descriptions <dir> --stamp <file> | --contact <atlas.json> --out <png>");
}
