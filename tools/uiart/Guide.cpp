// The guide pages: one picture per gesture, a hand showing what to do in a small room.
#include <cmath>

#include "tools/uiart/Art.h"

namespace uiart {

namespace {
// The layout space for the pictures below: coordinates run from the top left, with y growing
// downwards. Add scales them to the output size, so the drawing code works in these units and not
// in final pixels.
constexpr int kW = 512, kH = 320;
constexpr float kPi = 3.14159265358979f;
// Because y grows downwards, positive angles turn clockwise on screen: 0 points right, 90 down and
// 270 up. Dir(50), for example, is about (0.64, 0.77), towards the lower right.
P Dir(float degrees) { return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)}; }

// Wraps a picture in the shared card and frame and appends it, so a page's own lambda draws only
// its contents.
void Add(std::vector<SpriteArt>& list, const char* name, std::function<void(Canvas&)> draw) {
    SpriteArt s;
    s.atlas = "GuidePanel";
    s.name = name;
    // Laid out on 512×320 and drawn a little smaller, so the five pack into a 1024² page.
    s.scale = 500.f / float(kW);
    s.width = 500;
    // The cast drops the fraction: 320 * 500 / 512 is 312.5, stored as 312. Two columns and three
    // rows of 500×312 take 1000×936 of the page.
    s.height = int(float(kH) * s.scale);
    // The closure owns the picture function and runs later, when the sprite is rasterised. It must
    // therefore hold no reference to locals of GuideSprites; the page lambdas capture nothing.
    s.draw = [draw = std::move(draw)](Canvas& c) {
        Shape card = Box(4, 4, kW - 4, kH - 4, 28);
        c.Fill(card, Radial({kW / 2.f, kH * 0.35f}, 330, pal::Coal3(), pal::Coal0()));
        draw(c);
        // The frame goes on last so nothing spills over it.
        c.Mask(card);
        c.Stroke(Box(7, 7, kW - 7, kH - 7, 25), 3, BrassPaint(0, kH));
        c.Stroke(card, 2, pal::Ink());
    };
    list.push_back(std::move(s));
}

// Clips everything drawn through it to the card.
Shape Clip(Shape s) { return Intersect(s, Box(6, 6, kW - 6, kH - 6, 26)); }

// The layers go from back to front: halo, dark rim, body, inner shading, then border. The body is
// darker at the top than at the bottom, which makes the slot look sunken. Contents have to be
// drawn after this call or the body covers them.
void Slot(Canvas& c, float x0, float y0, float x1, float y1, bool selected) {
    Shape body = Box(x0, y0, x1, y1, 16);
    if (selected) c.Shadow(body, {0, 0}, 10, pal::Amber(0.7f));
    c.Fill(Grow(body, 1.5f), pal::Ink());
    c.Fill(body, Linear({0, y0}, pal::Coal0(), {0, y1}, pal::Coal1()));
    c.InnerGlow(body, 12, pal::Ink(0.7f));
    if (selected) c.Stroke(Grow(body, -2), 4, BrassPaint(y0, y1));
    else c.Stroke(Grow(body, -1.5f), 1.5f, pal::Brass(0.5f));
}

// The shape reaches from 33 above m to 28 below it, so its middle lies 2.5 above m. In a slot
// centred on y 148, passing 150 puts it at 117 to 178, which looks centred.
void Battery(Canvas& c, P m, float alpha = 1) {
    Shape body = Box(m.x - 15, m.y - 26, m.x + 15, m.y + 28, 6);
    Shape cap = Box(m.x - 7, m.y - 33, m.x + 7, m.y - 24, 2);
    c.Shadow(Union(body, cap), {0, 3}, 4, pal::Ink(0.6f));
    c.Fill(Grow(Union(body, cap), 1.5f), pal::Ink(alpha));
    c.Fill(cap, IvoryPaint(m.y - 33, m.y - 24), alpha);
    c.Fill(body, Linear({0, m.y - 26}, Hex(0xFFCB6B), {0, m.y + 28}, Hex(0xC8741A)), alpha);
    c.Fill(Box(m.x - 15, m.y + 8, m.x + 15, m.y + 28, 6), pal::Coal2(alpha));
    c.Fill(Union(Capsule({m.x - 6, m.y - 8}, {m.x + 6, m.y - 8}, 2), Capsule({m.x, m.y - 14}, {m.x, m.y - 2}, 2)), pal::Ivory(alpha));
}

// A lit torch's beam stays inside `within`.
void Torch(Canvas& c, P m, bool lit, const Shape& within = Box(0, 0, kW, kH, 0)) {
    Shape handle = Box(m.x - 36, m.y - 9, m.x + 8, m.y + 9, 6);
    Shape head = Grow(Polygon({{m.x + 6, m.y - 11}, {m.x + 30, m.y - 19}, {m.x + 30, m.y + 19}, {m.x + 6, m.y + 11}}), 1.5f);
    // The beam comes first so that the head covers its narrow end. Its colour fades out at m.x +
    // 110, before the polygon stops at m.x + 120, so the far edge doesn't show. Where a picture
    // needs it shorter, `within` cuts it.
    if (lit) c.Fill(Intersect(Polygon({{m.x + 30, m.y - 18}, {m.x + 120, m.y - 60}, {m.x + 120, m.y + 60}, {m.x + 30, m.y + 18}}), within),
                    Linear({m.x + 30, 0}, pal::Amber(0.55f), {m.x + 110, 0}, pal::Amber(0.0f)));
    c.Shadow(Union(handle, head), {0, 3}, 4, pal::Ink(0.6f));
    c.Fill(Grow(Union(handle, head), 1.5f), pal::Ink());
    c.Fill(handle, Linear({0, m.y - 9}, pal::Coal3(), {0, m.y + 9}, pal::Coal1()));
    c.Fill(Union(Box(m.x - 24, m.y - 9, m.x - 20, m.y + 9, 1), Box(m.x - 12, m.y - 9, m.x - 8, m.y + 9, 1)), pal::Brass());
    c.Fill(head, BrassPaint(m.y - 19, m.y + 19));
    c.Fill(Ellipse({m.x + 30, m.y}, 4, 17), lit ? pal::Ivory() : pal::IvoryShade());
    // Painted after the lens, so the glow also tints the glass and the brass edge around it
    // instead of being hidden beneath them.
    if (lit) c.Shadow(Ellipse({m.x + 30, m.y}, 4, 17), {0, 0}, 8, pal::Amber(0.8f));
}

// The parts are fractions of R, so the medal keeps its proportions at different sizes. With R = 26
// the inner disc has radius 20.3, leaving a rim of 5.7, and the star's points reach 15.6.
void Medal(Canvas& c, P m, float R) {
    Shape outer = Circle(m, R);
    c.Shadow(outer, {0, 0}, R * 0.5f, pal::Amber(0.6f));
    c.Fill(Grow(outer, 1.5f), pal::Ink());
    c.Fill(outer, BrassPaint(m.y - R, m.y + R));
    c.Fill(Circle(m, R * 0.78f), Radial(m + P{0, -R * 0.3f}, R, pal::Brass(), pal::BrassDark()));
    c.Fill(Star(m, R * 0.6f, R * 0.26f, 5), Linear(m - P{0, R}, pal::Ivory(), m + P{0, R}, pal::BrassLight()));
}

void Glint(Canvas& c, P m, float r) {
    Shape s = Sparkle(m, r);
    c.Shadow(s, {0, 0}, r * 0.5f, pal::Amber(0.8f));
    c.Fill(s, Linear(m - P{0, r}, pal::Ivory(), m + P{0, r}, pal::Amber()));
}

// A touch mark: an amber ring with a soft halo.
void Touch(Canvas& c, P m) {
    c.Shadow(Circle(m, 20), {0, 0}, 10, pal::Amber(0.35f));
    c.Stroke(Circle(m, 22), 4, pal::Amber(0.9f));
    c.Stroke(Circle(m, 32), 2.5f, pal::Amber(0.4f));
}

void StraightArrow(Canvas& c, P from, P to, Rgba colour) {
    P d = to - from;
    // Gives the direction with length 1, so `from` and `to` must differ.
    P u = d * (1.f / Len(d));
    // The shaft stops 16 short of the tip so its round end stays inside the 24 long head. From x
    // 316 to 360 it ends at 344, while the head starts at 336. Keep arrows clearly longer than the
    // head.
    Shape s = Union(Capsule(from, to - u * 16, 5), ArrowHead(to, d, 24, 15));
    c.Shadow(s, {0, 3}, 4, pal::Ink(0.6f));
    c.Fill(Grow(s, 2), pal::Ink(0.9f));
    c.Fill(s, colour);
}

// The spreading hand of the pinch: index and thumb apart, the rest folded into the palm.
void PinchHand(Canvas& c, P index, P thumb, P palmCentre) {
    // `index` and `thumb` are the centres of the round fingertips, while the other parts hang off
    // palmCentre by fixed offsets. The finger roots sit on the palm's upper and left sides, so the
    // tips should lie up and to the left of it.
    Shape palm = Turn(RoundRect(palmCentre, {38, 34}, 22), palmCentre, -30);
    Shape finger = Capsule(palmCentre + P{-8, -26}, index, 12);
    Shape th = Capsule(palmCentre + P{-30, 2}, thumb, 13);
    Shape knuckles = Union({Circle(palmCentre + P{22, -26}, 12), Circle(palmCentre + P{36, -12}, 11), Circle(palmCentre + P{42, 6}, 10)});
    // One union gives the hand a single outline and shadow, with no dark seams where fingers meet
    // the palm. The cuff is filled earlier so that the hand overlaps it.
    Shape hand = Union({palm, finger, th, knuckles});
    Shape cuff = Turn(RoundRect(palmCentre + P{22, 52}, {40, 16}, 5), palmCentre + P{22, 52}, -30);
    c.Shadow(Union(hand, cuff), {6, 10}, 10, pal::Ink(0.55f));
    c.Fill(Grow(cuff, 2.5f), pal::Ink());
    c.Fill(cuff, BrassPaint(palmCentre.y + 30, palmCentre.y + 72));
    c.Fill(Grow(hand, 2.5f), pal::Ink());
    c.Fill(hand, Linear(index, pal::Ivory(), palmCentre + P{0, 40}, pal::IvoryShade()));
}

// Paints only the floor and the strip along its top. The wall is the card's own background from
// Add, so objects hung on it need no extra fill.
void Room(Canvas& c, float wallBottom) {
    c.Fill(Clip(Box(0, wallBottom, kW, kH, 0)), Linear({0, wallBottom}, Hex(0x3A2C21), {0, kH}, Hex(0x1E1712)));
    // Floor boards fan out from the middle: each line's distance from x 256 grows 2.2 times on its
    // way down. The one starting at 184 heads for 97.6. Lines end 80 below the picture so their
    // round ends stay out of sight, and the intersection trims the tops at the wall.
    for (float x = -200; x < kW + 200; x += 64)
        c.Fill(Clip(Intersect(Capsule({x, wallBottom}, {kW / 2.f + (x - kW / 2.f) * 2.2f, kH + 80}, 1.2f), Box(0, wallBottom, kW, kH, 0))),
               pal::Ink(0.35f));
    c.Fill(Clip(Box(0, wallBottom - 3, kW, wallBottom + 3, 0)), pal::BrassDark(0.8f));
}

}  // namespace

std::vector<SpriteArt> GuideSprites() {
    std::vector<SpriteArt> list;

    Add(list, "composite", [](Canvas& c) {
        // Reads from left to right as a sum: the battery plus the unlit torch gives the lit torch.
        Slot(c, 40, 100, 136, 196, false);
        Battery(c, {88, 150});
        Shape plus = Union(Capsule({156, 148}, {180, 148}, 5), Capsule({168, 136}, {168, 160}, 5));
        c.Fill(Grow(plus, 2), pal::Ink());
        c.Fill(plus, pal::Ivory());
        Slot(c, 200, 100, 296, 196, true);
        Torch(c, {250, 148}, false);
        StraightArrow(c, {316, 148}, {360, 148}, pal::Ivory());
        Slot(c, 376, 88, 488, 208, true);
        // The clip box lies 4 inside the slot drawn just before. Unclipped, the beam would run on
        // to x 534, past the slot's edge at 488.
        Torch(c, {414, 148}, true, Box(380, 92, 484, 204, 12));
        for (P g : {P{470, 108}, P{392, 194}}) Glint(c, g, 11);
        // With angles as in Dir, the arc starts near (110, 91), above the battery slot, passes
        // over the plus and ends near (226, 91), above the torch slot.
        DashedArcArrow(c, {168, 118}, 64, 205, 335, 6, pal::Amber());
        PointingHand(c, {254, 172}, -12, 0.8f);
    });

    Add(list, "zoom", [](Canvas& c) {
        // A small painting on the wall and, under the lens, the same painting up close.
        Room(c, 250);
        Shape frame = Box(52, 64, 172, 164, 6);
        c.Shadow(frame, {0, 5}, 8, pal::Ink(0.6f));
        c.Fill(frame, BrassPaint(64, 164));
        Shape canvasArea = Box(62, 74, 162, 154, 2);
        c.Fill(canvasArea, Linear({0, 74}, Hex(0x5C7A8A), {0, 154}, Hex(0xC9A66B)));
        c.Fill(Intersect(canvasArea, Circle({130, 104}, 12)), pal::Amber());
        c.Fill(Intersect(canvasArea, Ellipse({92, 160}, 60, 34)), Hex(0x4F5E3A));
        P lensC{400, 128};
        Shape lens = Circle(lensC, 74);
        // The handle's round end reaches in to 68 from the lens centre, inside the radius of 74,
        // so the lens must be filled after it.
        Shape handle = Capsule(lensC + Dir(50) * 80, lensC + Dir(50) * 140, 12);
        c.Shadow(Union(lens, handle), {0, 6}, 10, pal::Ink(0.6f));
        c.Fill(Grow(handle, 2), pal::Ink());
        c.Fill(handle, Linear({0, 180}, pal::Coal3(), {0, 250}, pal::Coal1()));
        c.Fill(lens, Linear({0, 54}, Hex(0x5C7A8A), {0, 202}, Hex(0xC9A66B)));
        // The lens repeats the wall painting with radii about 2.5 times larger: the sun goes from
        // 12 to 30, the hill from 60×34 to 150×86. Change the colours or shapes in both places, or
        // the two stop matching.
        c.Fill(Intersect(lens, Circle({420, 100}, 30)), pal::Amber());
        c.Fill(Intersect(lens, Ellipse({350, 210}, 150, 86)), Hex(0x4F5E3A));
        c.Fill(Intersect(lens, Ellipse({372, 96}, 40, 60)), pal::Ivory(0.12f));
        c.Stroke(Circle(lensC, 77), 9, BrassPaint(48, 208));
        c.Stroke(Circle(lensC, 82), 1.5f, pal::Ink());
        P index{262, 88}, thumb{168, 196};
        Touch(c, index);
        Touch(c, thumb);
        // The two arrows use mirrored offsets, so they point away from each other. They start
        // about 26 from the touch centre, just outside the inner ring of 22.
        StraightArrow(c, index + P{22, -14}, index + P{62, -40}, pal::Ivory());
        StraightArrow(c, thumb + P{-22, 14}, thumb + P{-62, 40}, pal::Ivory());
        PinchHand(c, index, thumb, {272, 206});
    });

    Add(list, "rotate", [](Canvas& c) {
        // Inside a room: back wall with a door, side walls, floor; swipe to turn.
        float bx0 = 150, by0 = 58, bx1 = 362, by1 = 228;
        // The side walls, ceiling and floor are quads joining the picture's corners to those of
        // the back wall, so they share edges without gaps. The window, the picture and the door's
        // sides have fixed coordinates and must be moved by hand if the back wall changes.
        c.Fill(Clip(Polygon({{0, 0}, {bx0, by0}, {bx0, by1}, {0, kH}})), Linear({0, 0}, Hex(0x2A2420), {bx0, 0}, Hex(0x3C332C)));
        c.Fill(Clip(Polygon({{kW, 0}, {bx1, by0}, {bx1, by1}, {kW, kH}})), Linear({kW, 0}, Hex(0x2A2420), {bx1, 0}, Hex(0x3C332C)));
        c.Fill(Clip(Polygon({{0, 0}, {kW, 0}, {bx1, by0}, {bx0, by0}})), Hex(0x1E1A17));
        c.Fill(Clip(Polygon({{0, kH}, {bx0, by1}, {bx1, by1}, {kW, kH}})), Linear({0, by1}, Hex(0x3A2C21), {0, kH}, Hex(0x1E1712)));
        c.Fill(Box(bx0, by0, bx1, by1, 0), Linear({0, by0}, Hex(0x4A4038), {0, by1}, Hex(0x3A322C)));
        Shape door = Box(230, 104, 284, by1, 3);
        c.Fill(Grow(door, 4), pal::BrassDark());
        c.Fill(door, Linear({0, 104}, Hex(0x6B4A2E), {0, by1}, Hex(0x4A3220)));
        c.Fill(Circle({274, 168}, 4), pal::BrassLight());
        // A window on the left wall and a picture on the right, to show which way is which.
        c.Fill(Polygon({{46, 74}, {112, 90}, {112, 160}, {46, 170}}), Linear({46, 0}, Hex(0x6E8796), {112, 0}, Hex(0x9DB3BE)));
        c.Stroke(Polygon({{46, 74}, {112, 90}, {112, 160}, {46, 170}}), 4, pal::BrassDark());
        c.Fill(Polygon({{400, 96}, {450, 84}, {450, 150}, {400, 148}}), Linear({0, 84}, Hex(0x8A5A3A), {0, 150}, Hex(0xC9A66B)));
        c.Stroke(Polygon({{400, 96}, {450, 84}, {450, 150}, {400, 148}}), 4, pal::Brass());
        // Turning arrow over the room, both ways.
        DashedArcArrow(c, {256, 470}, 420, 270, 246, 7, pal::Amber());
        DashedArcArrow(c, {256, 470}, 420, 270, 294, 7, pal::Amber());
        // Swipe streaks to the left of the fingertip. Each is 16 lower, 8 further left and fainter
        // than the one before: the first spans x 136 to 184, the last 120 to 168.
        for (int i = 0; i < 3; i++) {
            float y = 170 + float(i) * 16, x = 196 - float(i) * 8;
            c.Fill(Capsule({x - 60, y}, {x - 12, y}, 3), pal::Ivory(0.55f - float(i) * 0.12f));
        }
        Touch(c, {256, 172});
        PointingHand(c, {256, 172}, 14, 0.8f);
    });

    Add(list, "useProp", [](Canvas& c) {
        Room(c, 236);
        // A brass-bound chest with a lock plate.
        Shape lid = Box(56, 110, 256, 152, 14);
        Shape body = Box(56, 146, 256, 244, 6);
        c.Shadow(Union(lid, body), {0, 8}, 12, pal::Ink(0.7f));
        c.Fill(Grow(Union(lid, body), 2), pal::Ink());
        c.Fill(body, Linear({0, 146}, Hex(0x6B4A2E), {0, 244}, Hex(0x3E2A1B)));
        c.Fill(lid, Linear({0, 110}, Hex(0x7A5635), {0, 152}, Hex(0x5A3E27)));
        for (float x : {84.f, 228.f}) c.Fill(Box(x - 7, 110, x + 7, 244, 2), BrassPaint(110, 244));
        // The seam covers the 6 units where lid and body overlap. It follows the straps so that it
        // crosses them, and precedes the lock plate, which lies over it.
        c.Fill(Box(56, 146, 256, 152, 0), pal::Ink(0.6f));
        Shape plate = Box(138, 140, 174, 186, 6);
        c.Fill(Grow(plate, 1.5f), pal::Ink());
        c.Fill(plate, BrassPaint(140, 186));
        c.Fill(Union(Circle({156, 158}, 5), Polygon({{153, 160}, {159, 160}, {161, 174}, {151, 174}})), pal::Ink());
        Glint(c, {186, 134}, 10);
        // The inventory column, the key selected.
        Slot(c, 392, 40, 484, 132, true);
        Slot(c, 392, 144, 484, 236, false);
        Battery(c, {438, 190}, 0.85f);
        // The teeth start on the shaft's centre line, which is at y 66.7 for x 456 and 71.4 for x
        // 446. Move them along with the shaft.
        Shape key = Union({Ring({420, 86}, 13, 5), Capsule({432, 78}, {466, 62}, 5), Capsule({456, 66}, {461, 76}, 4), Capsule({446, 71}, {450, 80}, 4)});
        c.Shadow(key, {0, 3}, 4, pal::Ink(0.6f));
        c.Fill(Grow(key, 1.5f), pal::Ink());
        c.Fill(key, BrassPaint(44, 88));
        // The falling angles run the arc from right to left, from about (361, 132) beside the
        // inventory to about (160, 146) on the lock plate.
        DashedArcArrow(c, {272, 300}, 190, 298, 234, 6, pal::Amber());
        PointingHand(c, {428, 108}, 28, 0.75f);
    });

    Add(list, "findMemorial", [](Canvas& c) {
        Room(c, 262);
        // A shelf with books and a vase; the keepsake peeks out behind the vase.
        Shape shelf = Box(70, 178, 442, 192, 3);
        c.Shadow(shelf, {0, 6}, 8, pal::Ink(0.6f));
        c.Fill(shelf, Linear({0, 178}, Hex(0x7A5635), {0, 192}, Hex(0x4A3220)));
        unsigned colours[] = {0x6B3B32, 0x3F5A55, 0x8A6A3A, 0x4B4262, 0x6B3B32};
        float x = 92;
        for (int i = 0; i < 5; i++) {
            // The remainders vary the books but give the same row on each run: widths 18, 25, 22,
            // 19, 26 and heights 70, 83, 72, 85, 74. The row ends at x 214, clear of the vase,
            // which begins at 262.
            float w = 18 + float((i * 7) % 10), h = 70 + float((i * 13) % 24);
            Shape book = Box(x, 178 - h, x + w, 178, 2);
            c.Fill(Grow(book, 1.2f), pal::Ink());
            c.Fill(book, Linear({x, 0}, Hex(colours[i]), {x + w, 0}, Mix(Hex(colours[i]), pal::Ink(), 0.4f)));
            c.Fill(Box(x + 3, 178 - h + 10, x + w - 3, 178 - h + 14, 1), pal::Brass(0.7f));
            x += w + 3;
        }
        // Must come before the vase, which then hides the medal's left edge, from x 314 to 322.
        Medal(c, {340, 148}, 26);
        Shape vase = Union(Ellipse({292, 146}, 30, 32), Box(280, 96, 304, 130, 6));
        c.Shadow(vase, {0, 4}, 6, pal::Ink(0.6f));
        c.Fill(Grow(vase, 1.5f), pal::Ink());
        c.Fill(vase, Linear({260, 0}, Hex(0x4F6E78), {320, 0}, Hex(0x2A3C44)));
        c.Fill(Ellipse({282, 138}, 6, 16), pal::Ivory(0.18f));
        // The first entry names std::pair so that the list has an element type; the bare braces
        // after it convert to the same type.
        for (auto [p, r] : {std::pair{P{370, 114}, 16.f}, {P{384, 150}, 9.f}, {P{334, 110}, 8.f}, {P{316, 98}, 6.f}}) Glint(c, p, r);
        PointingHand(c, {364, 176}, -32, 0.72f);
    });
    return list;
}

}  // namespace uiart
