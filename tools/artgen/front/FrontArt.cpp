// frontart: draws the front end's pictures (logos, sky and hills, clouds, loading bar and
// chickens, the exit dialog's bees, slider and check box) and the window's icon as separate
// small files, so the big atlas pages stay as they are. Run by tools/artgen/front/regenerate.sh, never by the build.
//   frontart DATA_DIR

#include "../Paint.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace Paint;
using namespace Palette;

namespace {

// Draws the front end's pictures and the window icon with cairo, each into its own Canvas, and
// writes each as a PNG under the data directory named on the command line. main stores that
// directory in g_data before any drawing, calls setScale(1), then calls each drawing function
// once. Every drawing function builds a canvas, traces shapes through lambdas that add paths to
// whatever cairo context they receive, and ends with save. hillPath and sunflower are each used by
// more than one picture, so those curves match wherever they appear.
std::string g_data;

// Names are relative paths with forward slashes that are joined to g_data here. Printing each name
// lists the written files on standard output in the order main draws them.
void save(const Canvas& canvas, const std::string& name) {
    canvas.save(g_data + "/" + name);
    std::printf("%s\n", name.c_str());
}

// A plain gradient strip, stretched over the screen by its layout.
void sky() {
    // The strip is only 8 pixels wide because the colour changes only from top to bottom. Its 256
    // rows match the gradient's end point, so each stop offset maps straight to a row: the SKY
    // stop at 0.65 lands on row 166.
    Canvas c(8, 256);
    cairo_t* cr = c.cr();
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 256);
    const Rgb top = darker(WATER, 0.05), horizon = lighter(SKY, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 0.65, SKY.r, SKY.g, SKY.b);
    cairo_pattern_add_color_stop_rgb(p, 1, horizon.r, horizon.g, horizon.b);
    cairo_rectangle(cr, 0, 0, 8, 256);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this drops
    // only this function's reference after the fill.
    cairo_pattern_destroy(p);
    save(c, "UI/Front/sky.png");
}

// Traces a closed region under a wavy ridge. The path starts at the bottom-left corner, goes up to
// base, follows a sum of two sines every 8 pixels, drops to the bottom-right corner and closes
// along the bottom. The weights 0.6 and 0.4 add up to 1, so the ridge stays within amplitude of
// base. The second wave is faster and uses twice the phase, so layers with different phases do not
// line up. The path is left for the caller to fill or clip.
void hillPath(cairo_t* cr, double base, double amplitude, double phase, double width, double height) {
    cairo_move_to(cr, 0, height);
    cairo_line_to(cr, 0, base);
    // A width of 1024 ends the loop exactly at x = 1024 after 128 steps, and 520 ends after 65
    // steps. For any other width the last point falls short of the edge, and the following line
    // runs from it to the bottom-right corner.
    for (int x = 0; x <= int(width); x += 8) {
        // Screen y grows downward, so subtracting the waves raises the ridge.
        const double y = base - amplitude * (0.6 * std::sin(x / 170.0 + phase) + 0.4 * std::sin(x / 67.0 + phase * 2));
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, width, height);
    cairo_close_path(cr);
}

// Rolling meadow hills across the bottom of the screen, with flowers in the near grass.
void hills() {
    const double w = 1024, h = 300;
    Canvas c{int(w), int(h)};
    cairo_t* cr = c.cr();
    auto far = [&](cairo_t* k) { hillPath(k, 110, 38, 0.8, w, h); };
    // The three layers are painted far to near, each lower on the canvas. Each rectangle after the
    // colour starts above its ridge and runs to the bottom. For example, the far ridge lies
    // between 110 − 38 = 72 and 148, and its rectangle starts at 60. The middle ridge spans 140 to
    // 200 and its rectangle starts at 120. The near ridge spans 210 to 254 and its rectangle
    // starts at 200.
    fillFlat(cr, far, mix(GRASS_LIGHT, SKY, 0.45), 0, 60, w, h - 60, 0.5);
    auto middle = [&](cairo_t* k) { hillPath(k, 170, 30, 2.4, w, h); };
    fillFlat(cr, middle, mix(GRASS_LIGHT, GRASS, 0.4), 0, 120, w, h - 120, 0.7);
    auto near = [&](cairo_t* k) { hillPath(k, 232, 22, 4.1, w, h); };
    // Painted before the near fill, so that fill lands on top of it.
    shadow(cr, near, 0.18, 0, -2, 6);
    fillFlat(cr, near, GRASS, 0, 200, w, h - 200, 0.8);
    // Trees on the middle hills.
    for (int i = 0; i < 7; ++i) {
        // Trees step 150 pixels from x = 60, so the seventh tree starts at 960 before the noise
        // term moves it.
        const double x = 60 + i * 150 + 40 * hashNoise(i, 1, 5);
        // Repeats the middle layer's ridge formula (base 170, amplitude 30, phase 2.4, and 4.8 = 2
        // × 2.4 for the fast wave), raised 4 pixels, so each trunk stands on that hill. If the
        // middle layer's numbers change, these must change with them.
        const double y = 170 - 30 * (0.6 * std::sin(x / 170.0 + 2.4) + 0.4 * std::sin(x / 67.0 + 4.8)) - 4;
        const double r = 16 + 6 * hashNoise(i, 2, 5);
        cairo_rectangle(cr, x - 2.5, y - 6, 5, 12);
        setColor(cr, WOOD_DARK);
        cairo_fill(cr);
        auto crown = [=](cairo_t* k) { ellipse(k, x, y - r * 0.9, r, r * 1.05); };
        fillRound(cr, crown, GRASS_DARK, x - r, y - 2 * r, 2 * r, 2 * r, 0.8);
    }
    // Flowers in the near grass.
    const Rgb petals[] = {WHITE, YELLOW, PINK, lighter(BLUE, 0.3)};
    for (int i = 0; i < 90; ++i) {
        const double x = 8 + (w - 16) * hashNoise(i, 7, 11);
        const double y = 250 + 44 * hashNoise(i, 8, 11);
        // Petal colours cycle through the four entries by index.
        const Rgb petal = petals[i % 4];
        // All five petals go into one path and are filled once. Where petals overlap under the
        // winding rule, the 0.95 alpha is applied only once instead of darkening the overlap. The
        // gold centre is drawn afterwards, on top.
        for (int k = 0; k < 5; ++k) {
            const double a = k * 2 * M_PI / 5;
            ellipse(cr, x + 3 * std::cos(a), y + 3 * std::sin(a), 2.2, 2.2);
        }
        setColor(cr, petal, 0.95);
        cairo_fill(cr);
        ellipse(cr, x, y, 1.6, 1.6);
        setColor(cr, GOLD);
        cairo_fill(cr);
    }
    save(c, "UI/Front/hills.png");
}

// Makes a cloud as a clip shape of five puffs along a row plus a rounded base, then paints a
// vertical white-to-pale-sky gradient through that clip. The puffs are largest in the middle
// because sin(t·π) peaks at t = 0.5. With h = 110, the middle puff's radius is 110 × 0.40 = 44
// before noise, while the end puffs get about 110 × 0.303 ≈ 33. The seed changes the noise term,
// so the three clouds differ.
void cloud(const std::string& name, int w, int h, int seed) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    auto puffs = [=](cairo_t* k) {
        const int n = 5;
        for (int i = 0; i < n; ++i) {
            const double t = (i + 0.5) / n;
            const double r = h * (0.26 + 0.14 * std::sin(t * M_PI) + 0.05 * hashNoise(i, seed, 3));
            ellipse(k, w * (0.12 + 0.76 * t), h * 0.62 - r * 0.45, r * 1.2, r);
        }
        roundedRect(k, w * 0.08, h * 0.45, w * 0.84, h * 0.4, h * 0.2);
    };
    cairo_save(cr);
    puffs(cr);
    // The puffs and the base overlap. The winding rule counts the overlaps as inside, where
    // even-odd would cut holes in them.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.97);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.93);
    const Rgb under = mix(SKY, WHITE, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, under.r, under.g, under.b, 0.9);
    cairo_paint(cr);
    cairo_set_source(cr, p);
    // SOURCE replaces the pixels inside the clip with the gradient, including its alpha of 0.97
    // down to 0.9, instead of blending over what is there.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    // Drops the clip and the operator before the canvas is written.
    cairo_restore(cr);
    save(c, name);
}

// Makes two pictures: a wooden rim around a cream trough, and the green fill strip.
void progressBar() {
    {
        const double w = 440, h = 44;
        Canvas c{int(w), int(h)};
        cairo_t* cr = c.cr();
        // A radius of half the height, (44 − 12) / 2 = 16, rounds the ends into semicircles.
        auto rim = [=](cairo_t* k) { roundedRect(k, 4, 4, w - 10, h - 12, (h - 12) / 2); };
        shadow(cr, rim);
        fillFlat(cr, rim, WOOD, 4, 4, w - 10, h - 12);
        outline(cr, rim);
        auto track = [=](cairo_t* k) { roundedRect(k, 12, 11, w - 26, h - 26, (h - 26) / 2); };
        fillFlat(cr, track, CREAM, 12, 11, w - 26, h - 26, 0.3);
        innerShade(cr, track, 3, 0.3);
        save(c, "UI/Front/bar_track.png");
    }
    {
        // At 414 × 18, the fill equals the trough drawn above (440 − 26 by 44 − 26), so it fits
        // the trough at full size.
        const double w = 414, h = 18;
        Canvas c{int(w), int(h)};
        cairo_t* cr = c.cr();
        auto fill = [=](cairo_t* k) { roundedRect(k, 0, 0, w, h, h / 2); };
        fillFlat(cr, fill, GREEN, 0, 0, w, h);
        gloss(cr, fill, w * 0.5, 4, w * 0.48, 3, 0.5);
        save(c, "UI/Front/bar_fill.png");
    }
}

// Frames of 72 x 128: frame 0 falls with the wings up; frames 1-3 stand, peck and blink.
void chickenFrame(cairo_t* cr, int frame) {
    const double s = 72;
    cairo_save(cr);
    // Shifting by frame × 72 lets every part below use the same frame-local coordinates. The outer
    // restore at the end undoes the shift for the next frame.
    cairo_translate(cr, frame * s, 0);
    const bool falling = frame == 0;
    // On frame 2 only, the body turns 0.35 radians about its centre. The legs are drawn before
    // that rotation, so they stay planted.
    const double peck = frame == 2 ? 1 : 0;
    // The frame's centre lands on the bar: the feet stand just above it.
    const double cx = 34, cy = falling ? 27 : 31;
    // Legs.
    if (!falling) {
        cairo_set_line_width(cr, 2.5);
        setColor(cr, ORANGE);
        cairo_move_to(cr, cx - 5, cy + 14);
        cairo_line_to(cr, cx - 6, cy + 24);
        cairo_move_to(cr, cx + 6, cy + 14);
        cairo_line_to(cr, cx + 7, cy + 24);
        cairo_stroke(cr);
    }
    cairo_save(cr);
    // Everything from here to the inner restore is drawn relative to the body's centre and turned
    // with it.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, peck * 0.35);
    auto body = [](cairo_t* k) {
        ellipse(k, 0, 0, 20, 17);
        ellipse(k, 12, -14, 10, 10);
        cairo_move_to(k, -18, -2);
        cairo_line_to(k, -27, -14);
        cairo_line_to(k, -14, -10);
        cairo_close_path(k);
    };
    // The box −27, −24, 49 × 41 spans all the shapes. Horizontally it runs from the tail tip at
    // −27 to the head's right edge at 12 + 10 = 22. Vertically it runs from the head top at −14 −
    // 10 = −24 to the body's bottom at 17.
    silhouette(cr, body, WHITE, -27, -24, 49, 41);
    // Comb and beak.
    auto comb = [](cairo_t* k) {
        ellipse(k, 9, -25, 3.5, 4);
        ellipse(k, 14, -26, 3.5, 4.5);
        ellipse(k, 18.5, -23, 3, 3.5);
    };
    silhouette(cr, comb, RED, 5, -30, 17, 10, false);
    auto beak = [](cairo_t* k) {
        cairo_move_to(k, 21, -16);
        cairo_line_to(k, 29, -13);
        cairo_line_to(k, 21, -10);
        cairo_close_path(k);
    };
    silhouette(cr, beak, ORANGE, 21, -16, 8, 6, false);
    // Eye (closed on the blink frame).
    if (frame == 3) {
        cairo_move_to(cr, 12, -16);
        cairo_line_to(cr, 17, -16);
        cairo_set_line_width(cr, 1.6);
        setColor(cr, INK);
        cairo_stroke(cr);
    } else {
        ellipse(cr, 15, -16, 2.2, 2.4);
        setColor(cr, INK);
        cairo_fill(cr);
    }
    // Wing: raised while falling, folded otherwise.
    auto wing = [falling](cairo_t* k) {
        if (falling)
            ellipse(k, -4, -16, 12, 7);
        else
            ellipse(k, -3, 2, 11, 7);
    };
    // The box's top follows the wing: a raised wing's ellipse centred at −16 with radius 7 starts
    // at −23, and a folded wing's centred at 2 starts at −5.
    fillRound(cr, wing, lighter(SOIL, 0.55), -15, falling ? -23 : -5, 24, 14, 0.7);
    outline(cr, wing, 1.5);
    cairo_restore(cr);
    // Matches the two cairo_save calls above: first the body's rotation, then the frame's shift.
    cairo_restore(cr);
}

void chickens() {
    // Four 72-pixel frames side by side in one 288 × 128 strip, frame 0 at the left.
    Canvas c(72 * 4, 128);
    for (int i = 0; i < 4; ++i)
        chickenFrame(c.cr(), i);
    save(c, "UI/Front/chicken.png");
}

// The exit dialog's bee: 0 calm, 1 glad (the player stays), 2 sad (the player goes).
void bee(int mood) {
    const double w = 130, h = 120;
    Canvas c{int(w), int(h)};
    cairo_t* cr = c.cr();
    const double cx = 62, cy = 68;
    // Wings behind the body.
    for (int side = 0; side < 2; ++side) {
        // Wings are drawn first so the body covers their roots. On mood 1 they sit 6 pixels
        // higher.
        const double wx = cx - 10 + side * 22, wy = cy - 30 - (mood == 1 ? 6 : 0);
        auto wing = [=](cairo_t* k) { ellipse(k, wx, wy, 15, 21); };
        cairo_save(cr);
        wing(cr);
        setColor(cr, WHITE, 0.75);
        cairo_fill(cr);
        cairo_restore(cr);
        outline(cr, wing, 1.5, 0.6);
    }
    auto body = [=](cairo_t* k) { ellipse(k, cx, cy, 36, 28); };
    shadow(cr, body);
    fillRound(cr, body, YELLOW, cx - 36, cy - 28, 72, 56);
    cairo_save(cr);
    body(cr);
    // Clipping to the body keeps the two 60-pixel stripes inside the 56-pixel-tall ellipse.
    cairo_clip(cr);
    for (int i = 0; i < 2; ++i) {
        cairo_rectangle(cr, cx - 16 + i * 20, cy - 30, 9, 60);
    }
    setColor(cr, INK, 0.9);
    cairo_fill(cr);
    cairo_restore(cr);
    // The highlight goes over the stripes and the outline goes last, so neither is covered by the
    // stripes.
    gloss(cr, body, cx - 14, cy - 16, 12, 6, 0.6);
    outline(cr, body);
    // Face on the right end.
    const double fx = cx + 22, fy = cy - 4;
    for (int e = 0; e < 2; ++e) {
        ellipse(cr, fx - 6 + e * 10, fy - 4, 3.2, 3.8);
        setColor(cr, INK);
        cairo_fill(cr);
        ellipse(cr, fx - 5 + e * 10, fy - 5.5, 1.1, 1.1);
        setColor(cr, WHITE);
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 2);
    setColor(cr, INK);
    // Cairo's angles grow toward positive y. The negative arc from −0.3 to −π + 0.3 passes through
    // −π/2, the top of its circle, which gives a frown. The positive arc from 0.35 to π − 0.35
    // passes through π/2, the bottom, which gives a smile that is wider on mood 1.
    if (mood == 2)
        cairo_arc_negative(cr, fx - 1, fy + 12, 6, -0.3, -M_PI + 0.3);
    else
        cairo_arc(cr, fx - 1, fy + 3, mood == 1 ? 7 : 5, 0.35, M_PI - 0.35);
    cairo_stroke(cr);
    ellipse(cr, fx + 9, fy + 4, 3.5, 2.5);
    setColor(cr, PINK, 0.6);
    cairo_fill(cr);
    if (mood == 2) {
        auto tear = [=](cairo_t* k) { ellipse(k, fx - 7, fy + 6, 2.5, 3.5); };
        fillRound(cr, tear, lighter(BLUE, 0.3), fx - 10, fy + 2, 6, 8, 0.6);
    }
    if (mood == 1) {
        // A small heart above.
        cairo_save(cr);
        cairo_translate(cr, cx + 38, cy - 44);
        auto heart = [](cairo_t* k) {
            cairo_move_to(k, 0, 6);
            cairo_curve_to(k, -10, -2, -6, -10, 0, -5);
            cairo_curve_to(k, 6, -10, 10, -2, 0, 6);
            cairo_close_path(k);
        };
        silhouette(cr, heart, RED, -10, -10, 20, 16, false);
        cairo_restore(cr);
    }
    // Antennae and sting.
    cairo_set_line_width(cr, 1.8);
    setColor(cr, INK);
    cairo_move_to(cr, fx - 2, fy - 18);
    cairo_curve_to(cr, fx - 2, fy - 30, fx + 4, fy - 34, fx + 8, fy - 32);
    cairo_move_to(cr, fx + 6, fy - 16);
    cairo_curve_to(cr, fx + 10, fy - 26, fx + 16, fy - 28, fx + 18, fy - 24);
    cairo_stroke(cr);
    // The sting's tip reaches 10 pixels past the body's left edge at cx − 36.
    cairo_move_to(cr, cx - 36, cy - 3);
    cairo_line_to(cr, cx - 46, cy + 1);
    cairo_line_to(cr, cx - 35, cy + 5);
    cairo_close_path(cr);
    setColor(cr, INK);
    cairo_fill(cr);
    // The file name carries the mood: bee0, bee1 or bee2.
    save(c, "UI/Front/bee" + std::to_string(mood) + ".png");
}

void controls() {
    {
        const double w = 320, h = 24;
        Canvas c{int(w), int(h)};
        auto track = [=](cairo_t* k) { roundedRect(k, 3, 5, w - 8, h - 12, (h - 12) / 2); };
        fillFlat(c.cr(), track, WOOD, 3, 5, w - 8, h - 12);
        innerShade(c.cr(), track, 2, 0.35);
        outline(c.cr(), track, 1.5);
        save(c, "UI/Front/slider_track.png");
    }
    {
        Canvas c(40, 48);
        auto knob = [](cairo_t* k) { roundedRect(k, 6, 5, 26, 36, 9); };
        shadow(c.cr(), knob);
        fillFlat(c.cr(), knob, GREEN, 6, 5, 26, 36);
        gloss(c.cr(), knob, 15, 11, 6, 4, 0.6);
        outline(c.cr(), knob);
        save(c, "UI/Front/slider_thumb.png");
    }
    {
        // Normal, hover, pressed, disabled.
        Canvas c(48 * 4, 48);
        const Rgb faces[] = {CREAM, lighter(GOLD_LIGHT, 0.4), darker(CREAM, 0.08), STONE};
        for (int i = 0; i < 4; ++i) {
            // State 2 (pressed) sits 1 pixel lower. State 3 (disabled) gets no shadow below, so it
            // reads as flat.
            const double x = i * 48 + 6, y = 6 + (i == 2 ? 1 : 0);
            auto box = [=](cairo_t* k) { roundedRect(k, x, y, 34, 34, 8); };
            if (i != 3)
                shadow(c.cr(), box);
            fillFlat(c.cr(), box, faces[i], x, y, 34, 34, 0.5);
            innerShade(c.cr(), box, 2.5, 0.25);
            outline(c.cr(), box);
        }
        save(c, "UI/Front/check_box.png");
    }
    {
        Canvas c(40, 40);
        auto tick = [](cairo_t* k) {
            cairo_move_to(k, 6, 20);
            cairo_line_to(k, 16, 31);
            cairo_line_to(k, 35, 7);
            cairo_line_to(k, 29, 4);
            cairo_line_to(k, 16, 22);
            cairo_line_to(k, 11, 16);
            cairo_close_path(k);
        };
        // The box 6, 4, 30 × 28 covers the tick's points, which run from x 6 to 35 and from y 4 to
        // 31.
        silhouette(c.cr(), tick, GREEN, 6, 4, 30, 28, false);
        save(c, "UI/Front/tick.png");
    }
}

// Twelve petals sit every π/6 around the centre. Each petal's ellipse is centred 0.57r out, so its
// inner end is at 0.26r and its outer tip at 0.88r. The disk of radius 0.36r therefore covers all
// the petals' roots, and the petals stay inside the 2r box.
void sunflower(cairo_t* cr, double sx, double sy, double r) {
    auto sun = [=](cairo_t* c) {
        for (int i = 0; i < 12; ++i) {
            // Each petal's translate and rotate sit inside save/restore, so they do not pile up.
            // The path points are already fixed when restore runs, so the petals stay where they
            // were traced.
            cairo_save(c);
            cairo_translate(c, sx, sy);
            cairo_rotate(c, i * M_PI / 6);
            ellipse(c, r * 0.57, 0, r * 0.31, r * 0.155);
            cairo_restore(c);
        }
    };
    silhouette(cr, sun, YELLOW, sx - r, sy - r, 2 * r, 2 * r);
    auto disk = [=](cairo_t* c) { ellipse(c, sx, sy, r * 0.36, r * 0.36); };
    roundThing(cr, disk, BROWN, sx - r * 0.36, sy - r * 0.36, r * 0.72, r * 0.72, false);
}

// The team's mark: a round wooden badge with a sunflower, and the team's name.
void teamLogo() {
    const double w = 520, h = 300;
    Canvas c{int(w), int(h)};
    cairo_t* cr = c.cr();
    // The badge of radius 92 around y = 110 starts at 110 − 92 = 18, which is the top of the box
    // passed below. The inner disc of radius 74 starts at 36.
    auto badge = [=](cairo_t* k) { ellipse(k, w / 2, 110, 92, 92); };
    shadow(cr, badge);
    fillRound(cr, badge, lighter(WOOD, 0.1), w / 2 - 92, 18, 184, 184);
    outline(cr, badge);
    auto inner = [=](cairo_t* k) { ellipse(k, w / 2, 110, 74, 74); };
    fillRound(cr, inner, lighter(SKY, 0.3), w / 2 - 74, 36, 148, 148, 0.6);
    cairo_save(cr);
    inner(cr);
    // The hill is clipped to the inner disc, so only the part inside the disc shows as ground.
    cairo_clip(cr);
    hillPath(cr, 160, 10, 1.0, w, 300);
    setColor(cr, GRASS);
    cairo_fill(cr);
    cairo_restore(cr);
    outline(cr, inner, 1.5);
    sunflower(cr, w / 2, 100, 44);
    titleText(cr, "the Meadow team", 42, w / 2, 262, WHITE, 2.5, true);
    save(c, "Logo.png");
}

// The game's title for the last logo: the title, a sunflower, leaves and a bee, and its line.
void titleLogo() {
    const double w = 760, h = 360;
    Canvas c{int(w), int(h)};
    cairo_t* cr = c.cr();
    const double size = 132;
    // The title's width is measured first so that the sunflower and the leaves can be placed at
    // its right and left ends.
    const double tw = titleWidth("Meadow", size);
    // The title is centred 16 pixels left of the canvas centre, while the line below stays at w /
    // 2.
    const double cx = w / 2 - 16, left = cx - tw / 2, right = cx + tw / 2;
    sunflower(cr, right + 12, 84, 66);
    auto leaves = [left](cairo_t* k) {
        const double x = left - 6;
        cairo_move_to(k, x, 222);
        cairo_curve_to(k, x - 34, 190, x - 46, 164, x - 40, 142);
        cairo_curve_to(k, x - 12, 154, x + 3, 182, x, 222);
        cairo_close_path(k);
        cairo_move_to(k, x + 3, 225);
        cairo_curve_to(k, x - 6, 194, x - 34, 184, x - 56, 190);
        cairo_curve_to(k, x - 46, 212, x - 22, 225, x + 3, 225);
        cairo_close_path(k);
    };
    silhouette(cr, leaves, GREEN, left - 60, 140, 66, 86);
    titleText(cr, "Meadow", size, cx, 216, GRASS, 4, true);
    titleText(cr, "a match-three village story", 34, w / 2, 300, WHITE, 2.5, true);
    save(c, "Logo/Logo3.png");
}

// The main window's icon, for the title bar and the task list: the badge's sunflower over the
// meadow on a rounded tile, in shapes big enough to read at 32 x 32 as well as at 64 x 64.
void windowIcon() {
    const double size = 64;
    Canvas c{int(size), int(size)};
    cairo_t* cr = c.cr();
    // The tile spans 3 to 60 across and 2 to 59 down, leaving 3 and 2 pixels at the top-left and 4
    // and 5 at the bottom-right.
    const double x = 3, y = 2, side = 57;
    auto tile = [=](cairo_t* k) { roundedRect(k, x, y, side, side, 13); };
    shadow(cr, tile, SHADOW_ALPHA, 1, 1.5, 1.5);
    fillFlat(cr, tile, lighter(SKY, 0.15), x, y, side, side, 0.6);
    cairo_save(cr);
    tile(cr);
    cairo_clip(cr);
    // A gentle curve from y 47 to 46, filled down to the tile's bottom and clipped to its rounded
    // corners.
    cairo_move_to(cr, x, 47);
    cairo_curve_to(cr, x + 16, 40, x + 38, 41, x + side, 46);
    cairo_line_to(cr, x + side, y + side);
    cairo_line_to(cr, x, y + side);
    cairo_close_path(cr);
    setColor(cr, GRASS);
    cairo_fill(cr);
    cairo_restore(cr);
    outline(cr, tile);
    // x = 31.5 is the tile's centre (3 + 57 / 2). With radius 22, the flower spans 9.5 to 53.5,
    // inside the tile.
    sunflower(cr, size / 2 - 0.5, 29, 22);
    save(c, "icon.png");
}

} // namespace

int main(int argc, char** argv) {
    // Without a data directory the program draws nothing and exits with status 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: frontart DATA_DIR\n");
        return 2;
    }
    // Must be set before any picture is saved, because save builds every path from it.
    g_data = argv[1];
    setScale(1);
    sky();
    hills();
    // The three clouds differ in size and seed, so each one gets different puff radii.
    cloud("UI/Front/cloud0.png", 240, 110, 1);
    cloud("UI/Front/cloud1.png", 170, 80, 2);
    cloud("UI/Front/cloud2.png", 110, 56, 3);
    progressBar();
    chickens();
    for (int mood = 0; mood < 3; ++mood)
        bee(mood);
    controls();
    teamLogo();
    titleLogo();
    windowIcon();
    return 0;
}
