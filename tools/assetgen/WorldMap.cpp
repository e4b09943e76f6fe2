// SPDX-License-Identifier: GPL-3.0-or-later
// The campaign's world map, 854 x 480: a stylised theatre map on which the mission markers sit
// (Europe's east and Africa fall round the markers' places near the middle of the screen).
#include <algorithm>
#include <cmath>
#include <vector>

#include "Coastlines.h"
#include "Jobs.h"
#include "Noise.h"

namespace assetgen {

namespace {

// Paints one picture, the world map, from coast outlines given in degrees. The outlines are
// projected to pixels and filled into a land mask, whose blurred copy tells how near the shore a
// sea pixel lies. Each pixel is then shaded as water or ground from these two masks and noise, and
// grid, compass, legend and frame are drawn on top. Masks, coast strokes and grid share one
// projection, which is what keeps them aligned.
constexpr int kW = 854, kH = 480;
// Linear projection: longitude 8 is the middle column, so longitude 48 lands at 427 + 40 * 2.5 =
// 527.
double mapX(double lon) { return 427 + (lon - 8) * 2.5; }
double mapY(double lat) { return 280 - lat * 2.9; }
// Inverse of mapY; the two must change together, as must mapX and its inverse written out in
// worldMap.
double latitudeAt(double y) { return (280 - y) / 2.9; }

void outlinePath(cairo_t* cr, const Outline& outline) {
    // Closed Catmull-Rom curve through the projected points, for rounder coasts.
    std::size_t n = outline.size();
    // The index wraps round the closed outline, which therefore needs at least one point.
    auto p = [&](std::size_t i) {
        const LonLat& q = outline[i % n];
        return std::pair<double, double>{mapX(q.lon), mapY(q.lat)};
    };
    cairo_new_sub_path(cr);
    auto [x0, y0] = p(0);
    cairo_move_to(cr, x0, y0);
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n - 1 steps back one point without taking the unsigned index below zero.
        auto [ax, ay] = p(i + n - 1);
        auto [bx, by] = p(i);
        auto [cx, cy] = p(i + 1);
        auto [dx, dy] = p(i + 2);
        // The tangent at b is (c - a) / 2 and a Bezier handle is a third of it, hence the sixth.
        // With a, b, c at 0, 6, 12 the first handle is at 8.
        cairo_curve_to(cr, bx + (cx - ax) / 6, by + (cy - ay) / 6, cx - (dx - bx) / 6, cy - (dy - by) / 6, cx, cy);
    }
    cairo_close_path(cr);
}

// Land as a mask: land outlines filled, inland seas cut out again.
void drawLandMask(cairo_t* cr) {
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    for (const auto& o : landOutlines()) outlinePath(cr, o);
    cairo_fill(cr);
    // CLEAR wipes the alpha inside the sea outlines, so this must follow the land fill.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (const auto& o : seaOutlines()) outlinePath(cr, o);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// At a logical point; the mask is as dense as the picture.
double maskAt(cairo_surface_t* mask, double lx, double ly) {
    const unsigned char* data = cairo_image_surface_get_data(mask);
    int stride = cairo_image_surface_get_stride(mask), s = surfaceScale(mask);
    // Clamping keeps points on or past the edge inside the buffer.
    int x = std::clamp(int(lx * s), 0, kW * s - 1);
    int y = std::clamp(int(ly * s), 0, kH * s - 1);
    return data[y * stride + x * 4 + 3] / 255.0;
}

Rgb landColour(double lat, double lon, double n) {
    double a = std::fabs(lat);
    Rgb jungle = rgb255(86, 118, 62), temperate = rgb255(122, 132, 78), desert = rgb255(196, 170, 112),
        tundra = rgb255(164, 160, 130), ice = rgb255(226, 230, 228);
    Rgb c = mix(jungle, temperate, smoothstep(8, 18, a));
    bool dryBelt = lon > -20 && lon < 75 && lat > 0;  // Sahara and Arabia
    // Latitude 25 north in the dry belt gets full desert, 25 south only 0.55 of it.
    double desertWeight = (dryBelt ? 1.0 : 0.55) * smoothstep(12, 18, a) * (1 - smoothstep(30, 38, a));
    c = mix(c, desert, desertWeight);
    c = mix(c, tundra, smoothstep(55, 66, a));
    c = mix(c, ice, smoothstep(68, 76, a));
    return scale(c, 0.86 + 0.28 * n);
}

void worldMap(Output& out) {
    Image image(kW, kH);
    cairo_surface_t* mask = scaledSurface(kW, kH, image.scale());
    cairo_t* mc = cairo_create(mask);
    drawLandMask(mc);
    cairo_destroy(mc);
    cairo_surface_t* coast = scaledSurface(kW, kH, image.scale());
    cairo_t* cc = cairo_create(coast);
    cairo_set_source_surface(cc, mask, 0, 0);
    cairo_paint(cc);
    cairo_destroy(cc);
    // The blur carries land coverage out over the water, which later tints the shallows; the sharp
    // mask stays untouched for the coast itself.
    blurSurface(coast, 6);
    // Cairo must finish its pending drawing before the pixels are read directly.
    cairo_surface_flush(mask);
    cairo_surface_flush(coast);

    Noise relief(191), sea(192);
    shadePixels(image, 0, 0, kW, kH, [&](double x, double y) {
        double land = maskAt(mask, x, y), shore = maskAt(coast, x, y);
        double lat = latitudeAt(y), lon = (x - 427) / 2.5 + 8;
        Rgb water = mix(rgb255(22, 50, 72), rgb255(38, 84, 104), sea.fbm(x / 90, y / 90, 3));
        water = mix(water, rgb255(70, 128, 140), smoothstep(0.05, 0.6, shore) * 0.7);
        double n = relief.fbm(x / 40, y / 40, 5);
        // Relief: light from the top left, read from the slope of the noise.
        double slope = relief.fbm((x - 1.5) / 40, (y - 1.5) / 40, 5) - n;
        Rgb ground = scale(landColour(lat, lon, n), 1 + slope * 6);
        // Partial coverage at the mask's edge blends water and ground, giving a smooth coast.
        Rgb c = mix(water, ground, land);
        return Rgba{c.r, c.g, c.b, 1};
    });
    cairo_t* cr = image.cr();
    // Coastlines.
    for (const auto& o : landOutlines()) outlinePath(cr, o);
    for (const auto& o : seaOutlines()) outlinePath(cr, o);
    setColour(cr, rgb255(20, 30, 26), 0.75);
    cairo_set_line_width(cr, 1.1);
    cairo_stroke(cr);
    // Graticule every 15 degrees.
    for (double lon = -165; lon <= 180; lon += 15) {
        cairo_move_to(cr, mapX(lon) + 0.5, 0);
        cairo_line_to(cr, mapX(lon) + 0.5, kH);
    }
    // Latitude -60 falls at y 454; the next step south, 497.5, would be below the picture.
    for (double lat = -60; lat <= 90; lat += 15) {
        cairo_move_to(cr, 0, mapY(lat) + 0.5);
        cairo_line_to(cr, kW, mapY(lat) + 0.5);
    }
    setColour(cr, rgb255(200, 220, 210), 0.16);
    cairo_set_line_width(cr, 1);
    // One stroke for the whole grid keeps the translucent lines from doubling where they cross.
    cairo_stroke(cr);
    cairo_move_to(cr, 0, mapY(0) + 0.5);
    cairo_line_to(cr, kW, mapY(0) + 0.5);
    setColour(cr, rgb255(230, 200, 120), 0.3);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // Compass rose, lower right.
    double rx = 806, ry = 420;
    for (int k = 0; k < 8; ++k) {
        // Angles start straight up, since y grows downwards; even points are the long ones.
        double a = -kPi / 2 + k * kPi / 4, len = k % 2 == 0 ? 30 : 16;
        cairo_move_to(cr, rx, ry);
        cairo_line_to(cr, rx + len * std::cos(a - 0.2) * 0.32, ry + len * std::sin(a - 0.2) * 0.32);
        cairo_line_to(cr, rx + len * std::cos(a), ry + len * std::sin(a));
        cairo_close_path(cr);
        setColour(cr, k == 0 ? rgb255(230, 70, 50) : rgb255(236, 226, 196), 0.9);
        cairo_fill(cr);
    }
    centredText(cr, Face::Stencil, 14, "N", rx, ry - 40, rgb255(236, 226, 196));
    // Legend plate, lower left.
    roundedRect(cr, 14, kH - 44, 300, 30, 5);
    setColour(cr, rgb255(16, 20, 18), 0.7);
    cairo_fill_preserve(cr);
    setColour(cr, rgb255(200, 190, 150), 0.8);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    const std::string legend = out.word("DIRAVAV COMMAND - THEATRE OF WAR");
    // The plate spans x 14 to 314, so its centre is 164, and the 280 limit leaves 10 at each side
    // for longer translations.
    centredText(cr, Face::Stencil, fitTextSize(cr, Face::Stencil, 15, legend, 280), legend, 164, kH - 29,
                rgb255(236, 226, 196));
    // Frame.
    cairo_rectangle(cr, 2, 2, kW - 4, kH - 4);
    setColour(cr, rgb255(14, 16, 14));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(coast);
    out.picture("WorldMap.png", image);
}

}  // namespace

// The last flag marks the job as localised, so main repeats it for each language.
void addWorldMapJobs(JobList& jobs) { jobs.push_back({"WorldMap", 10, worldMap, true}); }

}  // namespace assetgen
