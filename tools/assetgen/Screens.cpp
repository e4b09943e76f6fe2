// SPDX-License-Identifier: GPL-3.0-or-later
// Full-screen backgrounds, bars, the statistics page and the victory texts.
#include <cmath>

#include "Jobs.h"
#include "Noise.h"
#include "Rng.h"

namespace assetgen {

namespace {

// Paints the interface pictures and registers the jobs that make them. A job function creates an
// Image, lays down a base either per pixel from noise or with cairo shapes, draws the details over
// it and hands the result to Output, which saves and records it. The per-pixel passes cover the
// whole picture, so they have to come before any cairo drawing. rivet, hazardBand and steelFill
// are shared by several pictures, and texts go through out.word so that they appear in the
// output's language.
void rivet(cairo_t* cr, double x, double y, double r) {
    circle(cr, x + 0.6, y + 0.8, r);
    setColour(cr, {0, 0, 0}, 0.35);
    cairo_fill(cr);
    circle(cr, x, y, r);
    // The gradient starts from a point up and to the left of the centre, which puts the highlight
    // there, opposite the shadow drawn first.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.4, y - r * 0.4, 0, x, y, r);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.92, 0.92, 0.88);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.35, 0.35, 0.33);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void hazardBand(cairo_t* cr, double x, double y, double w, double h) {
    // The save and restore pair confines the clip to this band; without it, later drawing in the
    // picture would be cut to the same rectangle.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    setColour(cr, rgb255(226, 180, 30));
    cairo_paint(cr);
    setColour(cr, rgb255(26, 26, 24));
    // Each stripe leans 45 degrees, is h wide and repeats every 2h. Starting at x - h lets the
    // first one cover the upper left corner, and the clip trims what sticks out. The stripes form
    // one path, filled once after the loop.
    for (double sx = x - h; sx < x + w + h; sx += 2 * h) {
        cairo_move_to(cr, sx, y + h);
        cairo_line_to(cr, sx + h, y);
        cairo_line_to(cr, sx + 2 * h, y);
        cairo_line_to(cr, sx + h, y + h);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

// Painted steel: camouflage in close tones (black and light yellow text must both read on it),
// brushed grain, panel seams with rivets, and a soft vignette.
void menuBackground(Output& out) {
    const int w = 854, h = 480;
    Image image(w, h);
    Noise camo(151), grain(152), wear(153);
    shadePixels(image, 0, 0, w, h, [&](double x, double y) {
        // One noise field is read twice, at different scales and shifted by 40 cells, so the two
        // sets of patches do not line up.
        double c1 = camo.fbm(x / 170, y / 170, 4), c2 = camo.fbm(x / 120 + 40, y / 120 + 40, 4);
        Rgb base = rgb255(124, 128, 112);
        Rgb c = base;
        c = mix(c, rgb255(108, 114, 88), smoothstep(0.5, 0.54, c1));
        // The second factor fades the light patches out wherever c1 has already laid a darker one,
        // so the two tones do not mix.
        c = mix(c, rgb255(142, 140, 122), smoothstep(0.53, 0.57, c2) * (1 - smoothstep(0.5, 0.54, c1)));
        // Uses c1 again with a higher threshold, so this darkest tone lies inside the patches of
        // the first tone and keeps a rim of it.
        c = mix(c, rgb255(96, 98, 86), smoothstep(0.56, 0.6, c1));
        // Stretching x a hundred times more than y turns the noise into long horizontal streaks,
        // like brushed metal.
        double streak = grain.fbm(x / 160, y / 1.6, 2);
        double chips = smoothstep(0.68, 0.72, wear.fbm(x / 18, y / 18, 3));
        c = mix(c, rgb255(150, 152, 150), chips * 0.5);
        // A streak of 0 to 1 becomes a brightness factor of 0.82 to 1.06, with 0.94 in the middle.
        c = scale(c, 0.94 + 0.12 * (streak - 0.5) * 2);
        // Both run from -1 to 1 across the picture, so the sum of squares is 0 in the centre, 1 at
        // the middle of an edge and 2 in a corner, where the shading reaches its full 22 percent.
        double vx = (x - w / 2) / (w / 2), vy = (y - h / 2) / (h / 2);
        c = scale(c, 1 - 0.22 * smoothstep(0.5, 1.5, vx * vx + vy * vy));
        return Rgba{c.r, c.g, c.b, 1};
    });
    cairo_t* cr = image.cr();
    // Panel seams.
    for (double x : {284.0, 570.0}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    cairo_move_to(cr, 0, 240);
    cairo_line_to(cr, w, 240);
    setColour(cr, rgb255(40, 42, 36), 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {285.5, 571.5}) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    cairo_move_to(cr, 0, 241.5);
    cairo_line_to(cr, w, 241.5);
    setColour(cr, {1, 1, 1}, 0.15);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double x : {278.0, 291.0, 564.0, 577.0})
        for (double y = 16; y < h; y += 38) rivet(cr, x, y, 2.6);
    // Rivets above and below the horizontal seam. Those within 12 pixels of a vertical seam are
    // left out, as they would run into the vertical rows: x = 282 is dropped beside the seam at
    // 284.
    for (double x = 16; x < w; x += 38)
        for (double y : {234.0, 247.0})
            if (std::fabs(x - 284) > 12 && std::fabs(x - 570) > 12) rivet(cr, x, y, 2.6);
    out.picture("BuyBackground.png", image);
}

void coverScreen(Output& out) {
    const int w = 854, h = 480;
    Image image(w, h);
    Noise net(161);
    shadePixels(image, 0, 0, w, h, [&](double x, double y) {
        // Dark steel with a faint diamond tread pattern.
        double u = std::fmod(x + y, 24.0), v = std::fmod(x - y + 2400, 24.0);
        // Marks pixels near the middle of either diagonal period, which gives two crossing sets of
        // lines and so the diamonds.
        double tread = (std::fabs(u - 12) < 1.2 || std::fabs(v - 12) < 1.2) ? 1 : 0;
        double n = net.fbm(x / 200, y / 200, 3);
        Rgb c = mix(rgb255(26, 28, 28), rgb255(40, 42, 42), n);
        c = mix(c, rgb255(54, 56, 56), tread * 0.5);
        double vx = (x - w / 2) / (w / 2), vy = (y - h / 2) / (h / 2);
        c = scale(c, 1 - 0.45 * smoothstep(0.4, 1.6, vx * vx + vy * vy));
        return Rgba{c.r, c.g, c.b, 1};
    });
    hazardBand(image.cr(), 0, 0, w, 10);
    hazardBand(image.cr(), 0, h - 10, w, 10);
    out.picture("CoverScreen.png", image);
}

void transparentScreen(Output& out) {
    // Invisible, but not empty: a touch anywhere on it must still land on it.
    Image image(854, 480);
    // 1/255 is the smallest opacity above zero that an 8-bit alpha channel can hold.
    cairo_set_source_rgba(image.cr(), 0, 0, 0, 1.0 / 255);
    cairo_paint(image.cr());
    out.picture("TransparentScreen.png", image);
}

void steelFill(Image& image, Rgb base, std::uint64_t seed, bool vertical) {
    Noise grain(seed);
    shadePixels(image, 0, 0, image.width(), image.height(), [&](double x, double y) {
        // The grain runs along the axis divided by 120 and is fine across the one divided by 1.5,
        // so vertical picks the direction of the brushing.
        double s = vertical ? grain.fbm(x / 1.5, y / 120, 2) : grain.fbm(x / 120, y / 1.5, 2);
        // The brightness factor runs from 0.76 to 1.08 around 0.92.
        Rgb c = scale(base, 0.92 + 0.16 * (s - 0.5) * 2);
        return Rgba{c.r, c.g, c.b, 1};
    });
}

void statusBar(Output& out) {
    const int w = 70, h = 480;
    Image image(w, h);
    steelFill(image, rgb255(70, 74, 76), 171, true);
    cairo_t* cr = image.cr();
    // Recessed channel where the keys sit, and a lit left edge, a dark right edge.
    roundedRect(cr, 4, 4, w - 10, h - 8, 6);
    setColour(cr, rgb255(30, 32, 34), 0.55);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 2, h);
    setColour(cr, {1, 1, 1}, 0.25);
    cairo_fill(cr);
    cairo_rectangle(cr, w - 4, 0, 4, h);
    setColour(cr, rgb255(12, 12, 12));
    cairo_fill(cr);
    // Dividers between the turn symbol and the keys, and above the menu key.
    for (double y : {80.0, 400.0}) {
        cairo_rectangle(cr, 8, y - 1.5, w - 16, 3);
        setColour(cr, rgb255(16, 16, 16));
        cairo_fill(cr);
        hazardBand(cr, 8, y - 1.5, w - 16, 3);
    }
    for (double y = 12; y < h; y += 48) {
        rivet(cr, 3.5, y, 1.8);
        rivet(cr, w - 7, y, 1.8);
    }
    out.picture("StatusBar.png", image);
}

void topBar(Output& out) {
    const int w = 854, h = 70;
    Image image(w, h);
    steelFill(image, rgb255(172, 176, 178), 181, false);
    cairo_t* cr = image.cr();
    // White fades out by mid height and black fades in below it, so the bar looks rounded. It is
    // painted before the stripes and rivets, which therefore keep their own colours.
    cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(sheen, 0.5, 1, 1, 1, 0.0);
    cairo_pattern_add_color_stop_rgba(sheen, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, sheen);
    cairo_paint(cr);
    cairo_pattern_destroy(sheen);
    hazardBand(cr, 0, h - 8, w, 8);
    // Covers y from 61 to 62.5, across the upper edge of the stripes at 62, so it must be drawn
    // after them.
    cairo_rectangle(cr, 0, h - 9, w, 1.5);
    setColour(cr, rgb255(20, 20, 20));
    cairo_fill(cr);
    for (double x = 12; x < w; x += 56) {
        rivet(cr, x, 7, 2.2);
        rivet(cr, x, h - 15, 2.2);
    }
    out.picture("MetalTopBar.png", image);
}

void statsTitle(Output& out) {
    Image image(420, 56);
    cairo_t* cr = image.cr();
    const std::string title = out.word("BATTLE STATISTICS");
    const double size = fitTextSize(cr, Face::Stencil, 38, title, 400);
    // The white copy, 1 pixel right and 1.5 down, goes first so that only its rim shows beside the
    // dark text, as if engraved.
    centredText(cr, Face::Stencil, size, title, 211, 29.5, {1, 1, 1});
    centredText(cr, Face::Stencil, size, title, 210, 28, rgb255(26, 26, 24));
    out.picture("statsPageTitle.png", image);
}

// The scrolling page behind the statistics: the table's headings and row bands, and a graph
// sheet. Rows are centred at y = 230, 320, 410, 500, the colour symbol at x = 70 and the seven
// columns at x = 171, 273, 375, 477, 579, 681, 783; the graph axes run 100..800 by 650..936.
void statsPage(Output& out) {
    const int w = 854, h = 1010;
    Image image(w, h);
    cairo_t* cr = image.cr();
    // Draws one sheet of paper with its shadow. The fill keeps the path so that the outline can be
    // stroked along the same shape.
    auto paper = [&](double x, double y, double pw, double ph) {
        roundedRect(cr, x + 3, y + 4, pw, ph, 8);
        setColour(cr, {0, 0, 0}, 0.35);
        cairo_fill(cr);
        roundedRect(cr, x, y, pw, ph, 8);
        verticalGradient(cr, y, y + ph, rgb255(238, 232, 212), rgb255(220, 212, 188));
        cairo_fill_preserve(cr);
        setColour(cr, rgb255(60, 56, 44));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
    paper(20, 95, 814, 450);
    // The centres are 102 apart. The headings table has to stay in the same order and of the same
    // length, as both are indexed by c.
    const double columns[] = {171, 273, 375, 477, 579, 681, 783};
    // One or two lines each, in a column 102 wide.
    const char* headings[] = {N_("UNITS"),     N_("TOTAL\nHP"),      N_("AVERAGE\nHP"), N_("KILLS"),
                              N_("HP\nKILLED"), N_("AVERAGE\nKILL"), N_("MONEY")};
    for (int r = 0; r < 4; ++r) {
        double y = 230 + 90 * r;
        // Bands are 84 high at a pitch of 90, which leaves a gap of 6 between rows: the first
        // covers 188 to 272 and the second starts at 278.
        cairo_rectangle(cr, 24, y - 42, 806, 84);
        setColour(cr, r % 2 == 0 ? rgb255(200, 192, 166) : rgb255(226, 220, 198), 0.7);
        cairo_fill(cr);
    }
    for (int c = 0; c < 7; ++c) {
        // The table holds the English text, which is the key for the lookup, so it is translated
        // only here.
        const std::string heading = out.word(headings[c]);
        // The translated text decides the layout: a language may use one line where English has
        // two, or the reverse.
        const std::size_t split = heading.find('\n');
        auto line = [&](const std::string& text, double y) {
            // Each line is sized on its own to fit 96 of the column's 102 pixels, so a long word
            // shrinks without shrinking its neighbours.
            centredText(cr, Face::Stencil, fitTextSize(cr, Face::Stencil, 19, text, 96), text, columns[c], y,
                        rgb255(30, 30, 26));
        };
        if (split == std::string::npos) {
            // A single line sits at 150, halfway between the two positions used for a pair.
            line(heading, 150);
        } else {
            line(heading.substr(0, split), 138);
            line(heading.substr(split + 1), 162);
        }
    }
    for (int c = 1; c < 7; ++c) {
        // Rules stand midway between the column centres, the first at (171 + 273) / 2 = 222.
        double x = (columns[c - 1] + columns[c]) / 2;
        cairo_move_to(cr, x, 120);
        cairo_line_to(cr, x, 540);
    }
    // The rule left of the first column has no centre before it to average with, so it is set by
    // hand at 171 - 51. It joins the path of the loop above and is stroked together with it.
    cairo_move_to(cr, 120, 120);
    cairo_line_to(cr, 120, 540);
    setColour(cr, rgb255(90, 84, 66), 0.6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_move_to(cr, 24, 186);
    cairo_line_to(cr, 830, 186);
    setColour(cr, rgb255(60, 56, 44));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Graph sheet with a faint grid.
    paper(40, 585, 790, 405);
    cairo_save(cr);
    // Clips the grid to the graph area, x from 100 to 800 and y from 640 to 936, so that no line
    // strays onto the paper's margin.
    cairo_rectangle(cr, 100, 640, 700, 296);
    cairo_clip(cr);
    // Steps of 35 divide the width of 700 into 20 cells. The half pixel added to x centres a line
    // of width 1 on a pixel column, which keeps it sharp at 1x.
    for (double x = 100; x <= 800; x += 35) {
        cairo_move_to(cr, x + 0.5, 640);
        cairo_line_to(cr, x + 0.5, 936);
    }
    // Counts upwards from 930, giving eleven lines, the last at 644.
    for (double y = 930; y >= 640; y -= 28.6) {
        cairo_move_to(cr, 100, y + 0.5);
        cairo_line_to(cr, 800, y + 0.5);
    }
    setColour(cr, rgb255(120, 150, 170), 0.35);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    cairo_restore(cr);
    out.picture("statsPage.png", image);
}

// Builds a banner in layers, back to front: a black copy as shadow, a dark brown outline, then a
// gold fill.
void bannerText(Output& out, const std::string& file, const std::string& text) {
    Image image(320, 130);
    cairo_t* cr = image.cr();
    double size = fitTextSize(cr, Face::Stencil, 92, text, 300);
    // The copy sits 3 right and 4 below the centre at 160, 65 used for the gold text, and has to
    // be drawn first to stay behind it.
    centredText(cr, Face::Stencil, size, text, 163, 69, {0, 0, 0}, 10, {0, 0, 0});
    cairo_save(cr);
    // The face and size must be set before measuring, since both the extents and the text path
    // depend on them.
    selectFace(cr, Face::Stencil, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // Centres the ink and not the advance box, by taking off the bearings: with width 200 and
    // x_bearing 4, x is 56 and the ink runs from 60 to 260.
    double x = 160 - ext.width / 2 - ext.x_bearing, y = 65 - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    setColour(cr, rgb255(40, 26, 4));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroking before filling lets the gold cover the inner half of the line, so 3 of its 6 pixels
    // show around the letters. The path is kept for that fill.
    cairo_stroke_preserve(cr);
    // y_bearing is negative for ink above the baseline, so the gradient runs from the top of the
    // letters down to the baseline.
    cairo_pattern_t* gold = cairo_pattern_create_linear(0, y + ext.y_bearing, 0, y);
    cairo_pattern_add_color_stop_rgb(gold, 0, 1, 0.96, 0.62);
    cairo_pattern_add_color_stop_rgb(gold, 0.5, 0.98, 0.78, 0.2);
    cairo_pattern_add_color_stop_rgb(gold, 1, 0.72, 0.46, 0.06);
    cairo_set_source(cr, gold);
    cairo_fill(cr);
    cairo_pattern_destroy(gold);
    cairo_restore(cr);
    out.picture(file, image);
}

void makerBadge(Output& out) {
    Image image(170, 90);
    cairo_t* cr = image.cr();
    roundedRect(cr, 3, 3, 164, 84, 14);
    setColour(cr, rgb255(30, 26, 18));
    cairo_fill(cr);
    // Each rectangle is painted over the one before: the dark one is left showing as a rim of 3
    // pixels, and the last is only a thin inner line.
    roundedRect(cr, 6, 6, 158, 78, 11);
    verticalGradient(cr, 6, 84, rgb255(214, 168, 96), rgb255(130, 86, 36));
    cairo_fill(cr);
    roundedRect(cr, 11, 11, 148, 68, 8);
    setColour(cr, rgb255(60, 40, 14), 0.8);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Three lines, the middle one large.
    std::string words = out.word("MADE BY\nTHE TARVOSS\nTEAM") + "\n\n";
    const double sizes[3] = {14, 22, 14}, ys[3] = {25, 47, 68};
    // The newlines appended above let a translation have fewer than three lines: a text of one
    // line gives that line and two empty ones.
    for (int i = 0; i < 3; ++i) {
        std::string line = words.substr(0, words.find('\n'));
        // Removes the line and its newline. erase stops at the end of the string, so the last pass
        // is fine even when no newline is left.
        words.erase(0, line.size() + 1);
        centredText(cr, Face::Stencil, fitTextSize(cr, Face::Stencil, sizes[i], line, 160), line, 85, ys[i],
                    rgb255(40, 26, 8));
    }
    out.picture("NZMade.png", image);
}

}  // namespace

// The trailing true is set on exactly the jobs that draw words through out.word, so keep the two
// in step when a picture gains or loses text.
void addScreenJobs(JobList& jobs) {
    jobs.push_back({"BuyBackground", 8, menuBackground});
    jobs.push_back({"CoverScreen", 4, coverScreen});
    jobs.push_back({"TransparentScreen", 1, transparentScreen});
    jobs.push_back({"StatusBar", 1, statusBar});
    jobs.push_back({"MetalTopBar", 2, topBar});
    jobs.push_back({"statsPageTitle", 1, statsTitle, true});
    jobs.push_back({"statsPage", 2, statsPage, true});
    // One job makes three files here, so its name matches none of them.
    jobs.push_back({"texts", 1, [](Output& out) {
                        bannerText(out, "WinText.png", out.word("WINS!"));
                        bannerText(out, "TeamAText.png", out.word("TEAM A"));
                        bannerText(out, "TeamBText.png", out.word("TEAM B"));
                    }, true});
    jobs.push_back({"NZMade", 1, makerBadge, true});
    addWorldMapJobs(jobs);
}

}  // namespace assetgen
