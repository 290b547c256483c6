// contactsheet: one picture of every imported and generated model, rendered like the icons,
// in a grid with names — the quick way to see inside-out faces, missing textures, wrong
// scale or a wrong up axis.
//
//   contactsheet --index build/assets/Models/furniture.json --index build/assets/Models/Props/index.json
//                --out build/contact/models.png [--cell 192] [--columns 10] [--renderer auto|gl|soft]
//
// Each index is a JSON array of {"name", "path"} (resource paths of models).
#include <stb/stb_easy_font.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/asset/Resources.h"
#include "engine/base/Log.h"
#include "engine/render/Model.h"

#include <glm/gtc/matrix_transform.hpp>
#include "tools/icons/GlIcons.h"
#include "tools/icons/SoftRenderer.h"

namespace {

// Draws text with the tiny stroke font, scaled, in a colour.
void DrawText(tools::Image& img, int x, int y, const std::string& text, int scale, const uint8_t rgb[3]) {
    // Static, to keep some 100 KB off the stack. Calls share it, so only one may run at a time.
    static char buffer[99999];
    // The font call takes a non-const pointer, hence the copy.
    std::string t = text;
    int quads = stb_easy_font_print(0, 0, t.data(), nullptr, buffer, sizeof buffer);
    const float* v = reinterpret_cast<const float*>(buffer);
    for (int q = 0; q < quads; ++q) {
        // Each vertex: x, y, z, colour (4 floats' worth of 16 bytes).
        const float* a = v + q * 16;
        // A quad is four vertices of 16 bytes, so 16 floats; entries 0 and 1 are one corner, 8 and
        // 9 the opposite one.
        float qx0 = a[0], qy0 = a[1], qx1 = a[8], qy1 = a[9];
        for (int py = int(qy0 * float(scale)); py < int(qy1 * float(scale)); ++py)
            for (int px = int(qx0 * float(scale)); px < int(qx1 * float(scale)); ++px) {
                int X = x + px, Y = y + py;
                // Clipping is done per pixel, so a long name may run off the sheet, though it can
                // still spill into the next cell.
                if (X < 0 || Y < 0 || X >= img.width || Y >= img.height) continue;
                uint8_t* p = &img.rgba[(size_t(Y) * size_t(img.width) + size_t(X)) * 4];
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
    }
}

// The model with its moving parts opened: doors and leaves swung towards the viewer about
// their pivots, drawers pulled out. Shows at a glance whether pivots sit on the hinges.
std::vector<tools::DrawItem> Opened(const std::shared_ptr<eng::Model>& model, bool& anyMoved) {
    // Every part yields one item, moved or not, so the picture still shows the whole model. The
    // caller learns through anyMoved whether an opened view differs from the closed one.
    std::vector<tools::DrawItem> items;
    anyMoved = false;
    for (auto& part : model->parts) {
        eng::Mat4 m(1);
        // Part bounds are relative to the pivot, so the pivot is added to get the centre in model
        // space.
        eng::Vec3 centre = part.pivot + (part.boundsMin + part.boundsMax) * 0.5f;
        eng::Vec3 size = part.boundsMax - part.boundsMin;
        const std::string& n = part.name;
        if (n.find("drawer") != std::string::npos) {
            // Drawers slide towards -Z by 60% of their depth, and by at least 0.06 so that a very
            // thin one still visibly moves.
            m = glm::translate(eng::Mat4(1), eng::Vec3(0, 0, -std::max(size.z, 0.1f) * 0.6f));
        } else if (n.find("door") != std::string::npos || n.find("leaf") != std::string::npos ||
                   n.find("sash") != std::string::npos || n.find("lid") != std::string::npos) {
            // A pivot on a side edge means a vertical hinge; on the top or bottom edge, a flap.
            bool vertical = std::fabs(part.pivot.x - centre.x) / std::max(size.x, 1e-4f) >=
                            std::fabs(part.pivot.y - centre.y) / std::max(size.y, 1e-4f);
            // The sign depends on the hinge side so that the free edge swings towards -Z either
            // way. A door 0.8 wide with its pivot on the left edge is 0.5 of its width off centre;
            // if the pivot is at mid-height that beats 0 vertically, so it turns +70 degrees about
            // Y.
            float angle = (part.pivot.x > centre.x ? -1.0f : 1.0f) * 70.0f;
            eng::Vec3 axis(0, 1, 0);
            // Sashes and lids tip about X wherever their pivot lies.
            if (!vertical || n.find("sash") != std::string::npos || n.find("lid") != std::string::npos) {
                axis = eng::Vec3(1, 0, 0);
                angle = part.pivot.y > centre.y ? 60.0f : -60.0f;
            }
            // Read right to left: move the pivot to the origin, turn, move back. The hinge line
            // therefore stays where it is.
            m = glm::translate(eng::Mat4(1), part.pivot) * glm::rotate(eng::Mat4(1), glm::radians(angle), axis) *
                glm::translate(eng::Mat4(1), -part.pivot);
        } else {
            items.push_back({model, m, n});
            continue;
        }
        anyMoved = true;
        items.push_back({model, m, n});
    }
    return items;
}

}  // namespace

// Exits with 2 for bad arguments and 1 for an unreadable index, a missing model or a failed write.
// A missing model does not stop the sheet from being drawn.
int main(int argc, char** argv) {
    std::vector<std::string> indexes;
    std::string out;
    int cell = 192, columns = 10;
    tools::IconRenderer renderer = tools::IconRenderer::Auto;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and advances i, so the loop does not see it again as an option.
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        // The sizes below have lower limits: --cell 10 gives 64, and --columns 0 gives 1, which
        // keeps the divisions by columns valid.
        if (a == "--index") indexes.push_back(value());
        else if (a == "--out") out = value();
        else if (a == "--cell") cell = std::max(64, std::atoi(value().c_str()));
        else if (a == "--columns") columns = std::max(1, std::atoi(value().c_str()));
        else if (a == "--renderer") {
            if (!tools::ParseIconRenderer(value(), renderer)) {
                std::fprintf(stderr, "contactsheet: --renderer takes auto, gl or soft\n");
                return 2;
            }
        }
        else {
            std::fprintf(stderr, "contactsheet: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (out.empty() || indexes.empty()) {
        std::fprintf(stderr, "usage: contactsheet --index FILE [--index FILE] --out PNG [--cell N] [--columns N]\n");
        return 2;
    }
    eng::Log::SetEnabled(true);
    struct Entry {
        std::string name, path;
    };
    std::vector<Entry> entries;
    for (auto& file : indexes) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, bad JSON comes back as a discarded value and is reported
        // below.
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!in || j.is_discarded() || !j.is_array()) {
            std::fprintf(stderr, "contactsheet: %s is not a model index\n", file.c_str());
            return 1;
        }
        // Entries lacking either key are skipped without a message.
        for (auto& e : j)
            if (e.contains("name") && e.contains("path")) entries.push_back({e["name"], e["path"]});
    }
    // Models with moving parts get a second picture with them opened.
    std::vector<Entry> shown;
    // This pass only finds out which models have something to open, since the grid size must be
    // known before drawing. The items from Opened are thrown away and built again when the cell is
    // painted.
    for (auto& e : entries) {
        shown.push_back(e);
        if (auto model = eng::Resources::Load<eng::Model>(e.path); model && model->parts.size() > 1) {
            bool moved = false;
            Opened(model, moved);
            // The suffix is the only mark of an opened picture; the drawing loop looks for the
            // same seven characters, so change both together.
            if (moved) shown.push_back({e.name + " (open)", e.path});
        }
    }
    entries = shown;
    const int label = 22;
    // Rounds up: 25 entries in 10 columns give 34 / 10 = 3 rows.
    int rows = (int(entries.size()) + columns - 1) / columns;
    tools::Image sheet;
    sheet.Resize(columns * cell, std::max(1, rows) * (cell + label));
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        sheet.rgba[i] = 58;
        sheet.rgba[i + 1] = 60;
        sheet.rgba[i + 2] = 66;
        sheet.rgba[i + 3] = 255;
    }
    tools::IconPainter painter(renderer, cell);
    int missing = 0;
    for (size_t k = 0; k < entries.size(); ++k) {
        // Entry 23 with 10 columns and 192-pixel cells falls in column 3, row 2: x = 576, y = 2 *
        // (192 + 22) = 428.
        int cx = int(k) % columns * cell, cy = int(k) / columns * (cell + label);
        auto model = eng::Resources::Load<eng::Model>(entries[k].path);
        const uint8_t white[3] = {235, 235, 235}, red[3] = {255, 90, 90};
        // A missing model keeps its cell, so the others stay in index order.
        if (!model) {
            DrawText(sheet, cx + 6, cy + cell / 2, "MISSING " + entries[k].name, 2, red);
            missing++;
            continue;
        }
        tools::IconView view;
        view.size = cell;
        view.supersample = 2;
        // Close to the sheet's own fill, 0.23 * 255 being about 58.7 against 58, so that cells
        // show no hard edges.
        view.background = {0.23f, 0.235f, 0.26f, 1};
        bool opened = entries[k].name.size() > 7 && entries[k].name.substr(entries[k].name.size() - 7) == " (open)";
        bool moved = false;
        tools::Image img = painter.Render(opened ? Opened(model, moved) : std::vector<tools::DrawItem>{{model, eng::Mat4(1), ""}}, view);
        // Rows are copied without clipping, so the picture must be no larger than a cell;
        // view.size asks for just that.
        for (int y = 0; y < img.height; ++y)
            std::copy_n(&img.rgba[size_t(y) * size_t(img.width) * 4], size_t(img.width) * 4,
                        &sheet.rgba[(size_t(cy + y) * size_t(sheet.width) + size_t(cx)) * 4]);
        // Dimensions come from the model at rest, so an opened picture shows the same numbers as
        // the closed one.
        eng::Vec3 size = model->boundsMax - model->boundsMin;
        char dims[64];
        std::snprintf(dims, sizeof dims, " %.2fx%.2fx%.2f", size.x, size.y, size.z);
        DrawText(sheet, cx + 4, cy + cell + 2, entries[k].name, 1, white);
        DrawText(sheet, cx + 4, cy + cell + 12, dims, 1, white);
    }
    std::error_code ec;
    // An error here is ignored, as with a bare file name that has no folder to create; a real
    // problem shows up when the PNG is written.
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    if (!tools::WritePng(out, sheet)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("contactsheet: %zu models, %d missing -> %s\n", entries.size(), missing, out.c_str());
    // Opened pictures count as models in the total. Any missing model makes the exit code 1, so a
    // script can notice it although the sheet was written.
    return missing ? 1 : 0;
}
