// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons and small controls: stencilled steel plates, status-bar keys, toggles and icons.
#include <cmath>
#include <functional>

#include "Jobs.h"
#include "Teams.h"

namespace assetgen {

namespace {

// `top` and `bottom` are the ends of the face's vertical gradient; `text` colours the word and is
// also handed to the icon.
struct PlateStyle {
    Rgb top, bottom, text;
};
const PlateStyle kOlive{rgb255(120, 128, 76), rgb255(62, 68, 38), rgb255(246, 240, 214)};
const PlateStyle kSteel{rgb255(150, 156, 160), rgb255(72, 78, 84), rgb255(250, 250, 246)};
const PlateStyle kRed{rgb255(196, 58, 44), rgb255(110, 22, 18), rgb255(255, 240, 226)};
const PlateStyle kGreen{rgb255(88, 160, 70), rgb255(34, 86, 30), rgb255(246, 255, 236)};

using Icon = std::function<void(cairo_t*, double cx, double cy, double size, Rgb colour)>;

void rivet(cairo_t* cr, double x, double y, double r) {
    circle(cr, x, y, r);
    // The inner circle of the gradient sits up and to the left by 0.4 r, which puts the highlight
    // there and makes the flat disc look domed.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.95, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.3, 0.3, 0.28);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to its source, so the pattern can be released here;
    // without this it would leak.
    cairo_pattern_destroy(p);
}

// Layers are drawn from the outside in: dark rim, gradient face, bevel, streaks, rivets. The
// corner radius is 12 at most and 0.22 h on low plates (10.56 for h = 48), and it shrinks with the
// inset so that the corners stay parallel. The context's colour and line width are changed
// afterwards, so callers set their own.
void plate(cairo_t* cr, double w, double h, const PlateStyle& style) {
    double r = std::min(12.0, h * 0.22);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r);
    setColour(cr, rgb255(18, 18, 16));
    cairo_fill(cr);
    roundedRect(cr, 3, 3, w - 6, h - 6, r - 1.5);
    verticalGradient(cr, 3, h - 3, style.top, style.bottom);
    cairo_fill(cr);
    // Bevel: a lit upper lip, a shaded lower lip.
    roundedRect(cr, 4, 4, w - 8, h - 8, r - 2);
    // One stroke serves both lips: the gradient runs from white at the top through fully
    // transparent in the middle to black at the bottom.
    cairo_pattern_t* bevel = cairo_pattern_create_linear(0, 4, 0, h - 4);
    cairo_pattern_add_color_stop_rgba(bevel, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(bevel, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(bevel, 1, 0, 0, 0, 0.45);
    cairo_set_source(cr, bevel);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_pattern_destroy(bevel);
    // Brushed-metal streaks.
    cairo_save(cr);
    roundedRect(cr, 6, 6, w - 12, h - 12, r - 3);
    // The clip keeps the streaks inside the rounded corners. A clip can only be narrowed by
    // further clipping, so the save and restore around it are what free the canvas for the rivets
    // and the label.
    cairo_clip(cr);
    // The lines are gathered into one path and stroked together below, one pixel wide and three
    // apart.
    for (double y = 7; y < h - 6; y += 3) {
        cairo_move_to(cr, 6, y);
        cairo_line_to(cr, w - 6, y);
    }
    setColour(cr, {1, 1, 1}, 0.05);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Small plates go without rivets: a 60 x 60 key or a 64 x 64 sign button is too narrow, while
    // a 110 x 48 toggle gets four.
    if (h >= 44 && w >= 90) {
        // The distance from the edges grows with the corner radius but is never under 9: a radius
        // of 12 gives 10.8.
        double m = std::max(9.0, r * 0.9);
        for (double x : {m, w - m})
            for (double y : {m, h - m}) rivet(cr, x, y, 2.4);
    }
}

void stencilLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth,
                  Rgb colour) {
    // The size is settled once, before drawing, so the dark copy below and the coloured one on top
    // of it match.
    size = fitTextSize(cr, Face::Stencil, size, text, maxWidth);
    centredText(cr, Face::Stencil, size, text, cx + 1.2, cy + 1.8, rgb255(10, 10, 8));
    centredText(cr, Face::Stencil, size, text, cx, cy, colour);
}

// A plate with a word and, if given, an icon to its left.
void textButton(Output& out, const std::string& file, int w, int h, const std::string& text, const PlateStyle& style,
                const Icon& icon = nullptr) {
    // The word is centred in the space left of w - 14 and right of the margin or icon. A 320 x 84
    // button without an icon centres it at 160 with 292 to fill. A 136 x 50 tile has an icon of 28
    // centred at x = 26, so the word starts at 46, is centred at 84 and may be 76 wide.
    Image image(w, h);
    cairo_t* cr = image.cr();
    plate(cr, w, h, style);
    double textLeft = 14, size = h * 0.5;
    if (icon) {
        double is = h * 0.56;
        // h / 2 divides integers, here and for the label; the heights used in this file are even,
        // so nothing is lost.
        icon(cr, 12 + is / 2, h / 2, is, style.text);
        textLeft = 18 + is;
    }
    stencilLabel(cr, text, (textLeft + w - 14) / 2, h / 2, size, w - 14 - textLeft, style.text);
    out.picture(file, image);
}

// Square status-bar key: an icon over a small word.
void keyButton(Output& out, const std::string& file, const std::string& word, const PlateStyle& style,
               const Icon& icon) {
    // The numbers below are fitted to this size: an icon of 28 centred at y = 25 spans 11 to 39,
    // which leaves the lower part for the word at y = 48. Changing the side means changing them
    // too.
    const int s = 60;
    Image image(s, s);
    cairo_t* cr = image.cr();
    plate(cr, s, s, style);
    icon(cr, s / 2.0, 25, 28, style.text);
    stencilLabel(cr, word, s / 2.0, 48, 12, s - 12, style.text);
    out.picture(file, image);
}

// Strokes the current path twice, first dark and 2.5 wider, then in colour, which leaves a dark
// border of 1.25 on both sides. The first stroke must preserve the path for the second; the second
// uses it up, so the caller's next shape starts afresh.
void strokeIcon(cairo_t* cr, Rgb colour, double width) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rgb255(10, 10, 8), 0.8);
    cairo_set_line_width(cr, width + 2.5);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The dark line is centred on the outline and the fill then covers its inner half, so 1.25 of it
// remains visible outside. The path is consumed, as in strokeIcon.
void fillIcon(cairo_t* cr, Rgb colour) {
    setColour(cr, rgb255(10, 10, 8), 0.8);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_fill(cr);
}

// For s = 28 the ring has radius 10.08, and the four ticks run from 4.5 to 14 from the centre, so
// they cross the ring and leave the middle open.
void crosshair(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    double r = s * 0.36;
    circle(cr, cx, cy, r);
    strokeIcon(cr, c, 2.2);
    for (int k = 0; k < 4; ++k) {
        double a = k * kPi / 2;
        cairo_move_to(cr, cx + r * 0.45 * std::cos(a), cy + r * 0.45 * std::sin(a));
        cairo_line_to(cr, cx + s * 0.5 * std::cos(a), cy + s * 0.5 * std::sin(a));
    }
    strokeIcon(cr, c, 2.2);
}

// Drawn on a grid of tenths of s around (cx, cy). The body is the same in both states and stays
// left of 0.5 u, so the waves or the cross have the right side to themselves.
void speaker(cairo_t* cr, double cx, double cy, double s, Rgb c, bool on) {
    double u = s / 10;
    cairo_move_to(cr, cx - 4.5 * u, cy - 1.8 * u);
    cairo_line_to(cr, cx - 2.5 * u, cy - 1.8 * u);
    cairo_line_to(cr, cx + 0.5 * u, cy - 4.5 * u);
    cairo_line_to(cr, cx + 0.5 * u, cy + 4.5 * u);
    cairo_line_to(cr, cx - 2.5 * u, cy + 1.8 * u);
    cairo_line_to(cr, cx - 4.5 * u, cy + 1.8 * u);
    cairo_close_path(cr);
    fillIcon(cr, c);
    if (on) {
        for (double r : {2.6, 4.4}) {
            // cairo_arc joins a line to the current point if there is one; an empty path keeps the
            // arc on its own.
            cairo_new_path(cr);
            cairo_arc(cr, cx + 0.8 * u, cy, r * u, -0.8, 0.8);
            strokeIcon(cr, c, 1.8);
        }
    } else {
        // The cross is a fixed red and does not follow the icon's colour c.
        cairo_move_to(cr, cx + 2 * u, cy - 2.4 * u);
        cairo_line_to(cr, cx + 5.4 * u, cy + 2.4 * u);
        cairo_move_to(cr, cx + 5.4 * u, cy - 2.4 * u);
        cairo_line_to(cr, cx + 2 * u, cy + 2.4 * u);
        strokeIcon(cr, rgb255(255, 90, 70), 2);
    }
}

void note(cairo_t* cr, double cx, double cy, double s, Rgb c, bool on) {
    double u = s / 10;
    // An open path: up the left stem, along the slanted beam and down the right stem. The stems
    // end at y = 3 u and 2 u, where the heads are placed below.
    cairo_move_to(cr, cx - 1.5 * u, cy + 3 * u);
    cairo_line_to(cr, cx - 1.5 * u, cy - 4 * u);
    cairo_line_to(cr, cx + 3.5 * u, cy - 5 * u);
    cairo_line_to(cr, cx + 3.5 * u, cy + 2 * u);
    strokeIcon(cr, c, 1.8);
    for (double x : {-1.5, 3.5}) {
        cairo_save(cr);
        cairo_translate(cr, cx + (x - 1.4) * u, cy + (x < 0 ? 3 : 2) * u);
        // The scale turns a unit circle into a flat ellipse. It is undone before fillIcon, because
        // cairo keeps the shape of a path already built but would stretch the width of the
        // outline.
        cairo_scale(cr, 1.6 * u, 1.2 * u);
        circle(cr, 0, 0, 1);
        cairo_restore(cr);
        fillIcon(cr, c);
    }
    // Off is a single red slash laid over the finished note.
    if (!on) {
        cairo_move_to(cr, cx - 5 * u, cy - 5 * u);
        cairo_line_to(cr, cx + 5 * u, cy + 5 * u);
        strokeIcon(cr, rgb255(255, 90, 70), 2);
    }
}

void person(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    circle(cr, cx, cy - s * 0.22, s * 0.17);
    fillIcon(cr, c);
    cairo_move_to(cr, cx - s * 0.34, cy + s * 0.42);
    // The curve does not reach its control points at -0.02 s: its top is at 0.09 s. The head ends
    // at -0.05 s, so a gap remains between head and shoulders.
    cairo_curve_to(cr, cx - s * 0.34, cy - s * 0.02, cx + s * 0.34, cy - s * 0.02, cx + s * 0.34, cy + s * 0.42);
    cairo_close_path(cr);
    fillIcon(cr, c);
}

// The order matters, as later shapes cover earlier ones: casing, screen, then the trace on the
// screen. The casing and the foot take the colour c; the screen and its trace have fixed colours.
void monitor(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    roundedRect(cr, cx - s * 0.42, cy - s * 0.36, s * 0.84, s * 0.56, 2);
    fillIcon(cr, c);
    roundedRect(cr, cx - s * 0.32, cy - s * 0.27, s * 0.64, s * 0.38, 1);
    setColour(cr, rgb255(40, 70, 90));
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.24, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 0.1, cy - s * 0.05);
    cairo_line_to(cr, cx - s * 0.04, cy - s * 0.18);
    cairo_line_to(cr, cx + s * 0.04, cy + s * 0.04);
    cairo_line_to(cr, cx + s * 0.24, cy + s * 0.04);
    setColour(cr, rgb255(120, 255, 140));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    cairo_rectangle(cr, cx - s * 0.25, cy + s * 0.28, s * 0.5, s * 0.08);
    fillIcon(cr, c);
}

void noEntry(cairo_t* cr, double cx, double cy, double s, Rgb c) {
    circle(cr, cx, cy, s * 0.38);
    strokeIcon(cr, c, 2.6);
    // The bar's ends lie 0.37 s from the centre, just within the ring's radius of 0.38 s.
    cairo_move_to(cr, cx - s * 0.26, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.26, cy - s * 0.26);
    strokeIcon(cr, c, 2.6);
}

// Fixed size and style keep the three player icons interchangeable in the same place.
void iconTile(Output& out, const std::string& file, const std::string& word, const Icon& icon) {
    textButton(out, file, 136, 50, word, kSteel, icon);
}

void toggle(Output& out, const std::string& file, bool on) {
    Image image(110, 48);
    cairo_t* cr = image.cr();
    plate(cr, 110, 48, kSteel);
    // The lamp changes sides with the state, right for on and left for off, and the word takes the
    // other side.
    double lx = on ? 82 : 28;
    Rgb lamp = on ? rgb255(90, 240, 90) : rgb255(240, 70, 50);
    circle(cr, lx, 24, 11);
    setColour(cr, rgb255(20, 20, 18));
    cairo_fill(cr);
    circle(cr, lx, 24, 8.5);
    // The light starts up and to the left of the lamp's centre, passes through the lamp's colour
    // at 0.4 and falls to 40 percent of it at the rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(lx - 3, 21, 1, lx, 24, 8.5);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgb(p, 0.4, lamp.r, lamp.g, lamp.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lamp.r * 0.4, lamp.g * 0.4, lamp.b * 0.4);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A width of 50 keeps the word clear of the lamp: for on it ends by x = 67 and the lamp's ring
    // starts at 71; for off it starts at 43 and the ring ends at 39.
    stencilLabel(cr, on ? out.word("ON") : out.word("OFF"), on ? 42 : 68, 24, 24, 50, kSteel.text);
    out.picture(file, image);
}

void signButton(Output& out, const std::string& file, bool plus) {
    Image image(64, 64);
    cairo_t* cr = image.cr();
    plate(cr, 64, 64, kOlive);
    cairo_rectangle(cr, 17, 28, 30, 8);
    // The upright bar crosses the first one at the middle of the 64 x 64 plate, and both belong to
    // one path. The outline is stroked first, so the fill afterwards hides the lines where the
    // bars overlap.
    if (plus) cairo_rectangle(cr, 28, 17, 8, 30);
    setColour(cr, rgb255(10, 10, 8));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke_preserve(cr);
    setColour(cr, kOlive.text);
    cairo_fill(cr);
    out.picture(file, image);
}

void allianceBox(Output& out) {
    // Holds the alliance letter, drawn by the game in black (red while locked).
    Image image(56, 56);
    cairo_t* cr = image.cr();
    roundedRect(cr, 2, 2, 52, 52, 7);
    setColour(cr, rgb255(18, 18, 16));
    cairo_fill(cr);
    // Three pixels further in than the dark shape, which leaves that much of it as a rim around
    // the light face.
    roundedRect(cr, 5, 5, 46, 46, 5);
    verticalGradient(cr, 5, 51, rgb255(246, 240, 220), rgb255(204, 196, 170));
    cairo_fill(cr);
    out.picture("iconSquare.png", image);
}

// Both kinds share the dark disc of radius 13; the coloured disc of radius 11 on top leaves a rim
// of 2.
void missionMarker(Output& out, const std::string& file, bool won) {
    Image image(28, 28);
    cairo_t* cr = image.cr();
    double c = 14;
    circle(cr, c, c, 13);
    setColour(cr, rgb255(16, 16, 14));
    cairo_fill(cr);
    if (won) {
        // A won mission: a green disc with a check mark.
        circle(cr, c, c, 11);
        verticalGradient(cr, 3, 25, rgb255(120, 210, 100), rgb255(30, 110, 30));
        cairo_fill(cr);
        cairo_move_to(cr, 8, 14.5);
        cairo_line_to(cr, 12.5, 19);
        cairo_line_to(cr, 20.5, 9.5);
        setColour(cr, {1, 1, 1});
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        // The next mission: a red target with the Red star.
        circle(cr, c, c, 11);
        setColour(cr, rgb255(230, 50, 36));
        cairo_fill(cr);
        circle(cr, c, c, 7.5);
        setColour(cr, rgb255(250, 246, 236));
        cairo_fill(cr);
        // insigniaPath builds the path alone; the colour and the fill come from the two lines
        // after it.
        insigniaPath(cr, Insignia::Star, c, c + 0.5, 6);
        setColour(cr, rgb255(200, 30, 24));
        cairo_fill(cr);
    }
    out.picture(file, image);
}

// The emblem is set off up and left to leave room for its shadow. The big one has centre 88 and
// radius 84, so it spans 4 to 172 of 180; the small one has centre 29 and radius 27, so it spans 2
// to 56 of 60.
void symbol(Output& out, const Team& team, bool big) {
    int s = big ? 180 : 60;
    Image image(s, s);
    withShadow(image.cr(), big ? 4 : 2, big ? 5 : 2, big ? 4 : 1, 0.5, s, s,
               [&] { drawEmblem(image.cr(), team, s / 2.0 - (big ? 2 : 1), s / 2.0 - (big ? 2 : 1), s / 2.0 - (big ? 6 : 3)); });
    out.picture(team.name + (big ? "SymbolBig.png" : "Symbol.png"), image);
}

}  // namespace

// Nothing is drawn here: the function queues jobs, and the pictures are made when a job's function
// is called with an Output. A new button belongs in the job of its group.
void addButtonJobs(JobList& jobs) {
    // `localised` marks jobs whose pictures contain words from out.word; jobs that draw symbols
    // alone pass false.
    auto add = [&](const std::string& label, std::function<void(Output&)> run, bool localised = true) {
        jobs.push_back({label, 1, std::move(run), localised});
    };
    add("menu buttons", [](Output& out) {
        textButton(out, "btnCampaign.png", 320, 84, out.word("CAMPAIGN"), kOlive);
        textButton(out, "btnSkirmish.png", 320, 84, out.word("SKIRMISH"), kOlive);
        textButton(out, "btnOptions.png", 320, 84, out.word("OPTIONS"), kOlive);
        textButton(out, "btnHelp.png", 320, 84, out.word("HELP"), kOlive);
    });
    add("screen buttons", [](Output& out) {
        textButton(out, "btnHelp2.png", 150, 64, out.word("HELP"), kOlive);
        textButton(out, "QuitButton.png", 104, 60, out.word("QUIT"), kRed);
        textButton(out, "ResumeButton.png", 280, 80, out.word("RESUME"), kGreen);
        textButton(out, "buttonStartGame.png", 200, 64, out.word("START"), kGreen);
        textButton(out, "GoBackButton.png", 120, 56, out.word("BACK"), kSteel, [](cairo_t* cr, double cx, double cy, double s, Rgb c) {
            cairo_move_to(cr, cx + s * 0.2, cy - s * 0.35);
            cairo_line_to(cr, cx - s * 0.2, cy);
            cairo_line_to(cr, cx + s * 0.2, cy + s * 0.35);
            strokeIcon(cr, c, 3.5);
        });
    });
    add("audio buttons", [](Output& out) {
        textButton(out, "btnSoundOff.png", 220, 70, out.word("SOUND OFF"), kSteel,
                   [](cairo_t* cr, double x, double y, double s, Rgb c) { speaker(cr, x, y, s, c, false); });
        textButton(out, "btnSoundOn.png", 220, 70, out.word("SOUND ON"), kSteel,
                   [](cairo_t* cr, double x, double y, double s, Rgb c) { speaker(cr, x, y, s, c, true); });
        textButton(out, "btnMusicOff.png", 220, 70, out.word("MUSIC OFF"), kSteel,
                   [](cairo_t* cr, double x, double y, double s, Rgb c) { note(cr, x, y, s, c, false); });
        textButton(out, "btnMusicOn.png", 220, 70, out.word("MUSIC ON"), kSteel,
                   [](cairo_t* cr, double x, double y, double s, Rgb c) { note(cr, x, y, s, c, true); });
        signButton(out, "btnPlus.png", true);
        signButton(out, "btnMinus.png", false);
    });
    add("status keys", [](Output& out) {
        // The file names and the words run opposite ways: ArmedButton.png is the steel key reading
        // ARM, DisarmedButton.png the red one reading ARMED.
        keyButton(out, "ArmedButton.png", out.word("ARM"), kSteel, crosshair);
        // The glow is painted first so that the crosshair lies over it. The colour handed in is
        // left unnamed, as this icon uses its own yellow.
        keyButton(out, "DisarmedButton.png", out.word("ARMED"), kRed, [](cairo_t* cr, double cx, double cy, double s, Rgb) {
            circle(cr, cx, cy, s * 0.5);
            cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, 0, cx, cy, s * 0.5);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.9, 0.4, 0.8);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.5, 0.2, 0);
            cairo_set_source(cr, glow);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
            crosshair(cr, cx, cy, s, rgb255(255, 236, 120));
        });
        keyButton(out, "NextButton.png", out.word("NEXT"), kSteel, [](cairo_t* cr, double cx, double cy, double s, Rgb c) {
            // Two arrowheads side by side, from -0.32 s to -0.04 s and from 0.02 s to 0.3 s,
            // stroked one at a time.
            for (double dx : {-0.22, 0.12}) {
                cairo_move_to(cr, cx + (dx - 0.1) * s, cy - s * 0.32);
                cairo_line_to(cr, cx + (dx + 0.18) * s, cy);
                cairo_line_to(cr, cx + (dx - 0.1) * s, cy + s * 0.32);
                strokeIcon(cr, c, 3.5);
            }
        });
        keyButton(out, "ZoomButton.png", out.word("ZOOM"), kSteel, [](cairo_t* cr, double cx, double cy, double s, Rgb c) {
            circle(cr, cx - s * 0.08, cy - s * 0.08, s * 0.26);
            strokeIcon(cr, c, 3);
            // The handle begins 0.28 s from the lens centre, just outside its radius of 0.26 s, so
            // it meets the ring without entering the glass.
            cairo_move_to(cr, cx + s * 0.12, cy + s * 0.12);
            cairo_line_to(cr, cx + s * 0.4, cy + s * 0.4);
            strokeIcon(cr, c, 4.5);
        });
        keyButton(out, "BuyButton.png", out.word("BUY"), kGreen, [](cairo_t* cr, double cx, double cy, double s, Rgb c) {
            // The sign is a literal, not an out.word lookup, so it is the same in all languages;
            // the word under it is translated.
            centredText(cr, Face::Stencil, s * 1.0, "$", cx, cy, c, 2.5, rgb255(10, 10, 8));
        });
        keyButton(out, "MenuButton.png", out.word("MENU"), kSteel, [](cairo_t* cr, double cx, double cy, double s, Rgb c) {
            for (double dy : {-0.28, 0.0, 0.28}) {
                cairo_move_to(cr, cx - s * 0.36, cy + dy * s);
                cairo_line_to(cr, cx + s * 0.36, cy + dy * s);
            }
            strokeIcon(cr, c, 3.5);
        });
    });
    add("setup icons", [](Output& out) {
        iconTile(out, "iconHuman.png", out.word("HUMAN"), person);
        iconTile(out, "iconComputer.png", out.word("COMPUTER"), monitor);
        iconTile(out, "iconNone.png", out.word("NONE"), noEntry);
        allianceBox(out);
        toggle(out, "buttonOn.png", true);
        toggle(out, "buttonOff.png", false);
    });
    add("mission markers", [](Output& out) {
        // btnLevel.png marks the next mission and btnLevelUnlocked.png one already won, whatever
        // the names suggest.
        missionMarker(out, "btnLevel.png", false);
        missionMarker(out, "btnLevelUnlocked.png", true);
    }, false);
    for (const Team& team : teams())
        add(team.name + "Symbol", [&team](Output& out) {
            // `team` is captured by reference and read when the job runs, so the container behind
            // teams() has to outlive the job list and must not move its elements.
            symbol(out, team, false);
            symbol(out, team, true);
        }, false);
}

}  // namespace assetgen
