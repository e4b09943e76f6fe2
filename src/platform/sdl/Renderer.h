// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the display list onto an SDL renderer: the 854 x 480 screen stretched over the
// renderer's output in both directions. Every drawable goes through SDL_RenderGeometry with its
// full transform, so rotations and uneven scales of objects and their groups compose exactly.
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Display.h"
#include "platform/sdl/DirtyRegion.h"
#include "platform/sdl/DrawnItems.h"
#include "platform/sdl/EarlyPictures.h"
#include "platform/sdl/TransformedBlit.h"

namespace tv {

class Assets;
class Fonts;

class Renderer {
public:
    // canvas: the surface a software renderer draws into, when it is not a window's.
    Renderer(SDL_Renderer* sdl, Assets& assets, Fonts& fonts, SDL_Surface* canvas = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Pictures decoded ahead, taken from when first drawn instead of decoding them then.
    void useEarlyPictures(std::unique_ptr<EarlyPictures> early) { early_ = std::move(early); }

    // Draws the tree over black; the caller presents. Returns the rectangles of pixels that
    // changed: with the software renderer only what was drawn again since the last frame (the
    // whole screen when a pan moved the picture), otherwise the whole screen as one. They hold
    // exactly what drawing everything would have.
    const std::vector<SDL_Rect>& draw(const Group& stage);
    // The rectangles the last draw drew again: after a pan only what came into view and what
    // did not move with it.
    const std::vector<SDL_Rect>& redrawn() const { return *redrawn_; }
    // The next frame is drawn whole (the window's pixels were lost, or someone drew over them).
    void redrawEverything() { redrawAll_ = true; }
    bool software() const { return software_; }

    static constexpr std::size_t kTextCacheSize = 256;
    static constexpr std::size_t kTextCacheBytes = 8 << 20;
    // A text not drawn for this many frames is let go: it was a caption of a moment (a turn's
    // hand-over, a hit) or lies under a cover, and on a large screen texts are large.
    static constexpr std::uint64_t kTextKeepFrames = 300;
    std::size_t cachedTexts() const { return texts_.size(); }
    std::size_t cachedTextBytes() const { return textBytes_; }
    // Textures made so far, of pictures, texts and kept copies alike.
    std::size_t texturesMade() const { return texturesMade_; }

private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque: drawn at full opacity, it needs no blending
        bool readable = false;  // its pixels can be read back (software renderer)
        float density = 1;      // its pixels per logical pixel: a 2x or 3x picture is denser
    };
    struct CachedText {
        Texture texture;
        std::list<std::string>::iterator lru;
        std::uint64_t lastDrawn = 0;
    };
    struct Prescaled {
        Texture texture;
        std::uint64_t lastDrawn = 0;
    };

    void collect(const DisplayObject& obj, const Affine& parent, float parentAlpha, const DisplayObject*& cover);
    // words: a text's rendered block, for a text.
    bool placeWhole(const DisplayObject& obj, const Texture* words, const Affine& m, Rect local, SDL_Rect& placed);
    bool markComingIntoView(PixelShift shift, int w, int h);
    bool scrollPicture(PixelShift shift, int w, int h);
    Rect withTextBlock(const Texture& words, Rect box) const;
    Rect textBlock(const Texture& words) const;
    SDL_Rect pixelBox(const Affine& m, Rect local) const;
    void drawRegion(const SDL_Rect& region);
    void keepCopiesOfUndrawn();
    void drawItem(const DisplayObject& obj, const Affine& m, float alpha);
    SDL_Surface* screenSurface() const;
    void drawWhole(SDL_Rect box, const std::function<void()>& draw);
    // The last picture in drawing order that hides the whole target (opaque, upright, fully
    // shown and covering every pixel), or nullptr: nothing before it needs drawing.
    const DisplayObject* lastScreenCover(const DisplayObject& obj, const Affine& parent, float parentAlpha);
    bool coversScreen(const Affine& m, Rect local) const;
    bool offScreen(const Affine& m, Rect local) const;
    void drawTexturedBox(const Texture& t, const Affine& m, Rect local, Rect source, float alpha);
    bool clipUprightBox(SDL_Vertex v[4]) const;
    void copyUpright(const Texture& t, const Vec2 p[4], Rect source, Uint8 alpha);
    bool drawTransformed(const Texture& t, const Affine& m, Rect local, Rect source, Uint8 alpha);
    bool intoScreen(const std::function<bool(SDL_Surface*)>& draw);
    bool intoScreenPixels(const Texture& t, const std::function<bool(SDL_Surface*, const PixelsView&)>& draw);
    void drawInCells(const Texture& t, const Affine& m, Rect local, Rect uv, SDL_Color tint);
    bool drawScreenPicture(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha);
    bool copyPrescaled(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha);
    bool scaledPlacement(const Texture& t, const Affine& m, Rect local, SDL_Rect& to, bool& flipX, bool& flipY) const;
    bool opaqueCover(const DrawnItem& item, SDL_Rect& to);
    void drawGroundTile(const DrawnItem& item, const SDL_Rect& cover);
    void fillBlack(const SDL_Rect& box);
    const Texture* prescaledTexture(const std::string& file, const Texture& t, int w, int h, bool flipX, bool flipY);
    Texture scaledCopy(const Texture& t, int w, int h, bool flipX, bool flipY);
    void dropUnusedPrescaled();
    void dropText(std::unordered_map<std::string, CachedText>::iterator text);
    void dropUndrawnTexts();
    void forgetPictures();
    void drawMissing(const Affine& m, Rect local, float alpha);
    void drawText(const Text& text, const Affine& m, float alpha);
    void drawLine(const Line& line, const Affine& m, float alpha);
    void drawRect(const RectShape& rect, const Affine& m, float alpha);
    // A filled box of half sizes (hw, hh) centred on the origin, its corners rounded by radius.
    void fillRounded(float hw, float hh, float radius, const Affine& m, Color color, float alpha);
    void drawTriangles(const std::vector<Vec2>& points, const std::vector<int>& indices, const Affine& m,
                       Color color, float alpha);

    const Texture& imageTexture(const std::string& file);
    const Texture* textTexture(const Text& text);
    // The text in the font at pixelSize, its size as shown on the screen in pixels.
    Texture renderTextBlock(const Text& text, float pixelSize);
    Texture makeTexture(SDL_Surface* argb);

    SDL_Renderer* sdl_;
    Assets& assets_;
    Fonts& fonts_;
    SDL_Surface* canvas_;
    std::size_t texturesMade_ = 0;
    float outW_ = 854, outH_ = 480;
    float textScale_ = 1;  // screen pixels per point: text is rendered at its shown size
    int pictureScale_ = 1;  // the set of pictures loaded: 1x, 2x or 3x, for textScale_
    std::map<std::string, Texture> images_;
    int languageChanges_ = 0;  // of the assets when images_ was filled
    std::unordered_map<std::string, CachedText> texts_;
    std::list<std::string> textOrder_;  // most recently drawn first
    std::size_t textBytes_ = 0;
    // SDL's software renderer gets copies instead of large triangles, and pictures drawn
    // upright at another size are scaled once and then copied as they are (a size not drawn in
    // the last two frames is dropped).
    bool software_ = false;
    std::uint64_t frame_ = 0;
    // What this frame and the last one drew, and where they differ.
    std::vector<DrawnItem> items_, lastItems_;
    FrameChanges changes_;
    DirtyRegion dirty_;
    std::vector<SDL_Rect> none_, wholeScreen_;
    const std::vector<SDL_Rect>* redrawn_ = &none_;
    SDL_Surface* lastTarget_ = nullptr;
    bool redrawAll_ = true;
    bool underCover_ = false;  // the first item hides the whole screen: nothing is cleared
    bool clipped_ = false;     // drawing only clip_, a rectangle of the changed region
    SDL_Rect clip_{};
    std::vector<SDL_Rect> groundCovers_;  // of the first items: the opaque tiles of the ground
    // Kept from frame to frame for what each frame works out afresh.
    std::vector<int> bands_;
    std::vector<std::pair<int, int>> spans_;
    std::vector<Uint32> savedPixels_;
    DrawnItem* drawing_ = nullptr;
    std::unordered_map<std::string, Prescaled> prescaled_;
    std::unique_ptr<EarlyPictures> early_;
};

}  // namespace tv
