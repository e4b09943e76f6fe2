// SPDX-License-Identifier: GPL-3.0-or-later
// The application icon: a red tank on a round olive badge, with a white star on its turret.
// From 48 px up the tank is the game's own RHINO drawing; below that a bold flat silhouette,
// drawn on the pixel grid, so that the icon still reads as a tank in a 16 px menu.
#include <algorithm>
#include <string>

#include "Jobs.h"
#include "UnitParts.h"
#include "Units.h"

namespace assetgen {

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
constexpr int kDetailedFrom = 48;  // smaller icons get the flat silhouette

const Rgb kBadgeRim = rgb255(34, 38, 26);
const Rgb kBadgeLight = rgb255(150, 156, 98);
const Rgb kBadgeDark = rgb255(70, 78, 44);
const Rgb kStarWhite = rgb255(250, 248, 238);

const Team& redTeam() { return teams()[0]; }

// Badge filling the square, in units of the icon's size s.
void drawBadge(cairo_t* cr, double s) {
    double c = s / 2;
    circle(cr, c, c, s * 0.49);
    setColour(cr, kBadgeRim);
    cairo_fill(cr);
    double inner = s * (s < kDetailedFrom ? 0.42 : 0.44);
    circle(cr, c, c, inner);
    cairo_pattern_t* p = cairo_pattern_create_radial(c - inner * 0.4, c - inner * 0.45, inner * 0.1, c, c, inner);
    cairo_pattern_add_color_stop_rgb(p, 0, kBadgeLight.r, kBadgeLight.g, kBadgeLight.b);
    cairo_pattern_add_color_stop_rgb(p, 1, kBadgeDark.r, kBadgeDark.g, kBadgeDark.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (s >= kDetailedFrom) {  // a thin bright ring inside the rim, as on a stamped metal badge
        circle(cr, c, c, s * 0.455);
        setColour(cr, rgb255(196, 190, 130), 0.8);
        cairo_set_line_width(cr, s / 110.0);
        cairo_stroke(cr);
    }
}

void star(cairo_t* cr, double cx, double cy, double r, Rgb fill, double edge) {
    insigniaPath(cr, Insignia::Star, cx, cy, r);
    setColour(cr, fill);
    if (edge > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, kInk);
        cairo_set_line_width(cr, edge);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The flat silhouette, laid out on a 16-unit grid so that edges fall on whole pixels at 16 and 32.
void drawFlatTank(cairo_t* cr, double s) {
    const Team& team = redTeam();
    double u = s / 16.0;
    cairo_save(cr);
    cairo_scale(cr, u, u);
    auto box = [&](double x, double y, double w, double h, Rgb colour) {
        cairo_rectangle(cr, x, y, w, h);
        setColour(cr, colour);
        cairo_fill(cr);
    };
    box(2, 4, 3, 10, kInk);  // tracks
    box(11, 4, 3, 10, kInk);
    box(3, 5, 1, 8, rgb255(96, 96, 90));  // their tread faces
    box(12, 5, 1, 8, rgb255(96, 96, 90));
    box(5, 4, 6, 10, team.dark);  // hull, lit on the left
    box(5, 4, 5, 9, team.paint);
    box(7, 0.5, 2, 5, kInk);  // barrel, reaching past the hull
    star(cr, 8, 9.3, 3.3, kStarWhite, 0);  // the star, as big as the hull allows
    cairo_restore(cr);
}

// The game's RHINO (52 x 76 units), scaled to stand within the badge, with a large star
// over its turret roundel.
void drawDetailedTank(cairo_t* cr, double s) {
    constexpr double kW = 52, kH = 76, kTurretX = 26, kTurretY = 43;
    double scale = s * 0.70 / kH;
    double shadow = s / 64.0;
    withShadow(cr, shadow, shadow * 1.4, std::max(1, int(s / 80)), 0.5, int(s), int(s), [&] {
        cairo_save(cr);
        cairo_translate(cr, s / 2 - kW * scale / 2, s / 2 - kH * scale / 2 - s * 0.01);
        cairo_scale(cr, scale, scale);
        drawRhino(cr, redTeam(), kW, kH);
        star(cr, kTurretX, kTurretY, 9.5, kStarWhite, 1.2);
        cairo_restore(cr);
    });
}

void drawIcon(Output& out, int size) {
    Image image(size, size);
    cairo_t* cr = image.cr();
    drawBadge(cr, size);
    if (size >= kDetailedFrom) drawDetailedTank(cr, size);
    else drawFlatTank(cr, size);
    out.picture("icon-" + std::to_string(size) + ".png", image);
}

}  // namespace

void addIconJobs(JobList& jobs) {
    for (int size : kIconSizes)
        jobs.push_back({"icon-" + std::to_string(size), 1, [size](Output& out) { drawIcon(out, size); }});
}

}  // namespace assetgen
