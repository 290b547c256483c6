/*
 * Draws interface sprites from geometric shapes and vertical or radial gradients. CommonSprites
 * returns a list whose entries hold a name, a size, optional nine-slice borders and a draw
 * function; painting happens when a caller runs that function on a canvas. Later paint covers
 * earlier paint, so the drawings go from back to front: shadow, a slightly grown dark shape as the
 * edge, the fill, then bevels and details. Coordinates are in the sprite's own units with y
 * pointing down, which makes angles grow clockwise from the right.
 */
#include "tools/uiart/Art.h"

#include <algorithm>
#include <cmath>

namespace uiart {

namespace {
constexpr float kPi = 3.14159265358979f;

// Unit vector for an angle: 0 points right, 90 down and -90 up.
P Dir(float degrees) { return {std::cos(degrees * kPi / 180), std::sin(degrees * kPi / 180)}; }

// The border is either empty, which keeps the defaults of SpriteArt, or four numbers in the order
// left, bottom, right, top. It must reach past the rounded corners, or stretching would distort
// them.
void Add(std::vector<SpriteArt>& list, const char* name, int w, int h, std::initializer_list<int> border,
         std::function<void(Canvas&)> draw) {
    SpriteArt s;
    s.atlas = "UICommon";
    s.name = name;
    s.width = w;
    s.height = h;
    int k = 0;
    for (int b : border) s.border[k++] = b;
    s.draw = std::move(draw);
    list.push_back(std::move(s));
}

// A framed panel body: soft drop shadow, dark warm face, brass rim inset from the edge and a
// faint light along the top. `rim` = 0 leaves the rim out.
void PanelBody(Canvas& c, float x0, float y0, float x1, float y1, float radius, float rim, float lift, float alpha = 1) {
    // The body's vertical span also sets the span of its gradients. Alpha applies to the body and
    // its dark edge, while shadow, bevel and rim keep their own strength.
    Shape body = Box(x0, y0, x1, y1, radius);
    c.Shadow(body, {0, 6}, 12, pal::Ink(0.7f));
    c.Fill(Grow(body, 1.5f), pal::Ink(alpha));
    c.Fill(body, CoalPaint(y0, y1, lift), alpha);
    c.Bevel(body, 3, pal::Ivory(0.10f), pal::Ink(0.35f));
    if (rim > 0) {
        // The corner radius shrinks by the same inset as the sides, so the rim runs parallel to
        // the edge. A rim of 3 gives an inset of 6.6, and a body radius of 36 becomes 29.4. The
        // minimum of 2 keeps small panels from getting a negative radius.
        float inset = rim * 2.2f;
        Shape rimShape = Box(x0 + inset, y0 + inset, x1 - inset, y1 - inset, std::max(radius - inset, 2.f));
        c.Stroke(rimShape, rim, BrassPaint(y0, y1));
    }
}

// A round disc button: brass ring around a dark face.
void RoundButton(Canvas& c, bool pressed) {
    // Pressing moves the button 3 units down and pulls its shadow in, from offset 5 and blur 9 to
    // 2 and 5. The positions are fixed for a sprite of 128 x 128.
    P ctr{64, pressed ? 66.f : 63.f};
    Shape disc = Circle(ctr, 54);
    c.Shadow(disc, {0, pressed ? 2.f : 5.f}, pressed ? 5.f : 9.f, pal::Ink(0.7f));
    c.Fill(Grow(disc, 1.5f), pal::Ink());
    c.Fill(disc, BrassPaint(ctr.y - 54, ctr.y + 54));
    c.Bevel(disc, 2.5f, pal::BrassLight(0.6f), pal::BrassDark(0.7f));
    // The face has radius 47 over a disc of 54, which leaves a brass ring 7 wide.
    Shape face = Circle(ctr, 47);
    c.Fill(Grow(face, 1), pal::Ink(0.8f));
    // At rest the gradient's centre sits 18 above the middle, like light from above; pressed, it
    // is centred and darker.
    c.Fill(face, pressed ? Radial(ctr, 50, pal::Coal1(), pal::Coal0()) : Radial(ctr + P{0, -18}, 64, pal::Coal3(), pal::Coal1()));
    if (pressed) c.InnerGlow(face, 14, pal::Amber(0.45f));
    else c.Bevel(face, 2, pal::Ivory(0.12f), pal::Ink(0.3f));
}

// The memorial keepsake: a brass medallion with a star set in it.
void Medallion(Canvas& c, float size, bool lit) {
    // Lengths are fractions of size, so the mark looks alike at 96 and 80. R is 0.40 of it, which
    // leaves a tenth of the sprite on each side for glow and shadow: 9.6 at size 96.
    P ctr{size / 2, size / 2};
    float R = size * 0.40f;
    Shape outer = Circle(ctr, R);
    // The amber glow is laid down before the dark shadow, which then covers part of it below the
    // medallion.
    if (lit) c.Shadow(outer, {0, 0}, size * 0.10f, pal::Amber(0.55f));
    c.Shadow(outer, {0, size * 0.03f}, size * 0.05f, pal::Ink(0.7f));
    c.Fill(Grow(outer, 1.5f), pal::Ink());
    c.Fill(outer, BrassPaint(ctr.y - R, ctr.y + R));
    c.Bevel(outer, size * 0.025f, pal::BrassLight(0.8f), pal::BrassDark(0.8f));
    Shape inner = Circle(ctr, R * 0.78f);
    c.Fill(inner, Radial(ctr + P{0, -R * 0.3f}, R, pal::Brass(), pal::BrassDark()));
    // The line is never thinner than 1: size 96 gives 1.15, but 80 would give 0.96.
    c.Stroke(inner, std::max(1.f, size * 0.012f), pal::BrassDark(0.9f));
    Shape star = Star(ctr + P{0, size * 0.01f}, R * 0.6f, R * 0.26f, 5);
    c.Shadow(star, {0, size * 0.012f}, size * 0.015f, pal::Ink(0.6f));
    c.Fill(star, Linear(ctr + P{0, -R * 0.6f}, pal::Ivory(), ctr + P{0, R * 0.6f}, pal::BrassLight()));
    // A glint on the rim.
    c.Fill(Arc(ctr, R * 0.9f, size * 0.018f, 200, 250), pal::Ivory(0.7f));
}

// Uses the same centre and outer radius as Medallion, so a lit mark can take the place of an empty
// one without a jump. It has no drop shadow and an inner one instead, which makes it look like a
// hollow.
void EmptyMedallion(Canvas& c, float size) {
    P ctr{size / 2, size / 2};
    float R = size * 0.40f;
    Shape outer = Circle(ctr, R);
    c.Fill(Grow(outer, 1.5f), pal::Ink(0.55f));
    c.Fill(outer, pal::Coal1(0.75f));
    c.InnerGlow(outer, size * 0.08f, pal::Ink(0.6f));
    for (int i = 0; i < 12; i++) {
        // Twelve dashes start 30 degrees apart and sweep 16 each, which leaves 14 between one
        // sweep and the next.
        float a = float(i) * 30.f;
        c.Fill(Arc(ctr, R * 0.86f, size * 0.016f, a, a + 16), pal::Muted(0.85f));
    }
    c.Stroke(Star(ctr, R * 0.58f, R * 0.25f, 5), std::max(1.5f, size * 0.02f), pal::Muted(0.8f));
}

// Shared by the two voice icons, so the speaker stays put when they are swapped. The box and the
// cone overlap between x = 36 and 42, which avoids a seam, and the space right of 66 is left for
// the waves or the cross.
Shape Speaker() {
    return Union(Box(18, 48, 42, 80, 4), Polygon({{36, 50}, {66, 26}, {66, 102}, {36, 78}}));
}

// One tooth is placed above the centre and turned in steps of 45 degrees. The teeth reach into the
// disc of 0.78 R, so they join it without a gap. The hole is cut last, out of the finished
// outline.
Shape Gear(P c, float R, float hole) {
    std::vector<Shape> teeth{Circle(c, R * 0.78f)};
    for (int i = 0; i < 8; i++) teeth.push_back(Turn(RoundRect(c + P{0, -R * 0.82f}, {R * 0.17f, R * 0.2f}, 3), c, float(i) * 45.f));
    return Subtract(Union(teeth), Circle(c, hole));
}

}  // namespace

// Three stops: light top, body, dark foot.
Paint BrassPaint(float y0, float y1) {
    // The parameters are captured by value because the paint is used after this call returns.
    // Points outside y0 to y1 take the end colours, and the minimum height of 1 avoids a division
    // by zero. Both branches give plain brass at t = 0.45, so there is no visible step; with a
    // span of 8 to 96 that is at y = 47.6.
    return [=](P p) {
        float t = std::clamp((p.y - y0) / std::max(y1 - y0, 1.f), 0.f, 1.f);
        return t < 0.45f ? Mix(pal::BrassLight(), pal::Brass(), t / 0.45f) : Mix(pal::Brass(), pal::BrassDark(), (t - 0.45f) / 0.55f);
    };
}

Paint IvoryPaint(float y0, float y1) { return Linear({0, y0}, pal::Ivory(), {0, y1}, pal::IvoryShade()); }

// Lift moves both ends of the gradient one shade up: 0 runs from Coal2 to Coal1, 1 from Coal3 to
// Coal2, and values between blend the two.
Paint CoalPaint(float y0, float y1, float lift) {
    Rgba top = Mix(pal::Coal2(), pal::Coal3(), lift), bottom = Mix(pal::Coal1(), pal::Coal2(), lift);
    return Linear({0, y0}, top, {0, y1}, bottom);
}

// Brass may be null for a glyph in ivory alone. Shadow and dark edge are made from both parts
// joined, so the edge runs round the whole glyph and no shadow of one part falls on the other.
// Brass is painted after the face and wins where they overlap.
void Glyph(Canvas& c, const Shape& face, const Shape* brass, float y0, float y1) {
    Shape all = brass ? Union(face, *brass) : face;
    c.Shadow(all, {0, 4}, 8, pal::Ink(0.55f));
    c.Fill(Grow(all, 3), pal::Ink(0.8f));
    c.Fill(face, IvoryPaint(y0, y1));
    c.Bevel(face, 2, pal::Ivory(0.0f), pal::IvoryShade(0.7f));
    if (brass) {
        c.Fill(*brass, BrassPaint(y0, y1));
        c.Bevel(*brass, 2, pal::BrassLight(0.6f), pal::BrassDark(0.6f));
    }
}

// The direction may have any length except zero, since it is divided by that length. The triangle
// is drawn 3 units small and grown by 3, which rounds its corners while the point still ends at
// tip. With a half width of 14 the base corners start at 11.
Shape ArrowHead(P tip, P dir, float length, float halfWidth) {
    float l = Len(dir);
    P d = dir * (1.f / l), n{-d.y, d.x};
    P base = tip - d * length;
    return Grow(Polygon({tip - d * 3.f, base + n * (halfWidth - 3), base - n * (halfWidth - 3)}), 3);
}

// Even steps use the outer radius and odd ones the inner, so a star of 5 points has 10 corners, 36
// degrees apart. The angle given is where the first outer point lies.
Shape Star(P c, float outer, float inner, int points, float degrees) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; i++) v.push_back(c + Dir(degrees + float(i) * 180.f / float(points)) * (i % 2 ? inner : outer));
    return Polygon(v);
}

// Two thin diamonds crossed at the centre, each 0.18 r to either side at its waist: r = 50 reaches
// 50 outwards and is 9 at the waist.
Shape Sparkle(P c, float r) {
    return Union(Polygon({{c.x, c.y - r}, {c.x + r * 0.18f, c.y}, {c.x, c.y + r}, {c.x - r * 0.18f, c.y}}),
                 Polygon({{c.x - r, c.y}, {c.x, c.y - r * 0.18f}, {c.x + r, c.y}, {c.x, c.y + r * 0.18f}}));
}

void PointingHand(Canvas& c, P tip, float degrees, float s) {
    // Drawn upright with the fingertip at the origin, then turned into place.
    auto at = [&](float x, float y) { return tip + P{x, y} * s; };
    // The capsule starts 12 below the tip and has radius 12, so its round end just touches the
    // tip, before and after turning.
    Shape finger = Capsule(at(0, 12), at(0, 70), 12 * s);
    Shape palm = Box(tip.x - 14 * s, tip.y + 58 * s, tip.x + 46 * s, tip.y + 122 * s, 20 * s);
    // The folded fingers get thinner and start lower the further they are from the pointing one.
    // The creases drawn later at x = 34 and 52 fall between their centres at 24, 44 and 60.
    Shape k1 = Capsule(at(24, 66), at(24, 84), 11 * s), k2 = Capsule(at(44, 72), at(44, 88), 10 * s);
    Shape k3 = Capsule(at(60, 80), at(60, 94), 9 * s);
    Shape thumb = Capsule(at(-14, 100), at(-30, 80), 10 * s);
    // Joining the parts first gives the hand one outline without dark lines between the fingers.
    // Turning about tip keeps the fingertip where the caller asked for it.
    Shape hand = Turn(Union({finger, palm, k1, k2, k3, thumb}), tip, degrees);
    // The cuff stays a separate shape because it is brass and is painted before the hand. It
    // starts at 118 and the palm ends at 122, so the hand overlaps it.
    Shape cuff = Turn(Box(tip.x - 10 * s, tip.y + 118 * s, tip.x + 54 * s, tip.y + 150 * s, 6 * s), tip, degrees);
    c.Shadow(Union(hand, cuff), P{6, 10} * s, 10 * s, pal::Ink(0.55f));
    c.Fill(Grow(cuff, 2.5f * s), pal::Ink());
    c.Fill(cuff, BrassPaint(tip.y + 110 * s, tip.y + 150 * s));
    c.Fill(Grow(hand, 2.5f * s), pal::Ink());
    // Only the shapes are turned; the gradients stay vertical at any angle.
    c.Fill(hand, Linear(tip, pal::Ivory(), tip + P{0, 120 * s}, pal::IvoryShade()));
    // Creases between the folded fingers.
    for (float x : {34.f, 52.f})
        c.Fill(Turn(Capsule(at(x, 84), at(x, 100), 1.3f * s), tip, degrees), pal::Muted(0.9f));
    c.Fill(Turn(Capsule(at(6, 20), at(6, 40), 1.2f * s), tip, degrees), pal::Ivory(0.8f));
}

void DashedArcArrow(Canvas& c, P centre, float R, float a0, float a1, float width, Rgba colour) {
    // Turns lengths along the arc into degrees, so dashes look equally long at any radius, which
    // must be above zero. At R = 100 a dash of 14 is about 8 degrees and a gap of 9 about 5.
    float dash = 14.f * 180.f / (kPi * R), gap = 9.f * 180.f / (kPi * R);
    bool forward = a1 > a0;
    float lo = std::min(a0, a1), hi = std::max(a0, a1);
    float headDeg = 18.f * 180.f / (kPi * R);
    // The dashes stop 18 units before the end at a1, which is the upper angle when going forward
    // and the lower one otherwise. The head is 24 long, so it covers the place where they stop.
    if (forward) hi -= headDeg; else lo += headDeg;
    for (float a = lo; a < hi; a += dash + gap) {
        // The last dash is cut at hi so that it does not run on past the arrow's point.
        Shape d = Arc(centre, R, width / 2, a, std::min(a + dash, hi));
        c.Shadow(d, {0, 2}, 3, pal::Ink(0.5f));
        c.Fill(d, colour);
    }
    P tip = centre + Dir(a1) * R;
    // The direction of travel is the radius turned by a quarter. Going forward to a1 = 0 the
    // radius is (1, 0) and the tangent (0, 1), which is down, the way angles grow; going back it
    // is reversed.
    P tangent = forward ? P{-Dir(a1).y, Dir(a1).x} : P{Dir(a1).y, -Dir(a1).x};
    Shape head = ArrowHead(tip, tangent, 24, 14);
    c.Shadow(head, {0, 2}, 3, pal::Ink(0.5f));
    c.Fill(head, colour);
}

// Nothing is painted here. The draw functions run after this function has returned, so the helpers
// below capture their flag by value.
std::vector<SpriteArt> CommonSprites() {
    std::vector<SpriteArt> list;

    // Memorial marks: the level card's, the game row's lit and empty ones.
    Add(list, "memorialGet", 96, 96, {}, [](Canvas& c) { Medallion(c, 96, true); });
    Add(list, "memorialGetInGame", 80, 80, {}, [](Canvas& c) { Medallion(c, 80, true); });
    Add(list, "memorialNoGetInGame", 80, 80, {}, [](Canvas& c) { EmptyMedallion(c, 80); });

    Add(list, "voiceOpen", 128, 128, {}, [](Canvas& c) {
        Shape face = Speaker();
        // Both arcs are centred on the open end of the speaker and spread around angle 0, so they
        // open to the right.
        Shape waves = Union({Arc({66, 64}, 22, 5, -48, 48), Arc({66, 64}, 38, 5, -50, 50)});
        Glyph(c, face, &waves);
    });
    Add(list, "voiceClose", 128, 128, {}, [](Canvas& c) {
        Shape face = Speaker();
        // The cross is kept out of Glyph because it is neither ivory nor brass, and therefore
        // brings its own shadow and dark edge.
        Shape cross = Union(Capsule({80, 48}, {108, 80}, 6), Capsule({108, 48}, {80, 80}, 6));
        Glyph(c, face);
        c.Shadow(cross, {0, 3}, 5, pal::Ink(0.6f));
        c.Fill(Grow(cross, 3), pal::Ink(0.85f));
        c.Fill(cross, Linear({0, 48}, Hex(0xE8785C), {0, 80}, pal::Rust()));
    });
    auto plusMinus = [](bool plus) {
        return [plus](Canvas& c) {
            RoundButton(c, false);
            // The bar lies at y = 63, the centre that RoundButton uses when not pressed; the two
            // must move together. The minus is this bar alone, the plus adds an upright one.
            Shape bar = Capsule({40, 63}, {88, 63}, 7);
            Shape sign = plus ? Union(bar, Capsule({64, 39}, {64, 87}, 7)) : bar;
            c.Shadow(sign, {0, 2}, 3, pal::Ink(0.7f));
            c.Fill(sign, IvoryPaint(39, 87));
        };
    };
    Add(list, "add", 128, 128, {}, plusMinus(true));
    Add(list, "sub", 128, 128, {}, plusMinus(false));

    // Panel frames (9-slice).
    Add(list, "panelLarge", 192, 192, {64, 68, 64, 60}, [](Canvas& c) { PanelBody(c, 20, 16, 172, 170, 36, 3, 0); });
    // The top corners end at 12 + 28 = 40, inside the top border of 48. The bottom ones begin at
    // 142 - 28 = 114, below 160 - 56 = 104 where the bottom border starts.
    Add(list, "panelSmall", 160, 160, {52, 56, 52, 48}, [](Canvas& c) { PanelBody(c, 16, 12, 144, 142, 28, 2.5f, 0.2f); });
    Add(list, "card", 128, 128, {40, 44, 40, 36}, [](Canvas& c) {
        Shape body = Box(12, 10, 116, 114, 20);
        c.Shadow(body, {0, 4}, 8, pal::Ink(0.6f));
        c.Fill(Grow(body, 1.5f), pal::Ink());
        c.Fill(body, CoalPaint(10, 114, 0.7f));
        c.Bevel(body, 2.5f, pal::Ivory(0.12f), pal::Ink(0.3f));
        // Inset by 3 on each side with the radius cut from 20 to 17, which keeps the line parallel
        // to the card's edge.
        c.Stroke(Box(15, 13, 113, 111, 17), 1.5f, pal::Brass(0.55f));
    });

    // Buttons (9-slice): brass primary, dark secondary with a brass rim.
    auto primary = [](bool pressed) {
        return [pressed](Canvas& c) {
            // The pressed face sits 3 lower with a shorter shadow. Sprite size and borders are the
            // same in both states, so swapping them leaves the button's layout alone. The lowered
            // bottom corners begin at 69, still inside the bottom border, which starts at 64.
            float dy = pressed ? 3.f : 0.f;
            Shape body = Box(12, 8 + dy, 180, 96 + dy, 30);
            c.Shadow(body, {0, pressed ? 2.f : 6.f}, pressed ? 4.f : 9.f, pal::Ink(0.7f));
            c.Fill(Grow(body, 1.5f), pal::Ink());
            c.Fill(body, pressed ? Linear({0, 8}, pal::Brass(), {0, 99}, pal::BrassDark()) : BrassPaint(8, 96));
            // A dark inner glow in place of the light upper bevel makes the face look pushed in.
            if (pressed) c.InnerGlow(body, 10, pal::Ink(0.35f));
            else c.Bevel(body, 3, pal::BrassLight(0.9f), pal::BrassDark(0.8f));
            c.Stroke(Box(17, 13 + dy, 175, 91 + dy, 25), 1.2f, pal::BrassLight(pressed ? 0.25f : 0.5f));
        };
    };
    Add(list, "btnPrimary", 192, 112, {48, 48, 48, 42}, primary(false));
    Add(list, "btnPrimaryPressed", 192, 112, {48, 48, 48, 42}, primary(true));
    auto secondary = [](bool pressed) {
        return [pressed](Canvas& c) {
            float dy = pressed ? 3.f : 0.f;
            // The same outline and shift as the primary button, so the two kinds line up next to
            // each other.
            Shape body = Box(12, 8 + dy, 180, 96 + dy, 30);
            c.Shadow(body, {0, pressed ? 2.f : 6.f}, pressed ? 4.f : 9.f, pal::Ink(0.7f));
            c.Fill(Grow(body, 1.5f), pal::Ink());
            c.Fill(body, CoalPaint(8, 96, pressed ? 0.f : 0.6f));
            if (pressed) c.InnerGlow(body, 16, pal::Amber(0.35f));
            // The rim is inset by 2.5 and 3 wide, so it lies 1 unit inside the body's edge.
            c.Stroke(Box(14.5f, 10.5f + dy, 177.5f, 93.5f + dy, 27.5f), 3, BrassPaint(8, 96));
        };
    };
    Add(list, "btnSecondary", 192, 112, {48, 48, 48, 42}, secondary(false));
    Add(list, "btnSecondaryPressed", 192, 112, {48, 48, 48, 42}, secondary(true));
    Add(list, "btnRound", 128, 128, {}, [](Canvas& c) { RoundButton(c, false); });
    Add(list, "btnRoundPressed", 128, 128, {}, [](Canvas& c) { RoundButton(c, true); });

    // Inventory slot and its selected state (9-slice).
    auto slot = [](bool selected) {
        return [selected](Canvas& c) {
            Shape body = Box(14, 14, 146, 146, 24);
            // The glow is painted first so that it shows around the slot and not on it.
            if (selected) c.Shadow(body, {0, 0}, 12, pal::Amber(0.7f));
            c.Fill(Grow(body, 1.5f), pal::Ink(0.9f));
            c.Fill(body, Linear({0, 14}, pal::Coal0(0.92f), {0, 146}, pal::Coal1(0.92f)));
            c.InnerGlow(body, 16, pal::Ink(0.7f));
            // The colours are the reverse of a raised panel: nothing at the top and a faint light
            // at the bottom, so the slot looks sunken.
            c.Bevel(body, 2, pal::Ink(0.0f), pal::Ivory(0.10f));
            if (selected) {
                c.Stroke(Box(17, 17, 143, 143, 21), 5, BrassPaint(14, 146));
                // Starts at the inner side of the brass frame, so the amber light seems to come
                // from the frame.
                c.InnerGlow(Box(20, 20, 140, 140, 18), 14, pal::Amber(0.35f));
            } else {
                c.Stroke(Box(16, 16, 144, 144, 22), 1.5f, pal::Brass(0.45f));
            }
        };
    };
    Add(list, "slot", 160, 160, {48, 48, 48, 48}, slot(false));
    Add(list, "slotSelected", 160, 160, {48, 48, 48, 48}, slot(true));

    // Progress bar: a sunken track and an amber fill of the same outline (9-slice).
    Add(list, "barBack", 128, 48, {26, 20, 26, 20}, [](Canvas& c) {
        // Corners stay within the top and bottom borders, so the bar also stretches in height.
        Shape track = Box(4, 6, 124, 42, 14);
        c.Fill(Grow(track, 1.5f), pal::Ink());
        c.Fill(track, pal::Coal0());
        c.InnerGlow(track, 8, pal::Ink(0.8f));
        c.Bevel(track, 2, pal::Ink(0.0f), pal::Ivory(0.12f));
        c.Stroke(Grow(track, 1.5f), 1.5f, pal::Brass(0.4f));
    });
    // It has the size and borders of barBack and lies 4 units inside its track, so both can be
    // placed in one rectangle. The corners end at 10 + 10 = 20 and begin again at 38 - 10 = 28,
    // exactly on the borders, so they keep their form when the bar stretches.
    Add(list, "barFill", 128, 48, {26, 20, 26, 20}, [](Canvas& c) {
        Shape fill = Box(8, 10, 120, 38, 10);
        c.Shadow(fill, {0, 0}, 5, pal::Amber(0.45f));
        c.Fill(fill, Linear({0, 10}, Hex(0xFFD27A), {0, 38}, Hex(0xD9821E)));
        c.Fill(Intersect(fill, Box(14, 13, 114, 21, 4)), pal::Ivory(0.35f));
    });

    Add(list, "lockBadge", 96, 96, {}, [](Canvas& c) {
        Shape disc = Circle({48, 48}, 40);
        c.Shadow(disc, {0, 3}, 6, pal::Ink(0.7f));
        c.Fill(Grow(disc, 1.5f), pal::Ink());
        c.Fill(disc, Radial({48, 34}, 48, pal::Coal3(), pal::Coal1()));
        c.Stroke(Circle({48, 48}, 37), 2.5f, BrassPaint(8, 88));
        // The arc from 180 to 360 degrees runs over the top. Its ends are at 48 - 11 = 37 and 48 +
        // 11 = 59, where the legs continue; they reach 46, behind the body that starts at 44 and
        // is painted later.
        Shape shackle = Union({Arc({48, 40}, 11, 3.5f, 180, 360), Capsule({37, 40}, {37, 46}, 3.5f), Capsule({59, 40}, {59, 46}, 3.5f)});
        // The keyhole is cut out of the body, so the dark disc shows through.
        Shape body = Subtract(Box(29, 44, 67, 72, 6), Union(Circle({48, 54}, 4.5f), Polygon({{45.5f, 55}, {50.5f, 55}, {52, 65}, {44, 65}})));
        c.Fill(shackle, IvoryPaint(28, 48));
        c.Fill(body, BrassPaint(44, 72));
        c.Bevel(body, 1.5f, pal::BrassLight(0.7f), pal::BrassDark(0.7f));
    });
    Add(list, "star", 96, 96, {}, [](Canvas& c) {
        // Growing the star by 2 rounds its points.
        Shape s = Grow(Star({48, 51}, 38, 17, 5), 2);
        c.Shadow(s, {0, 0}, 8, pal::Amber(0.5f));
        c.Shadow(s, {0, 3}, 5, pal::Ink(0.6f));
        c.Fill(Grow(s, 2), pal::Ink());
        c.Fill(s, Linear({0, 12}, Hex(0xFFE2A0), {0, 88}, Hex(0xE08E22)));
        c.Bevel(s, 2, pal::Ivory(0.6f), pal::BrassDark(0.6f));
        // A faint light over the left half gives the star a fold down the middle.
        c.Fill(Intersect(s, Polygon({{48, 10}, {48, 88}, {10, 88}, {10, 10}})), pal::Ivory(0.12f));
    });
    // Play cues: the ring left where a tap found nothing, and the glint on a prop to take.
    Add(list, "tapRipple", 128, 128, {}, [](Canvas& c) {
        Shape ring = Subtract(Circle({64, 64}, 56), Circle({64, 64}, 47));
        c.Shadow(ring, {0, 0}, 6, pal::Ink(0.55f));
        c.Fill(ring, pal::Ivory(0.95f));
    });
    Add(list, "glint", 128, 128, {}, [](Canvas& c) {
        Shape rays = Star({64, 64}, 60, 7, 4);
        c.Shadow(Circle({64, 64}, 18), {0, 0}, 16, pal::Ivory(0.9f));
        c.Fill(rays, pal::Ivory());
        // A smaller star turned by 45 degrees puts weaker rays between the four long ones.
        c.Fill(Star({64, 64}, 26, 5, 4, -45), pal::Ivory(0.7f));
    });
    Add(list, "check", 96, 96, {}, [](Canvas& c) {
        Shape disc = Circle({48, 48}, 40);
        c.Shadow(disc, {0, 3}, 6, pal::Ink(0.7f));
        c.Fill(Grow(disc, 1.5f), pal::Ink());
        c.Fill(disc, BrassPaint(8, 88));
        c.Bevel(disc, 2.5f, pal::BrassLight(0.8f), pal::BrassDark(0.8f));
        // The two strokes share the point (42, 64), where their round ends form a smooth joint.
        Shape tick = Union(Capsule({28, 50}, {42, 64}, 6), Capsule({42, 64}, {68, 34}, 6));
        c.Shadow(tick, {0, 2}, 3, pal::BrassDark(0.9f));
        c.Fill(tick, pal::Ivory());
    });

    // HUD icons, 128×128: ivory glyphs with dark edges that read over any room.
    Add(list, "iconBack", 128, 128, {}, [](Canvas& c) {
        // The bend is centred at (74, 70) with radius 26, so it starts at (74, 44) and ends at
        // (74, 96), exactly where the two straight strokes meet it.
        Shape face = Union({Capsule({44, 44}, {74, 44}, 8), Arc({74, 70}, 26, 8, -90, 90), Capsule({74, 96}, {50, 96}, 8),
                            Grow(Polygon({{22, 44}, {50, 22}, {50, 66}}), 2)});
        Glyph(c, face);
    });
    Add(list, "iconPause", 128, 128, {}, [](Canvas& c) { Glyph(c, Union(Box(34, 28, 56, 100, 7), Box(72, 28, 94, 100, 7))); });
    Add(list, "iconHint", 128, 128, {}, [](Canvas& c) {
        Shape glass = Union(Circle({64, 54}, 30), Polygon({{46, 72}, {82, 72}, {76, 90}, {52, 90}}));
        Shape base = Union(Box(50, 93, 78, 101, 4), Box(55, 104, 73, 112, 4));
        Glyph(c, glass, &base);
        // The glow fades to fully transparent at its edge, so it blends into the ivory glass
        // without a ring.
        c.Fill(Circle({64, 56}, 22), Radial({64, 56}, 22, pal::Amber(0.85f), pal::Amber(0.0f)));
        c.Fill(Arc({64, 60}, 8, 1.8f, 180, 360), pal::BrassDark());
        c.Fill(Union(Capsule({56, 60}, {56, 82}, 1.8f), Capsule({72, 60}, {72, 82}, 1.8f)), pal::BrassDark());
        c.Fill(Arc({64, 54}, 22, 3, 200, 250), pal::Ivory(0.9f));
        // Five rays fan out over the upper half, 30 degrees apart. They start 35 from the bulb's
        // centre with radius 3.2, which leaves 1.8 free outside the glass of radius 30.
        for (float a : {-150.f, -120.f, -90.f, -60.f, -30.f}) {
            Shape ray = Capsule(P{64, 54} + Dir(a) * 35, P{64, 54} + Dir(a) * 42, 3.2f);
            c.Fill(Grow(ray, 2.5f), pal::Ink(0.8f));
            c.Fill(ray, pal::Amber());
        }
    });
    Add(list, "iconBag", 128, 128, {}, [](Canvas& c) {
        Shape handle = Arc({64, 44}, 18, 5, 180, 360);
        // A thin slit is cut across the bag at y = 66 to suggest the flap; the buckle covers its
        // middle.
        Shape body = Subtract(Box(24, 44, 104, 108, 16), Capsule({24, 66}, {104, 66}, 2.5f));
        Shape handleAll = Union({handle, Capsule({46, 44}, {46, 48}, 5), Capsule({82, 44}, {82, 48}, 5)});
        Shape buckle = Box(56, 58, 72, 76, 4);
        Glyph(c, Union(body, handleAll), &buckle);
    });
    Add(list, "iconEye", 128, 128, {}, [](Canvas& c) {
        // Two circles of radius 64, shifted 38 up and down, overlap in a lens 64 - 38 = 26 high on
        // each side of the middle and about 51.5 wide to either side. The iris of radius 19 fits
        // inside it.
        Shape lens = Intersect(Circle({64, 64 + 38}, 64), Circle({64, 64 - 38}, 64));
        Shape iris = Circle({64, 64}, 19);
        Glyph(c, lens, &iris);
        c.Fill(Circle({64, 64}, 8.5f), pal::Coal0());
        c.Fill(Circle({58, 58}, 4), pal::Ivory(0.95f));
        c.Stroke(iris, 1.5f, pal::BrassDark());
    });
    Add(list, "iconShop", 128, 128, {}, [](Canvas& c) {
        Shape basket = Polygon({{34, 40}, {108, 40}, {98, 78}, {42, 78}});
        Shape slits = Union({Capsule({56, 48}, {58, 70}, 2.5f), Capsule({72, 48}, {72, 70}, 2.5f), Capsule({88, 48}, {86, 70}, 2.5f)});
        Shape frame = Union({Capsule({14, 26}, {28, 26}, 5.5f), Capsule({28, 26}, {42, 88}, 5.5f), Capsule({42, 88}, {98, 88}, 5.5f)});
        Shape wheels = Union(Circle({48, 104}, 9), Circle({92, 104}, 9));
        // The slits are cut from the basket before the frame is added, so they cannot cut into the
        // frame.
        Shape face = Union({Subtract(basket, slits), frame});
        Glyph(c, face, &wheels);
    });
    Add(list, "iconLock", 128, 128, {}, [](Canvas& c) {
        Shape shackle = Union({Arc({64, 52}, 20, 7, 180, 360), Capsule({44, 52}, {44, 62}, 7), Capsule({84, 52}, {84, 62}, 7)});
        Shape body = Subtract(Box(30, 58, 98, 110, 12), Union(Circle({64, 78}, 8), Polygon({{59, 80}, {69, 80}, {72, 98}, {56, 98}})));
        // The body goes in as the brass part and is painted last, hiding the shackle's legs, which
        // run on to y = 62 behind its top at 58.
        Glyph(c, shackle, &body);
    });
    Add(list, "iconAdvert", 128, 128, {}, [](Canvas& c) {
        Shape screen = Box(16, 30, 112, 98, 16);
        Shape play = Grow(Polygon({{54, 48}, {54, 80}, {82, 64}}), 3);
        // The opening is half a unit larger than the triangle painted into it, so a thin dark line
        // separates the two.
        Glyph(c, Subtract(screen, Grow(play, 0.5f)));
        c.Fill(play, BrassPaint(45, 83));
        // The badge covers the screen's corner; the ink disc of 14 under the amber one of 11
        // leaves a dark ring 3 wide.
        c.Fill(Circle({100, 32}, 14), pal::Ink());
        c.Fill(Circle({100, 32}, 11), Linear({0, 21}, Hex(0xFFD27A), {0, 43}, Hex(0xD9821E)));
        c.Fill(Grow(Polygon({{100, 24}, {102.5f, 30}, {108, 32}, {102.5f, 34}, {100, 40}, {97.5f, 34}, {92, 32}, {97.5f, 30}}), 0.5f), pal::Ivory());
    });
    Add(list, "iconClose", 128, 128, {}, [](Canvas& c) { Glyph(c, Union(Capsule({36, 36}, {92, 92}, 9), Capsule({92, 36}, {36, 92}, 9))); });
    Add(list, "iconSettings", 128, 128, {}, [](Canvas& c) {
        Shape gear = Gear({64, 64}, 46, 15);
        Glyph(c, gear);
        // Radius 15 is the hole passed to Gear, so this line follows the hole's edge.
        c.Stroke(Circle({64, 64}, 15), 2, pal::IvoryShade());
    });
    auto chevron = [](bool right) {
        return [right](Canvas& c) {
            Shape s = Union(Capsule({76, 30}, {44, 64}, 10), Capsule({44, 64}, {76, 98}, 10));
            // Drawn pointing left and mirrored about x = 64, the middle of the sprite: the point
            // at 44 moves to 84.
            Glyph(c, right ? MirrorX(s, 64) : s);
        };
    };
    Add(list, "iconArrowLeft", 128, 128, {}, chevron(false));
    Add(list, "iconArrowRight", 128, 128, {}, chevron(true));
    Add(list, "iconLanguage", 128, 128, {}, [](Canvas& c) {
        P g{64, 64};
        Shape globe = Circle(g, 44);
        // The lines are cut out of the globe. The upper and lower ones are clipped to it, since at
        // y = 42 the circle is only about 38 wide to each side of the middle while the strokes
        // reach 44.
        Shape lines = Union({Outline(Ellipse(g, 19, 44), 3), Capsule({64, 20}, {64, 108}, 3), Capsule({20, 64}, {108, 64}, 3),
                             Intersect(Capsule({20, 42}, {108, 42}, 3), globe), Intersect(Capsule({20, 86}, {108, 86}, 3), globe)});
        Glyph(c, Subtract(globe, lines));
    });
    Add(list, "iconHome", 128, 128, {}, [](Canvas& c) {
        Shape roof = Union(Capsule({18, 62}, {64, 22}, 8), Capsule({64, 22}, {110, 62}, 8));
        Shape body = Subtract(Polygon({{34, 58}, {64, 32}, {94, 58}, {94, 108}, {34, 108}}), Box(55, 78, 73, 110, 5));
        Shape chimney = Box(82, 24, 96, 48, 3);
        Shape door = Box(58, 81, 70, 108, 4);
        // The roof, grown by 3, is taken out of the chimney to leave a gap between them. The door
        // is 3 narrower on each side than its opening, so it gets a dark frame.
        Glyph(c, Union({roof, body, Subtract(chimney, Grow(roof, 3))}), &door);
    });

    // Dialog bubbles (9-slice; the tail sits inside the left and bottom borders).
    auto bubble = [](bool right) {
        return [right](Canvas& c) {
            Shape body = Union(Box(12, 8, 180, 140, 30), Polygon({{44, 130}, {86, 130}, {38, 160}}));
            // Mirroring about 96, half the sprite's width, leaves the box from 12 to 180 in place
            // and moves only the tail.
            if (right) body = MirrorX(body, 96);
            c.Shadow(body, {0, 4}, 8, pal::Ink(0.65f));
            c.Fill(Grow(body, 1.5f), pal::Ink());
            c.Fill(body, Linear({0, 8}, pal::Coal2(0.96f), {0, 168}, pal::Coal1(0.96f)));
            // Shrinking the joined shape, instead of drawing a smaller box, makes the brass line
            // follow the tail as well.
            c.Stroke(Grow(body, -4), 2, BrassPaint(8, 168));
            c.Bevel(body, 2.5f, pal::Ivory(0.08f), pal::Ink(0.0f));
        };
    };
    // The left border of 92 holds the tail, which ends at x = 86; the bottom one starts at 176 -
    // 68 = 108, above both the tail and the lower corners. The mirrored version swaps left and
    // right.
    Add(list, "dialogBg", 192, 176, {92, 68, 48, 44}, bubble(false));
    Add(list, "dialogBgRight", 192, 176, {48, 68, 92, 44}, bubble(true));
    // The typed story text sits on a soft dark band with brass hairlines above and below.
    Add(list, "typeTextBg", 160, 128, {40, 36, 40, 36}, [](Canvas& c) {
        Shape body = Box(8, 8, 152, 120, 18);
        c.Shadow(body, {0, 0}, 6, pal::Ink(0.45f));
        c.Fill(body, Linear({0, 8}, pal::Coal1(0.88f), {0, 120}, pal::Coal0(0.88f)));
        // The hairlines at 18 to 20 and 108 to 110 lie within the top and bottom borders of 36, so
        // they stretch in length but keep their thickness.
        c.Fill(Intersect(body, Box(8, 18, 152, 20, 0)), pal::Brass(0.7f));
        c.Fill(Intersect(body, Box(8, 108, 152, 110, 0)), pal::Brass(0.7f));
    });
    return list;
}

}  // namespace uiart
