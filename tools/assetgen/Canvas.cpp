// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace assetgen {

namespace {
// Thread-local, so jobs running on different threads can draw at different densities. Image copies
// it once when constructed, so changing it later leaves an existing image alone.
thread_local int threadScale = 1;
}  // namespace

// The surface is allocated in device pixels, and the device scale lets cairo calls keep using
// logical units: 64 x 64 at scale 3 gives 192 x 192 pixels, and a line to x = 64 still ends at the
// right edge. The caller owns the result and must destroy it.
cairo_surface_t* scaledSurface(int width, int height, int scale) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale);
    cairo_surface_set_device_scale(s, scale, scale);
    return s;
}

// Only the x scale is used, since scaledSurface sets both axes alike. The floor of 1 keeps the
// result usable as a factor.
int surfaceScale(cairo_surface_t* surface) {
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(surface, &sx, &sy);
    return std::max(1, int(std::lround(sx)));
}

// The former value is kept so that scopes can nest. The object has to be destroyed on the thread
// that made it, since both ends touch that thread's own variable.
DrawingScale::DrawingScale(int scale) : previous_(threadScale) { threadScale = scale; }
DrawingScale::~DrawingScale() { threadScale = previous_; }
int DrawingScale::current() { return threadScale; }

// The initialisers depend on the members' declared order: scale_ before surface_, which is sized
// by it, and surface_ before cr_, which draws on it.
Image::Image(int width, int height)
    : width_(width), height_(height), scale_(threadScale), surface_(scaledSurface(width, height, scale_)),
      cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Image::~Image() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The file has the device pixels, so an image at scale 2 is written twice as wide and high as its
// logical size.
void Image::savePng(const std::string& path) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

namespace {
std::uint8_t toByte(double v) { return std::uint8_t(std::lround(clamp01(v) * 255.0)); }
}  // namespace

// Cairo requires a flush before its pixel memory is touched directly, and a dirty mark afterwards
// so that it doesn't rely on outdated content.
void shadePixels(Image& image, int x0, int y0, int w, int h, const std::function<Rgba(double, double)>& colourAt) {
    cairo_surface_flush(image.surface());
    blendPixels(image, x0, y0, w, h, colourAt);
    cairo_surface_mark_dirty(image.surface());
}

void blendPixels(Image& image, int x0, int y0, int w, int h, const std::function<Rgba(double, double)>& colourAt) {
    unsigned char* data = cairo_image_surface_get_data(image.surface());
    int stride = cairo_image_surface_get_stride(image.surface());
    const int s = image.scale();
    // The loops run over device pixels, with the rectangle clipped to the image first. A rectangle
    // wholly outside, or one of no size, makes the loops empty.
    for (int y = std::max(0, y0 * s); y < std::min(image.height(), y0 + h) * s; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = std::max(0, x0 * s); x < std::min(image.width(), x0 + w) * s; ++x) {
            // Samples are taken at pixel centres and turned back into logical units. With s = 2
            // and x0 = 10, device columns 20 and 21 pass 0.25 and 0.75.
            Rgba c = colourAt((x + 0.5) / s - x0, (y + 0.5) / s - y0);
            double a = clamp01(c.a);
            if (a <= 0) continue;
            std::uint32_t old = row[x];
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte, so shifts work
            // whatever the byte order.
            double oa = ((old >> 24) & 255) / 255.0, orr = ((old >> 16) & 255) / 255.0,
                   og = ((old >> 8) & 255) / 255.0, ob = (old & 255) / 255.0;  // premultiplied
            // The new colour is straight and gets multiplied by a; the old one already is
            // premultiplied and is only weakened by 1 - a. Red at a = 0.5 over opaque blue gives
            // alpha 1, red 0.5 and blue 0.5.
            double na = a + oa * (1 - a);
            double nr = clamp01(c.r) * a + orr * (1 - a), ng = clamp01(c.g) * a + og * (1 - a),
                   nb = clamp01(c.b) * a + ob * (1 - a);
            row[x] = (std::uint32_t(toByte(na)) << 24) | (std::uint32_t(toByte(nr)) << 16) |
                     (std::uint32_t(toByte(ng)) << 8) | toByte(nb);
        }
    }
}

void blurSurface(cairo_surface_t* surface, int radius) {
    if (radius <= 0) return;
    // From here the radius counts device pixels: 4 at scale 2 becomes 8, a window of 17 samples.
    radius *= surfaceScale(surface);
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Sized for the longer side, so the same two buffers serve both rows and columns.
    std::vector<int> line(std::max(w, h) * 4), out(std::max(w, h) * 4);
    // Averages n pixels from line into out with a sliding window: each step adds the sample that
    // enters and drops the one that leaves, so the cost doesn't grow with the radius. Past either
    // end the edge pixel is repeated.
    auto pass = [&](int n) {
        for (int c = 0; c < 4; ++c) {
            long sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, n - 1) * 4 + c];
            for (int i = 0; i < n; ++i) {
                out[i * 4 + c] = int(sum / (2 * radius + 1));
                sum += line[std::clamp(i + radius + 1, 0, n - 1) * 4 + c] - line[std::clamp(i - radius, 0, n - 1) * 4 + c];
            }
        }
    };
    // Each round blurs rows, then columns of that result. Reading from a copy keeps already
    // averaged pixels out of the window.
    for (int it = 0; it < 3; ++it) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + y * stride;
            for (int x = 0; x < w * 4; ++x) line[x] = row[x];
            pass(w);
            for (int x = 0; x < w * 4; ++x) row[x] = (unsigned char)out[x];
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c) line[y * 4 + c] = data[y * stride + x * 4 + c];
            pass(h);
            for (int y = 0; y < h; ++y)
                for (int c = 0; c < 4; ++c) data[y * stride + x * 4 + c] = (unsigned char)out[y * 4 + c];
        }
    }
    cairo_surface_mark_dirty(surface);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so that corners can't overlap: a 10 x 4 box
    // asked for r = 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    // Without a new sub-path, cairo would join the current point to the first arc with a line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The fill keeps the path for the stroke, which then consumes it. The stroke is centred on the
// edge, so half its width lies over the fill.
void fillPreserveStroke(cairo_t* cr, Rgb fill, Rgb stroke, double width, double fillAlpha) {
    setColour(cr, fill, fillAlpha);
    cairo_fill_preserve(cr);
    setColour(cr, stroke);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so this one can go at once.
    cairo_pattern_destroy(p);
}

void horizontalGradient(cairo_t* cr, double x0, double x1, Rgb left, Rgb right) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, left.r, left.g, left.b);
    cairo_pattern_add_color_stop_rgb(p, 1, right.r, right.g, right.b);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void withShadow(cairo_t* cr, double dx, double dy, int blur, double alpha, int surfaceW, int surfaceH,
                const std::function<void()>& content) {
    // The layer takes the target's density, so shadow and art match pixel for pixel.
    cairo_surface_t* layer = scaledSurface(surfaceW, surfaceH, surfaceScale(cairo_get_target(cr)));
    cairo_push_group(cr);
    content();
    cairo_pattern_t* art = cairo_pop_group(cr);
    // Shadow: the art's alpha, blurred, offset.
    cairo_matrix_t userToDevice;
    cairo_get_matrix(cr, &userToDevice);
    cairo_t* sc = cairo_create(layer);
    // The offset comes before the user transform, so it stays in surface units: under a 2x user
    // scale, dx = 3 still moves the shadow by 3. The same transform then puts the art's mask where
    // the art itself will land.
    cairo_translate(sc, dx, dy);
    cairo_transform(sc, &userToDevice);
    cairo_set_source_rgba(sc, 0, 0, 0, alpha);
    cairo_mask(sc, art);
    cairo_destroy(sc);
    blurSurface(layer, blur);
    cairo_save(cr);
    // The layer already covers the surface in its own coordinates, so the user transform must not
    // apply again. The restore brings it back for the art.
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, layer, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source(cr, art);
    cairo_paint(cr);
    cairo_pattern_destroy(art);
    cairo_surface_destroy(layer);
}

namespace {
cairo_font_face_t* faceFromPattern(const char* spec) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(spec));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}

struct FontFaces {
    cairo_font_face_t* stencil = nullptr;
};
FontFaces& fontFaces() {
    static FontFaces faces;
    return faces;
}

// Null until initFonts has run or when nothing matched; cairo then uses its default face.
cairo_font_face_t* faceFor(Face) { return fontFaces().stencil; }
}  // namespace

void selectFace(cairo_t* cr, Face face, double size) {
    cairo_set_font_face(cr, faceFor(face));
    cairo_set_font_size(cr, size);
}

void centredText(cairo_t* cr, Face face, double size, const std::string& text, double cx, double cy, Rgb colour,
                 double outline, Rgb outlineColour) {
    cairo_save(cr);
    selectFace(cr, face, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearings run from the text origin to the ink. With cx = 100, width 40 and bearing 2, x
    // is 78 and the ink spans 80 to 120.
    double x = cx - ext.width / 2 - ext.x_bearing, y = cy - ext.height / 2 - ext.y_bearing;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.c_str());
    // The outline goes under the fill, so only its outer half shows: a width of 4 leaves a rim of
    // 2.
    if (outline > 0) {
        setColour(cr, outlineColour);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, colour);
    cairo_fill(cr);
    cairo_restore(cr);
}

double fitTextSize(cairo_t* cr, Face face, double size, const std::string& text, double maxWidth) {
    cairo_save(cr);
    // Goes down in steps of 1 and measures only sizes above 6. Starting at 20 with nothing
    // fitting, it returns 6 unmeasured; a starting size of 6 or less comes back unchanged.
    for (; size > 6; size -= 1) {
        selectFace(cr, face, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        if (ext.width <= maxWidth) break;
    }
    cairo_restore(cr);
    return size;
}

void initFonts() {
    FontFaces& f = fontFaces();
    f.stencil = faceFromPattern("Allerta:style=Stencil,DejaVu Sans:bold");
}

void releaseFonts() {
    FontFaces& f = fontFaces();
    // The order matters: our face goes first, then cairo's static data, then fontconfig, which
    // cairo's font code uses. No cairo object may still be in use by then.
    if (f.stencil) cairo_font_face_destroy(f.stencil);
    f = {};
    // Hand back cairo's and fontconfig's caches, so that leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
}

}  // namespace assetgen
