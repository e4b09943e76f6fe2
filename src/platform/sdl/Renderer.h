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
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Display.h"

namespace tv {

class Assets;
class Fonts;

class Renderer {
public:
    Renderer(SDL_Renderer* sdl, Assets& assets, Fonts& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black and draws the tree; the caller presents.
    void draw(const Group& stage);

    static constexpr std::size_t kTextCacheSize = 256;
    std::size_t cachedTexts() const { return texts_.size(); }

private:
    struct Texture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool opaque = false;  // every pixel fully opaque: drawn at full opacity, it needs no blending
    };
    struct CachedText {
        Texture texture;
        std::list<std::string>::iterator lru;
    };
    struct Prescaled {
        Texture texture;
        std::uint64_t lastDrawn = 0;
    };

    void drawObject(const DisplayObject& obj, const Affine& parent, float parentAlpha);
    bool offScreen(const Affine& m, Rect local) const;
    // lasting: the texture lives as long as the renderer (a picture, not a text).
    void drawTexturedBox(const Texture& t, const Affine& m, Rect local, Rect source, float alpha, bool lasting = false);
    bool clipUprightBox(SDL_Vertex v[4]) const;
    void copyUpright(const Texture& t, const Vec2 p[4], Rect source, Uint8 alpha);
    bool copyTurned(const Texture& t, const Affine& m, Rect local, Rect source, Uint8 alpha, bool lasting);
    bool copyTurnedOnce(const Texture& t, SDL_Rect from, float w, float h, double angle, SDL_RendererFlip flip,
                        Vec2 centre, Uint8 alpha);
    void drawInCells(const Texture& t, const Affine& m, Rect local, Rect uv, SDL_Color tint);
    bool copyPrescaled(const std::string& file, const Texture& t, const Affine& m, Rect local, float alpha);
    const Texture* prescaledTexture(const std::string& file, const Texture& t, int w, int h, bool flipX, bool flipY);
    const Texture* cachedCopy(const std::string& key, const Texture& source, int w, int h, bool opaque,
                              const std::function<void()>& paint);
    void dropUnusedPrescaled();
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
    Texture renderTextBlock(const Text& text);

    SDL_Renderer* sdl_;
    Assets& assets_;
    Fonts& fonts_;
    float outW_ = 854, outH_ = 480;
    std::map<std::string, Texture> images_;
    int languageChanges_ = 0;  // of the assets when images_ was filled
    std::unordered_map<std::string, CachedText> texts_;
    std::list<std::string> textOrder_;  // most recently drawn first
    // SDL's software renderer gets copies instead of large triangles, and pictures drawn
    // upright at another size are scaled once and then copied as they are (a size not drawn in
    // the last two frames is dropped).
    bool software_ = false;
    std::uint64_t frame_ = 0;
    std::unordered_map<std::string, Prescaled> prescaled_;
};

// Renders the stage with the software renderer into a PNG of 854 x 480; needs no display.
bool saveScreenshot(const Group& stage, Assets& assets, Fonts& fonts, const std::filesystem::path& png);

}  // namespace tv
