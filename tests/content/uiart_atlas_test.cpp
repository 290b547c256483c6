// The UI atlases as packed by the build: every sprite the game and its panels name is there
// (never the packer's placeholder), icons have their density, and 9-slice borders enclose
// the rounded corners so stretching never bends an edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <stb/stb_image.h>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One atlas with its description and decoded picture. Pixels are stored row by row with four bytes
// each, alpha last: in an image 64 wide, pixel (2, 1) starts at byte (64 + 2) * 4 = 264 and its
// alpha is byte 267. Both accessors need x and y inside the image.
struct Packed {
    json desc;
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    std::map<std::string, json> sprites;
    int alpha(int x, int y) const { return px[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]; }
    const unsigned char* at(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

// Gives an empty string for a file that can't be opened, which Load then sees as a description
// that doesn't parse.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Loads an atlas on first use and hands out the cached one afterwards. A failed load is cached as
// well, with px or sprites left empty, so tests that look at pixels must check px first. The
// references stay valid as later atlases are added, because a std::map never moves its elements.
const Packed& Load(const std::string& name) {
    static std::map<std::string, Packed> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Packed& p = cache[name];
    fs::path dir = fs::path(ROOMLOCK_BUILD_DIR) / "assets" / "Atlases";
    p.desc = json::parse(Read(dir / (name + ".atlas.json")), nullptr, false);
    if (p.desc.is_discarded() || !p.desc.contains("sprites")) return p;
    int n = 0;
    // The final 4 asks for four channels whatever the file holds, which the byte offsets in Packed
    // rely on. The file's own channel count lands in n and isn't needed.
    unsigned char* data = stbi_load((dir / (name + ".png")).string().c_str(), &p.w, &p.h, &n, 4);
    if (data) {
        p.px.assign(data, data + size_t(p.w) * size_t(p.h) * 4);
        stbi_image_free(data);
    }
    // Runs even when the picture failed to load, so a check on names alone works from the
    // description.
    for (const auto& s : p.desc["sprites"]) p.sprites[s["name"].get<std::string>()] = s;
    return p;
}

struct Expect {
    const char* atlas;
    std::vector<std::string> names;
    int w, h;  // 0: any size
};

// Groups sprites by the exact size they must be packed at. Where the size is 0,
// EverySpriteIsPackedAtItsSizeAndDrawn skips the size comparison but still applies its other
// checks.
const std::vector<Expect>& Expected() {
    static const std::vector<Expect> list = {
        {"UICommon", {"memorialGet"}, 96, 96},
        {"UICommon", {"memorialGetInGame", "memorialNoGetInGame"}, 80, 80},
        {"UICommon",
         {"voiceOpen", "voiceClose", "add", "sub", "btnRound", "btnRoundPressed", "iconBack", "iconPause", "iconHint", "iconBag",
          "iconEye", "iconShop", "iconLock", "iconAdvert", "iconClose", "iconSettings", "iconArrowLeft", "iconArrowRight",
          "iconLanguage", "iconHome"},
         128, 128},
        {"UICommon", {"lockBadge", "star", "check"}, 96, 96},
        {"UICommon",
         {"panelLarge", "panelSmall", "card", "btnPrimary", "btnPrimaryPressed", "btnSecondary", "btnSecondaryPressed", "slot",
          "slotSelected", "barBack", "barFill", "dialogBg", "dialogBgRight", "typeTextBg"},
         0, 0},
        {"GuidePanel", {"composite", "zoom", "rotate", "useProp", "findMemorial"}, 500, 312},
    };
    return list;
}

// The sprites that must carry a 9-slice border, the same names as the group without a fixed size
// in Expected. A new stretched sprite belongs in both lists.
const std::set<std::string>& Sliced() {
    static const std::set<std::string> s = {"panelLarge", "panelSmall", "card", "btnPrimary", "btnPrimaryPressed", "btnSecondary",
                                            "btnSecondaryPressed", "slot", "slotSelected", "barBack", "barFill", "dialogBg",
                                            "dialogBgRight", "typeTextBg"};
    return s;
}

TEST(UiArtAtlas, EverySpriteIsPackedAtItsSizeAndDrawn) {
    for (const auto& e : Expected()) {
        const Packed& p = Load(e.atlas);
        // Fatal, since the pixel loops below would index an empty buffer.
        ASSERT_FALSE(p.px.empty()) << "atlas " << e.atlas << " is not packed or not readable";
        for (const auto& name : e.names) {
            SCOPED_TRACE(std::string(e.atlas) + "/" + name);
            auto it = p.sprites.find(name);
            ASSERT_NE(it, p.sprites.end());
            const json& r = it->second["rect"];
            int x = r[0], y = r[1], w = r[2], h = r[3];
            if (e.w) {
                EXPECT_EQ(w, e.w);
                EXPECT_EQ(h, e.h);
            }
            // The packer's stand-in for a missing picture is a 16×16 magenta check.
            EXPECT_GT(w, 16);
            int opaque = 0, magenta = 0;
            for (int j = y; j < y + h; j++)
                for (int i = x; i < x + w; i++) {
                    const unsigned char* c = p.at(i, j);
                    // Only nearly solid pixels count, so a faint shadow or glow alone doesn't pass
                    // as a drawing. For a 96 by 96 sprite more than 9216 / 20 = 460 of them are
                    // needed.
                    opaque += c[3] > 200;
                    // A single pure magenta pixel fails the sprite, whatever its alpha, so the art
                    // itself can't use that exact colour.
                    magenta += c[0] == 255 && c[1] == 0 && c[2] == 255;
                }
            EXPECT_GT(opaque, w * h / 20) << "almost nothing drawn";
            EXPECT_EQ(magenta, 0);
        }
    }
}

TEST(UiArtAtlas, SlicedBordersEncloseTheCorners) {
    const Packed& p = Load("UICommon");
    ASSERT_FALSE(p.px.empty());
    for (const auto& [name, s] : p.sprites) {
        SCOPED_TRACE(name);
        const json& r = s["rect"];
        const json& b = s["border"];
        int x = r[0], y = r[1], w = r[2], h = r[3];
        // Borders are stored as left, bottom, right, top, while picture rows count downwards from
        // the top. The stretched rows therefore run from t to h - bottom.
        int l = b[0], bottom = b[1], right = b[2], t = b[3];
        bool sliced = l || bottom || right || t;
        // Checks both directions: a listed sprite without a border fails, and so does a border on
        // a sprite that isn't listed.
        EXPECT_EQ(sliced, Sliced().count(name) > 0);
        if (!sliced) continue;
        // Ensures at least one middle column, and the next line one middle row, so that column l
        // and row t can serve as the reference. With w = 100 and both borders 30, columns 30 to 69
        // are compared with column 30.
        ASSERT_LT(l + right, w);
        ASSERT_LT(t + bottom, h);
        // Across the stretched middle the outline must not change: every middle column has
        // the alpha profile of the first, every middle row that of the first.
        int worst = 0;
        for (int i = l; i < w - right; i++)
            for (int j = 0; j < h; j++) worst = std::max(worst, std::abs(p.alpha(x + i, y + j) - p.alpha(x + l, y + j)));
        for (int j = t; j < h - bottom; j++)
            for (int i = 0; i < w; i++) worst = std::max(worst, std::abs(p.alpha(x + i, y + j) - p.alpha(x + i, y + t)));
        // Allows a difference of 3 out of 255 for rounding in the edge pixels. Only alpha is
        // compared, so colours may still vary across the middle.
        EXPECT_LE(worst, 3);
    }
}

// Sprite names of the UI atlases that tables and templates use must all be packed.
TEST(UiArtAtlas, NamesUsedByTablesAndTemplatesExist) {
    // Finds an atlasName directly followed by its spriteName, as table rows write them. Props use
    // the atlas PropIcons, which neither pattern matches, so they aren't checked here.
    std::regex pair(R"re("atlasName"\s*:\s*"(UICommon|GuidePanel)"\s*,\s*"spriteName"\s*:\s*"([^"]+)")re");
    // Finds a whole quoted reference such as "Atlases/UICommon/star" or "UICommon:star". The
    // optional prefix takes up group 1, which shifts atlas and sprite to groups 2 and 3.
    std::regex ref(R"re("(Atlases/)?(UICommon|GuidePanel)[/:]([A-Za-z0-9_]+)")re");
    int checked = 0;
    for (const char* folder : {"Jsons", "UIPanel", "UI", "Prefabs", "Scenes"}) {
        fs::path dir = fs::path(ROOMLOCK_ASSET_DIR) / folder;
        // Iterating a folder that doesn't exist would throw, so an absent one is passed over.
        if (!fs::is_directory(dir)) continue;
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            if (!f.is_regular_file()) continue;
            std::string text = Read(f.path());
            for (const std::regex* re : {&pair, &ref})
                for (auto m = std::sregex_iterator(text.begin(), text.end(), *re); m != std::sregex_iterator(); ++m) {
                    std::string atlas = re == &pair ? (*m)[1].str() : (*m)[2].str();
                    std::string sprite = re == &pair ? (*m)[2].str() : (*m)[3].str();
                    EXPECT_TRUE(Load(atlas).sprites.count(sprite)) << f.path() << " names " << atlas << "/" << sprite;
                    checked++;
                }
        }
    }
    // Without this the test would also pass when the patterns or folders match nothing at all.
    EXPECT_GT(checked, 0) << "the dialog table names its bubble";
}

}  // namespace
