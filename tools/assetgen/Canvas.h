// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cairo image with the drawing helpers shared by all pictures.
#include <cairo.h>

#include <functional>
#include <string>

#include "Colour.h"

namespace assetgen {

constexpr double kPi = 3.14159265358979323846;

// Every picture is drawn at 1x, 2x and 3x: the same drawing in logical pixels (the game's 854 x 480
// units) onto a surface that many times as dense. Each drawing thread is told the scale of the job
// it runs; an Image takes it when made, so no drawing code needs to know.
class DrawingScale {
public:
    explicit DrawingScale(int scale);
    ~DrawingScale();
    DrawingScale(const DrawingScale&) = delete;
    DrawingScale& operator=(const DrawingScale&) = delete;
    static int current();

private:
    int previous_;
};

// A blank surface of `scale` pixels per logical pixel, drawn on in logical pixels.
cairo_surface_t* scaledSurface(int width, int height, int scale);
int surfaceScale(cairo_surface_t* surface);

class Image {
public:
    Image(int width, int height);  // logical size; the surface is DrawingScale::current() times it
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int scale() const { return scale_; }
    void savePng(const std::string& path);

private:
    int width_, height_, scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied) colour
};

// Runs `colourAt` for every (device) pixel centre of the rectangle and blends the result over what is
// there. Coordinates (logical) passed are relative to (x0, y0).
void shadePixels(Image& image, int x0, int y0, int w, int h, const std::function<Rgba(double, double)>& colourAt);
// shadePixels without the flush before and the dirty mark after, for shading separate parts of
// one surface on several threads at once.
void blendPixels(Image& image, int x0, int y0, int w, int h, const std::function<Rgba(double, double)>& colourAt);
// Box blur of the whole surface, three passes (close to a Gaussian), premultiplied channels. The
// radius is in logical pixels: a denser surface is blurred over as many more pixels.
void blurSurface(cairo_surface_t* surface, int radius);

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void fillPreserveStroke(cairo_t* cr, Rgb fill, Rgb stroke, double width, double fillAlpha = 1.0);
void circle(cairo_t* cr, double cx, double cy, double r);
// A vertical gradient from `top` to `bottom` over [y0, y1] used as source.
void verticalGradient(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
void horizontalGradient(cairo_t* cr, double x0, double x1, Rgb left, Rgb right);
// Draws `content` into its own group and paints it with a soft shadow below and to the right.
void withShadow(cairo_t* cr, double dx, double dy, int blur, double alpha, int surfaceW, int surfaceH,
                const std::function<void()>& content);

// Text in the game's title face (a stencil face; DejaVu Sans Bold where it is missing).
// Anchored at its centre (cx, cy) by the ink extents.
enum class Face { Stencil };
void selectFace(cairo_t* cr, Face face, double size);
void centredText(cairo_t* cr, Face face, double size, const std::string& text, double cx, double cy, Rgb colour,
                 double outline = 0, Rgb outlineColour = {0, 0, 0});
// Opens the font faces; called once before drawing threads start, and released after them.
void initFonts();
void releaseFonts();
// Largest size not above `size` at which the text fits in `maxWidth`.
double fitTextSize(cairo_t* cr, Face face, double size, const std::string& text, double maxWidth);

}  // namespace assetgen
