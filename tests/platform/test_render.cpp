// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: a screenshot of pictures, sprite frames, text, lines and rounded boxes under
// rotations, uneven scales and opacity, checked pixel by pixel; and the real window loop.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Assets.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/sdl/EarlyPictures.h"
#include "platform/sdl/Renderer.h"
#include "support/Picture.h"

namespace {

// A fresh folder under the system's temporary directory, removed by the caller.
std::filesystem::path freshDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("tarvoss-" + tag + "-XXXXXX")).string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::filesystem::path(buf.data()) : std::filesystem::path();
}

using testing_support::near;
using testing_support::Picture;
using testing_support::Rgb;

// A PNG of solid vertical bands, one colour per band of equal width.
void writeBands(const std::filesystem::path& file, int w, int h, const std::vector<Rgb>& bands) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    int bw = w / static_cast<int>(bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
        SDL_Rect r{static_cast<int>(i) * bw, 0, bw, h};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, bands[i].r, bands[i].g, bands[i].b, 255));
    }
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A PNG whose every pixel is of another opacity and colour, as a unit's soft edges and shadow.
void writeSeeThrough(const std::filesystem::path& file, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>((x * 7 + y * 11) % 256) << 24 |
                                                                    static_cast<Uint32>(x * 6 % 256) << 16 |
                                                                    static_cast<Uint32>(y * 9 % 256) << 8 | 77;
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The SDL window that Window::open made.
SDL_Window* openedSdlWindow() {
    SDL_Window* found = nullptr;
    for (Uint32 id = 1; id < 16 && !found; ++id) found = SDL_GetWindowFromID(id);
    return found;
}

// A surface (854 x 480 unless told) and SDL's software renderer drawing into it, gone with the
// test.
struct SoftwareTarget {
    SDL_Surface* surface;
    SDL_Renderer* sdl;
    explicit SoftwareTarget(int w = 854, int h = 480)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
          sdl(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    ~SoftwareTarget() {
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = freshDir("render");
        writeBands(dir_ / "bands.png", 40, 20, {{255, 0, 0}, {0, 0, 255}});
        writeBands(dir_ / "sheet.png", 30, 10, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
        tv::PlatformOptions options;
        options.assetsDir = dir_;
        options.dataDir = dir_ / "data";
        pf_ = std::make_unique<tv::Platform>(options);
    }
    void TearDown() override {
        pf_.reset();
        std::filesystem::remove_all(dir_);
    }
    tv::Display& display() { return pf_->display; }
    // Options for a platform of its own on a screen of w x h pixels, with the fixture's pictures
    // or another folder's.
    tv::PlatformOptions optionsAt(int w, int h, const std::filesystem::path& assets = {}) const {
        tv::PlatformOptions options;
        options.assetsDir = assets.empty() ? dir_ : assets;
        options.dataDir = dir_ / "data";
        options.pixelsW = w;
        options.pixelsH = h;
        return options;
    }

    std::filesystem::path dir_;
    std::unique_ptr<tv::Platform> pf_;
};

TEST_F(RenderTest, ScreenshotShowsPicturesTextAndLinesWhereTheyAre) {
    const Rgb black{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, yellow{255, 255, 0},
        magenta{255, 0, 255};
    display().newImage("bands.png", 100, 100);  // red left half, blue right half
    auto turned = display().newImage("bands.png", 250, 100);
    turned->rotation = 90;  // the red half now on top

    auto sprite = display().newSprite({"sheet.png", 10, 10, 3}, {});
    sprite->setFrame(2);
    sprite->x = 700;
    sprite->y = 100;
    sprite->xScale = sprite->yScale = 3;

    auto text = display().newText("MMMM", 427, 100, tv::Font::Calibri, 40);
    text->color = {255, 255, 255};

    auto line = display().newLine({100, 300}, {300, 300});
    line->color = {0, 255, 0};
    line->strokeWidth = 10;

    auto squashed = display().newGroup();
    squashed->x = 500;
    squashed->y = 300;
    squashed->xScale = 2;
    squashed->yScale = 0.5f;
    display().newRoundedRect(0, 0, 40, 40, 8, squashed.get())->fill = {255, 255, 0};  // x 460..540, y 290..310

    auto faded = display().newGroup();
    faded->alpha = 0.5f;
    display().newRect(700, 300, 20, 20, faded.get())->alpha = 0.5f;

    auto outline = display().newRoundedRect(100, 420, 60, 40, 6);
    outline->fillAlpha = 0;
    outline->stroke = {255, 0, 0};
    outline->strokeWidth = 4;

    display().newImage("nothere.png", 800, 420);
    display().newRect(-500, -500, 10, 10);  // off the screen
    display().newText("hidden", 600, 420, tv::Font::Stencil, 30)->isVisible = false;

    auto png = dir_ / "shot.png";
    ASSERT_TRUE(pf_->screenshot(png));
    Picture pic(png);
    ASSERT_NE(pic.s, nullptr);
    ASSERT_EQ(pic.s->w, 854);
    ASSERT_EQ(pic.s->h, 480);

    EXPECT_TRUE(near(pic.at(90, 100), red));
    EXPECT_TRUE(near(pic.at(110, 100), blue));
    EXPECT_TRUE(near(pic.at(100, 113), black));
    EXPECT_TRUE(near(pic.at(250, 88), red));
    EXPECT_TRUE(near(pic.at(250, 112), blue));
    EXPECT_TRUE(near(pic.at(235, 100), black));
    EXPECT_TRUE(near(pic.at(700, 100), green)) << "the second frame of the sheet";
    EXPECT_TRUE(near(pic.at(680, 100), black));

    EXPECT_TRUE(near(pic.at(200, 300), green));
    EXPECT_TRUE(near(pic.at(200, 296), green));
    EXPECT_TRUE(near(pic.at(200, 309), black));
    EXPECT_TRUE(near(pic.at(90, 300), black));

    EXPECT_TRUE(near(pic.at(535, 300), yellow));
    EXPECT_TRUE(near(pic.at(500, 313), black));
    EXPECT_TRUE(near(pic.at(461, 290), black)) << "the corner is rounded";
    EXPECT_TRUE(near(pic.at(700, 300), {64, 64, 64}, 4)) << "opacity multiplies down the tree";

    EXPECT_TRUE(near(pic.at(100, 400), red)) << "top edge of the outline";
    EXPECT_TRUE(near(pic.at(100, 420), black)) << "an outline only";
    EXPECT_TRUE(near(pic.at(800, 420), magenta)) << "a missing picture shows up";

    tv::Rect tb = text->screenBounds();
    int lit = 0;
    for (int y = static_cast<int>(tb.y); y < static_cast<int>(tb.y + tb.h); ++y)
        for (int x = static_cast<int>(tb.x); x < static_cast<int>(tb.x + tb.w); ++x)
            if (pic.at(x, y).r > 200) ++lit;
    EXPECT_GT(lit, tb.w * tb.h / 10) << "the letters are drawn inside the text's box";
    EXPECT_TRUE(near(pic.at(static_cast<int>(tb.x) - 4, 100), black));
    int hiddenLit = 0;
    for (int x = 560; x < 640; ++x) hiddenLit += pic.at(x, 420).r > 100 ? 1 : 0;
    EXPECT_EQ(hiddenLit, 0);
}

// Text on a 1920 x 1080 screen is rendered from the font at 2.25 times the size, not
// magnified from the 854 x 480 rendering: its glyphs are 2.25 times as tall and match, pixel
// for pixel, the font rendered at that size.
TEST_F(RenderTest, TextIsRenderedAtTheSizeItIsShownAt) {
    const std::string word = "Shots 8";
    struct Lit {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        int w() const { return x1 - x0 + 1; }
        int h() const { return y1 - y0 + 1; }
    };
    auto litBox = [](auto level, int w, int h) {
        Lit box;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (level(x, y) > 128) {
                    box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
                    box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
                }
        return box;
    };
    auto shot = [&](int w, int h) {
        tv::Platform pf(optionsAt(w, h));
        pf.display.newText(word, 427, 240, tv::Font::Calibri, 40)->color = {255, 255, 255};
        EXPECT_TRUE(pf.screenshot(dir_ / "text.png"));
        return std::make_unique<Picture>(dir_ / "text.png");
    };
    auto small = shot(854, 480), large = shot(1920, 1080);
    ASSERT_TRUE(small->s && large->s);
    Lit a = litBox([&](int x, int y) { return small->at(x, y).r; }, 854, 480);
    Lit b = litBox([&](int x, int y) { return large->at(x, y).r; }, 1920, 1080);
    ASSERT_GT(a.h(), 10);
    EXPECT_NEAR(static_cast<float>(b.h()) / static_cast<float>(a.h()), 2.25f, 0.12f);
    EXPECT_NEAR(static_cast<float>(b.w()) / static_cast<float>(a.w()), 2.25f, 0.12f);

    auto* font = static_cast<TTF_Font*>(pf_->fonts.handle(tv::Font::Calibri, 90));
    ASSERT_NE(font, nullptr);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, word.c_str(), {255, 255, 255, 255});
    ASSERT_NE(rendered, nullptr);
    SDL_Surface* direct = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    auto coverage = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= direct->w || y >= direct->h) return 0;
        return static_cast<int>(static_cast<const Uint32*>(direct->pixels)[y * (direct->pitch / 4) + x] >> 24);
    };
    Lit c = litBox(coverage, direct->w, direct->h);
    EXPECT_NEAR(b.w(), c.w(), 1);
    EXPECT_NEAR(b.h(), c.h(), 1);
    long difference = 0, count = 0;
    for (int y = -2; y < c.h() + 2; ++y)
        for (int x = -2; x < c.w() + 2; ++x) {
            difference += std::abs(large->at(b.x0 + x, b.y0 + y).r - coverage(c.x0 + x, c.y0 + y));
            ++count;
        }
    SDL_FreeSurface(direct);
    EXPECT_LT(static_cast<double>(difference) / static_cast<double>(count), 3.0)
        << "mean difference from the font rendered at 90 points";
}

TEST(PictureScale, TheSetIsTheNearestThatIsNeverMagnifiedMuch) {
    struct Case {
        float pixelsPerPoint;
        int scale;
    } cases[] = {{0.5f, 1}, {1.0f, 1}, {1.25f, 1}, {1.3f, 2}, {2.0f, 2}, {2.249f, 2}, {2.25f, 2}, {2.3f, 3}, {3.0f, 3},
                 {6.0f, 3}};
    for (const Case& c : cases) EXPECT_EQ(tv::pictureScaleFor(c.pixelsPerPoint), c.scale) << c.pixelsPerPoint;
}

// A screen of more pixels loads the denser copy of a picture (and only that one) at the same
// logical place and size; a sheet's frame is the same frame of the denser sheet. A copy that
// does not fit its 1x size is passed over for the 1x picture.
TEST_F(RenderTest, DenserPicturesAreChosenByTheScreensPixels) {
    const Rgb yellow{255, 255, 0}, magenta{255, 0, 255}, cyan{0, 255, 255}, blue{0, 0, 255};
    std::filesystem::create_directories(dir_ / "2x");
    std::filesystem::create_directories(dir_ / "3x");
    writeBands(dir_ / "2x" / "sheet.png", 60, 20, {yellow, magenta, cyan});
    writeBands(dir_ / "3x" / "sheet.png", 60, 20, {yellow, magenta, cyan});  // 2x, not 3x: does not fit
    struct Case {
        int w, h;
        Rgb frame1, frame2;
    } cases[] = {{854, 480, {0, 255, 0}, blue}, {1920, 1080, magenta, cyan}, {2560, 1440, {0, 255, 0}, blue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        tv::Platform pf(optionsAt(c.w, c.h));
        for (int frame : {2, 3}) {  // counted from 1
            auto sprite = pf.display.newSprite({"sheet.png", 10, 10, 3}, {});
            sprite->setFrame(frame);
            sprite->x = frame == 2 ? 200 : 600;
            sprite->y = 240;
            sprite->xScale = sprite->yScale = 4;  // 40 x 40 logical pixels
            EXPECT_EQ(sprite->localBounds().w, 10);
        }
        ASSERT_TRUE(pf.screenshot(dir_ / "sets.png"));
        Picture shot(dir_ / "sets.png");
        ASSERT_NE(shot.s, nullptr);
        const float k = static_cast<float>(c.w) / 854;
        auto at = [&](float x, float y) { return shot.at(static_cast<int>(x * k), static_cast<int>(y * k)); };
        EXPECT_TRUE(near(at(200, 240), c.frame1));
        EXPECT_TRUE(near(at(600, 240), c.frame2));
        // The box is where it was: just inside its edges the frame, just outside black.
        EXPECT_TRUE(near(at(600 - 19, 240 - 19), c.frame2));
        EXPECT_TRUE(near(at(600 + 19, 240 + 19), c.frame2));
        EXPECT_TRUE(near(at(600 - 21, 240), {0, 0, 0}));
        EXPECT_TRUE(near(at(600 + 21, 240), {0, 0, 0}));
    }
}

// A generated picture with fine lines and words, shown on a 1920 x 1080 screen, has sharper
// edges drawn from its 2x copy than the 1x picture magnified to the same size.
TEST_F(RenderTest, FineDetailIsDrawnAtTheScreensResolution) {
    const std::string name = "GoBackButton.png";
    const std::filesystem::path generated = TARVOSS_TEST_ASSETS;
    std::filesystem::create_directories(dir_ / "only1x");
    std::filesystem::copy_file(generated / name, dir_ / "only1x" / name);
    auto edgeEnergy = [&](const std::filesystem::path& assets) {
        tv::Platform pf(optionsAt(1920, 1080, assets));
        pf.display.newImage(name, 427, 240);
        EXPECT_TRUE(pf.screenshot(dir_ / "detail.png"));
        Picture shot(dir_ / "detail.png");
        double energy = 0;
        if (!shot.s) return energy;
        for (int y = 1; y < 1080; ++y)
            for (int x = 1; x < 1920; ++x) {
                Rgb p = shot.at(x, y), left = shot.at(x - 1, y), up = shot.at(x, y - 1);
                for (int d : {p.r - left.r, p.g - left.g, p.b - left.b, p.r - up.r, p.g - up.g, p.b - up.b})
                    energy += double(d) * d;
            }
        return energy;
    };
    const double magnified = edgeEnergy(dir_ / "only1x"), sharp = edgeEnergy(generated);
    ASSERT_GT(magnified, 0);
    EXPECT_GT(sharp, 1.4 * magnified);
}

TEST_F(RenderTest, MultiLineTextIsAlignedPerLine) {
    auto shot = [&](tv::Text::Align align) {
        while (display().stage().numChildren()) display().stage().children().back()->removeSelf();
        auto t = display().newText("MMMMMMMM\nM", 427, 240, tv::Font::Calibri, 40);
        t->color = {255, 255, 255};
        t->align = align;
        EXPECT_TRUE(pf_->screenshot(dir_ / "lines.png"));
        Picture pic(dir_ / "lines.png");
        tv::Rect b = t->screenBounds();
        int y = static_cast<int>(b.y + b.h * 0.75f);  // the second line
        int first = -1, last = -1;
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x)
            if (pic.at(x, y).r > 128) {
                if (first < 0) first = x;
                last = x;
            }
        return std::make_pair((first - b.x) / b.w, (last - b.x) / b.w);
    };
    auto left = shot(tv::Text::Align::Left);
    auto centre = shot(tv::Text::Align::Center);
    auto right = shot(tv::Text::Align::Right);
    EXPECT_LT(left.second, 0.3f);
    EXPECT_GT(centre.first, 0.35f);
    EXPECT_LT(centre.second, 0.65f);
    EXPECT_GT(right.first, 0.7f);
}

// A backing is drawn behind its text, round the letters and not the spaces that lead a line,
// and it moves, fades and hides with the text without changing what the text covers.
TEST_F(RenderTest, ABackedTextDrawsItsBoxBehindItAndTheBoxGoesWithIt) {
    display().newRect(427, 240, 854, 480)->fill = {255, 255, 255};
    auto plain = display().newText("   MM", 0, 0, tv::Font::Calibri, 40);
    auto text = display().newText("   MM", 300, 150, tv::Font::Calibri, 40);
    text->color = {255, 255, 255};
    text->backing = {.shown = true, .fill = {0, 0, 0}, .alpha = 0.5f, .padX = 10, .padY = 8, .cornerRadius = 6};
    const tv::Rect tb = text->screenBounds();
    EXPECT_FLOAT_EQ(tb.w, plain->screenBounds().w);  // what the text covers stays its own
    EXPECT_FLOAT_EQ(tb.h, plain->screenBounds().h);
    plain->removeSelf();
    const tv::Rect box = text->drawnScreenBounds();
    EXPECT_GT(box.x, tb.x) << "the leading spaces are left out";
    EXPECT_FLOAT_EQ(box.y, tb.y - 8);
    EXPECT_FALSE(text->hitTest({tb.x + tb.w + 5, tb.y + tb.h / 2})) << "the box takes no touches";

    const int below = static_cast<int>(tb.y + tb.h + 4);  // under the letters, inside the box
    const int midX = static_cast<int>(box.x + box.w / 2);
    auto shot = [&] {
        EXPECT_TRUE(pf_->screenshot(dir_ / "backed.png"));
        return std::make_unique<Picture>(dir_ / "backed.png");
    };
    const Rgb white{255, 255, 255}, half{128, 128, 128};
    auto pic = shot();
    EXPECT_TRUE(near(pic->at(midX, below), half));
    EXPECT_TRUE(near(pic->at(static_cast<int>(box.x + box.w) - 3, static_cast<int>(tb.y + tb.h / 2)), half));
    EXPECT_TRUE(near(pic->at(static_cast<int>(box.x) - 3, static_cast<int>(tb.y + tb.h / 2)), white));
    EXPECT_TRUE(near(pic->at(static_cast<int>(box.x + 1), static_cast<int>(box.y + 1)), white)) << "rounded corner";
    EXPECT_TRUE(near(pic->at(midX, static_cast<int>(box.y + box.h) + 3), white));

    text->x += 200;
    text->alpha = 0.5f;
    pic = shot();
    EXPECT_TRUE(near(pic->at(midX, below), white)) << "nothing left behind";
    EXPECT_TRUE(near(pic->at(midX + 200, below), {191, 191, 191}));
    const std::uint64_t drawn = display().fingerprint();
    text->backing.alpha = 0.6f;
    EXPECT_NE(display().fingerprint(), drawn) << "the window redraws a changed box";
    text->isVisible = false;
    pic = shot();
    EXPECT_TRUE(near(pic->at(midX + 200, below), white));
}

TEST_F(RenderTest, ScreenshotOfAnEmptyStageIsBlackAndABadPathFails) {
    ASSERT_TRUE(pf_->screenshot(dir_ / "empty.png"));
    Picture pic(dir_ / "empty.png");
    EXPECT_TRUE(near(pic.at(427, 240), {0, 0, 0}, 0));
    EXPECT_FALSE(pf_->screenshot(dir_ / "no" / "such" / "dir" / "x.png"));
}

TEST_F(RenderTest, TextTexturesAreCachedWithinABound) {
    SoftwareTarget target;
    SDL_Surface* surface = target.surface;
    SDL_Renderer* sdl = target.sdl;
    ASSERT_NE(sdl, nullptr);
    {
        tv::Renderer renderer(sdl, pf_->assets, pf_->fonts);
        auto counter = display().newText("0", 427, 240, tv::Font::Calibri, 30);
        counter->color = {255, 255, 255};
        for (int i = 0; i < 600; ++i) {  // a money counter that never stops changing
            counter->setText(std::to_string(i));
            renderer.draw(display().stage());
        }
        EXPECT_LE(renderer.cachedTexts(), tv::Renderer::kTextCacheSize);
        EXPECT_GT(renderer.cachedTexts(), tv::Renderer::kTextCacheSize / 2);
        auto banner = display().newText("", 427, 100, tv::Font::Stencil, 120);  // large texts fill the bytes first
        for (int i = 0; i < 100; ++i) {
            banner->setText("ROUND " + std::to_string(i));
            renderer.draw(display().stage());
        }
        EXPECT_LE(renderer.cachedTextBytes(), tv::Renderer::kTextCacheBytes);
        EXPECT_GT(renderer.cachedTextBytes(), tv::Renderer::kTextCacheBytes / 2);
        banner->removeSelf();
        counter->setText("1");  // long evicted: made again
        renderer.draw(display().stage());
        SDL_RenderFlush(sdl);
        Uint32 lit = 0;
        tv::Rect b = counter->screenBounds();
        for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.w); ++x)
            lit |= static_cast<const Uint32*>(surface->pixels)[240 * (surface->pitch / 4) + x] & 0xffffff;
        EXPECT_NE(lit, 0u);
    }
}

// A caption of a moment (a hand-over, a hit) leaves the cache once it has not been drawn for
// a while; a text on the screen all along stays, however long.
TEST_F(RenderTest, TextsNotDrawnForAWhileLeaveTheCache) {
    SoftwareTarget target;
    SDL_Renderer* sdl = target.sdl;
    ASSERT_NE(sdl, nullptr);
    {
        tv::Renderer renderer(sdl, pf_->assets, pf_->fonts);
        auto money = display().newText("$ 1200", 100, 40, tv::Font::Calibri, 30);
        auto caption = display().newText("Blue is playing", 427, 240, tv::Font::Stencil, 60);
        renderer.draw(display().stage());
        EXPECT_EQ(renderer.cachedTexts(), 2u);
        caption->isVisible = false;
        for (std::uint64_t i = 0; i < tv::Renderer::kTextKeepFrames; ++i) renderer.draw(display().stage());
        EXPECT_EQ(renderer.cachedTexts(), 2u) << "kept while it may come back";
        renderer.draw(display().stage());
        renderer.draw(display().stage());
        EXPECT_EQ(renderer.cachedTexts(), 1u) << "the caption, long gone";
        const std::size_t made = renderer.texturesMade();
        caption->isVisible = true;
        renderer.draw(display().stage());
        EXPECT_EQ(renderer.texturesMade(), made + 1) << "made again when shown again";
    }
}

// A looping, turned sprite shows a new frame every few steps; drawing it must not make a
// picture per frame (and then throw it away), nor may turned still pictures or pictures
// scaled upright be made again while they stay as they are.
TEST_F(RenderTest, ASecondAnimationLoopMakesNoNewTextures) {
    SoftwareTarget target;
    SDL_Surface* surface = target.surface;
    SDL_Renderer* sdl = target.sdl;
    ASSERT_NE(sdl, nullptr);
    {
        tv::Renderer renderer(sdl, pf_->assets, pf_->fonts, surface);
        auto smoke = display().newSprite({"sheet.png", 10, 10, 3}, {{"loop", 1, 3, 300, 0}});
        smoke->x = 200;
        smoke->y = 240;
        smoke->xScale = smoke->yScale = 5;  // 50 x 50, its corners 35 from the centre once turned
        smoke->rotation = 45;
        smoke->setSequence("loop");
        auto tree = display().newImage("bands.png", 500, 240);
        tree->rotation = 70;
        auto ground = display().newImage("bands.png", 700, 240);
        ground->xScale = ground->yScale = 2.5f;

        auto pixel = [&](int x, int y) {
            Uint32 p = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
            return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
        };
        const Rgb frameColours[3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        std::size_t afterFirstLoop = 0;
        for (int loop = 0; loop < 2; ++loop) {
            for (int frame = 1; frame <= 3; ++frame) {
                smoke->setFrame(frame);
                renderer.draw(display().stage());
                SDL_RenderFlush(sdl);
                const Rgb want = frameColours[frame - 1];
                EXPECT_TRUE(near(pixel(200, 240), want)) << "frame " << frame;
                EXPECT_TRUE(near(pixel(230, 240), want)) << "a corner of the turned frame, frame " << frame;
                EXPECT_TRUE(near(pixel(225, 215), {0, 0, 0})) << "beyond the turned frame's edge";
                EXPECT_TRUE(near(pixel(680, 240), {255, 0, 0})) << "the scaled picture";
            }
            if (loop == 0) afterFirstLoop = renderer.texturesMade();
        }
        EXPECT_GT(afterFirstLoop, 0u);
        EXPECT_EQ(renderer.texturesMade(), afterFirstLoop) << "the second loop made textures";
    }
}

// A picture decoded ahead is the one drawn (the file changed since shows nothing of it); one
// not among them, or a damaged one, is decoded when drawn as ever.
TEST_F(RenderTest, PicturesDecodedAheadAreTakenWhenFirstDrawn) {
    writeBands(dir_ / "early.png", 40, 20, {{0, 255, 0}});
    std::filesystem::copy_file(dir_ / "bands.png", dir_ / "damaged.png");
    std::filesystem::resize_file(dir_ / "damaged.png", 30);  // a header and nothing else
    auto early = std::make_unique<tv::EarlyPictures>(
        std::vector<std::filesystem::path>{dir_ / "early.png", dir_ / "damaged.png", dir_ / "nothere.png"});
    EXPECT_EQ(early->take(dir_ / "damaged.png"), nullptr);  // waits for the decoding
    EXPECT_EQ(early->take(dir_ / "bands.png"), nullptr) << "not decoded ahead";
    writeBands(dir_ / "early.png", 40, 20, {{255, 255, 0}});  // what decoding it now would give

    SoftwareTarget target;
    ASSERT_NE(target.sdl, nullptr);
    tv::Renderer renderer(target.sdl, pf_->assets, pf_->fonts, target.surface);
    renderer.useEarlyPictures(std::move(early));
    display().newImage("early.png", 100, 100);
    display().newImage("bands.png", 300, 100);
    renderer.draw(display().stage());
    SDL_RenderFlush(target.sdl);
    auto pixel = [&](int x, int y) {
        Uint32 p = static_cast<const Uint32*>(target.surface->pixels)[y * (target.surface->pitch / 4) + x];
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    };
    EXPECT_TRUE(near(pixel(100, 100), {0, 255, 0})) << "the picture decoded ahead";
    EXPECT_TRUE(near(pixel(290, 100), {255, 0, 0})) << "decoded when drawn";
}

// Taking one picture waits for that picture alone: here the next one's file is a pipe nobody
// writes to yet, so its decoding is stuck until the pipe is opened (after two seconds at most).
TEST_F(RenderTest, APictureDecodedAheadIsTakenWithoutWaitingForTheOthers) {
    writeBands(dir_ / "first.png", 40, 20, {{0, 255, 0}});
    const std::filesystem::path stuck = dir_ / "stuck.png";
    ASSERT_EQ(mkfifo(stuck.c_str(), 0600), 0);
    std::mutex mutex;
    std::condition_variable taken;
    bool tookFirst = false;
    std::atomic<bool> pipeOpened{false};
    std::thread writer([&] {
        {
            std::unique_lock<std::mutex> lock(mutex);
            taken.wait_for(lock, std::chrono::seconds(2), [&] { return tookFirst; });
        }
        pipeOpened = true;
        close(open(stuck.c_str(), O_WRONLY));  // empty: not a picture
    });
    auto early = std::make_unique<tv::EarlyPictures>(std::vector<std::filesystem::path>{dir_ / "first.png", stuck});
    SDL_Surface* first = early->take(dir_ / "first.png");
    EXPECT_FALSE(pipeOpened) << "waited for the picture after it";
    {
        std::lock_guard<std::mutex> lock(mutex);
        tookFirst = true;
    }
    taken.notify_all();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 40);
    SDL_FreeSurface(first);
    EXPECT_EQ(early->take(stuck), nullptr);
    writer.join();
}

// The battlefield's ground: tiles laid edge to edge, every other column turned half round, in a
// layer that zooms and pans. No pixel between them may stay black, at any zoom, camera offset
// or pixel size of the screen.
TEST_F(RenderTest, GroundTilesLeaveNoSeamAtAnyZoomOrOffset) {
    constexpr int kTile = 64, kColumns = 40, kRows = 12;
    writeBands(dir_ / "tile.png", kTile, kTile, {{40, 160, 40}});
    struct Screen {
        int w, h;
    };
    for (Screen screen : {Screen{854, 480}, Screen{1366, 768}, Screen{1920, 1080}}) {
        tv::Platform pf(optionsAt(screen.w, screen.h));
        auto layer = pf.display.newGroup();
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c)
                pf.display.newImage("tile.png", kTile / 2.f + kTile * c, kTile / 2.f + kTile * r, layer.get())->rotation =
                    180.0f * static_cast<float>(c);
        for (float zoom : {1.f, 0.75f, 0.5f})
            for (float offset : {0.f, 0.25f, 0.5f, 0.73f}) {
                layer->xScale = layer->yScale = zoom;
                // Far enough left that the last columns (turned by thousands of degrees) are shown.
                layer->x = 854 - kTile * kColumns * zoom + 0.5f + offset * 7;
                layer->y = -offset * 13;
                ASSERT_TRUE(pf.render());
                ASSERT_TRUE(pf.screenshot(dir_ / "ground.png"));
                Picture pic(dir_ / "ground.png");
                const int bottom = std::min(screen.h, static_cast<int>((kTile * kRows * zoom + layer->y) * screen.h / 480) - 2);
                int dark = 0, firstX = -1, firstY = -1;
                for (int y = 0; y < bottom; ++y)
                    for (int x = 0; x < screen.w; ++x)
                        if (pic.at(x, y).g < 100) {
                            if (dark++ == 0) firstX = x, firstY = y;
                        }
                EXPECT_EQ(dark, 0) << screen.w << "x" << screen.h << " zoom " << zoom << " offset " << offset
                                   << ": first dark pixel at " << firstX << "," << firstY;
            }
    }
}

TEST_F(RenderTest, WindowRunsWholeStepsAndQuitsFromATimer) {
    std::string error;
    auto window = tv::Window::open(*pf_, {}, &error);
    if (!window) GTEST_SKIP() << "no display here: " << error;
    display().newImage("bands.png", 427, 240);
    display().newImage("bands.png", 200, 240)->rotation = 90;  // drawn into the window's own pixels
    int before = 0;
    pf_->clock.performWithDelay(200, [&] { window->quit(); });
    window->setStepsPerFrameCap(4);
    window->run([&] { ++before; });
    EXPECT_GE(pf_->clock.frame(), 12);
    EXPECT_EQ(before, pf_->clock.frame()) << "one beforeStep per game step";
    SDL_Window* sdlWindow = nullptr;
    for (Uint32 id = 1; id < 16 && !sdlWindow; ++id) sdlWindow = SDL_GetWindowFromID(id);
    SDL_Surface* shown = sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
    if (shown && shown->w == 854 && shown->h == 480 && shown->format->BytesPerPixel == 4) {
        auto at = [&](int x, int y) {
            Uint32 p = static_cast<const Uint32*>(shown->pixels)[y * (shown->pitch / 4) + x];
            Uint8 r, g, b;
            SDL_GetRGB(p, shown->format, &r, &g, &b);
            return Rgb{r, g, b};
        };
        EXPECT_TRUE(near(at(200, 230), {255, 0, 0})) << "the turned picture's red half on top";
        EXPECT_TRUE(near(at(200, 250), {0, 0, 255}));
        EXPECT_TRUE(near(at(180, 240), {0, 0, 0}));
    }
}

TEST_F(RenderTest, WindowTurnsMouseFingersAndKeysIntoTouchesAndBack) {
    std::string error;
    auto window = tv::Window::open(*pf_, {}, &error);
    if (!window) GTEST_SKIP() << "no display here: " << error;
    SDL_Window* sdlWindow = openedSdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1708, 480);  // twice as wide: x is halved, y kept

    std::vector<std::string> got;
    pf_->input.addTouchListener([&](const tv::TouchEvent& e) {
        got.push_back(std::string(tv::phaseName(e.phase)) + " " + std::to_string(static_cast<int>(e.x)) + "," +
                      std::to_string(static_cast<int>(e.y)) + " #" + std::to_string(e.id));
        return true;
    });
    pf_->input.addKeyListener([&](const tv::KeyEvent& e) {
        got.push_back(e.keyName + " " + e.phase);
        return true;
    });
    auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 200;
    e.button.y = 100;
    push(e);
    e.button.which = SDL_TOUCH_MOUSEID;  // the copy SDL makes of a finger: ignored
    push(e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 300;
    e.motion.y = 100;
    push(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 100;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    push(e);
    e.type = SDL_FINGERUP;
    push(e);
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        push(e);
        e.type = SDL_KEYUP;
        push(e);
    }
    pf_->clock.performWithDelay(50, [&] { window->quit(); });
    window->run(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"began 100,100 #0", "moved 150,100 #0", "ended 150,100 #0",
                                             "began 427,120 #1", "ended 427,120 #1", "back down", "back up",
                                             "back down", "back up"}));
}

// The window's close button is a question for the game (it asks in a battle); SDL_QUIT comes
// from a signal such as Ctrl+C or a shutdown, with nobody to answer, and ends the run at once.
TEST_F(RenderTest, WindowCloseButtonAsksAndASignalEndsTheRun) {
    std::string error;
    auto window = tv::Window::open(*pf_, {}, &error);
    if (!window) GTEST_SKIP() << "no display here: " << error;
    std::vector<std::string> keys;
    pf_->input.addKeyListener([&](const tv::KeyEvent& e) {
        keys.push_back(e.keyName + " " + e.phase);
        return true;
    });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    pf_->clock.performWithDelay(50, [&] { window->quit(); });
    window->run(nullptr);
    EXPECT_EQ(keys, (std::vector<std::string>{"quit down", "quit up"}));
    EXPECT_FALSE(pf_->quitRequested()) << "the close button alone decides nothing";

    keys.clear();
    e = {};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    bool stillRunning = false;
    pf_->clock.performWithDelay(2000, [&] {
        stillRunning = true;
        window->quit();
    });
    window->run(nullptr);
    EXPECT_TRUE(pf_->quitRequested());
    EXPECT_FALSE(stillRunning);
    EXPECT_TRUE(keys.empty()) << "no question to answer";
}

// A held arrow key keeps panning while other keys act once a press; the pointer with no button
// held hovers, and once it leaves the window it hovers over nothing on the screen.
TEST_F(RenderTest, WindowRepeatsArrowsAndTellsWhereThePointerRests) {
    std::string error;
    auto window = tv::Window::open(*pf_, {}, &error);
    if (!window) GTEST_SKIP() << "no display here: " << error;
    SDL_Window* sdlWindow = openedSdlWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowSize(sdlWindow, 1708, 960);  // twice the screen: points are halved

    std::vector<std::string> got;
    pf_->input.addKeyListener([&](const tv::KeyEvent& e) {
        got.push_back(e.keyName + " " + e.phase);
        return true;
    });
    std::vector<tv::Vec2> hovers;
    pf_->input.addHoverListener([&](const tv::HoverEvent& e) {
        hovers.push_back({e.x, e.y});
        return true;
    });
    pf_->input.addWheelListener([&](const tv::WheelEvent& e) {
        got.push_back("wheel " + std::to_string(e.steps));
        return true;
    });
    SDL_Event e{};
    for (SDL_Keycode k : {SDLK_RIGHT, SDLK_e})
        for (Uint8 repeat : {0, 1}) {
            e = {};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = k;
            e.key.repeat = repeat;
            SDL_PushEvent(&e);
        }
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;  // the system turned the wheel round
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 400;
    e.motion.y = 300;
    SDL_PushEvent(&e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_LEAVE;
    SDL_PushEvent(&e);
    pf_->clock.performWithDelay(50, [&] { window->quit(); });
    window->run(nullptr);

    EXPECT_EQ(got, (std::vector<std::string>{"right down", "right down", "e down", "wheel -1"}));
    // The display's own pointer may enter and move in the window too (with no window manager
    // nothing keeps it out), before or after the events sent here: look for ours among them.
    auto onScreen = [](tv::Vec2 p) {
        return p.x >= 0 && p.x <= tv::Platform::kScreenW && p.y >= 0 && p.y <= tv::Platform::kScreenH;
    };
    auto rest = std::find_if(hovers.begin(), hovers.end(), [](tv::Vec2 p) { return p.x == 200 && p.y == 150; });
    ASSERT_NE(rest, hovers.end()) << "the pointer resting at 400,300 in the window, at 200,150 on the screen";
    EXPECT_TRUE(std::any_of(rest + 1, hovers.end(), [&](tv::Vec2 p) { return !onScreen(p); }))
        << "a pointer outside the window still points at the screen";
}

}  // namespace

// A picture that hides the whole screen (a computer's turn behind its cover) is drawn alone:
// what lies beneath costs nothing. Anything short of hiding every pixel draws it all.
TEST_F(RenderTest, NothingIsDrawnUnderAPictureThatHidesTheScreen) {
    SoftwareTarget target;
    SDL_Surface* surface = target.surface;
    SDL_Renderer* sdl = target.sdl;
    ASSERT_NE(sdl, nullptr);
    auto beneath = display().newText("beneath", 427, 240, tv::Font::Calibri, 30);
    auto cover = display().newImage("bands.png", 427, 240);
    struct Case {
        const char* what;
        float alpha, rotation, dx;
        bool hides;
    };
    const Case cases[] = {
        {"a full cover", 1, 0, 0, true},
        {"a cover not quite opaque", 0.98f, 0, 0, false},
        {"a cover turned a little", 1, 0.5f, 0, false},
        {"a cover a pixel to the right", 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        cover->alpha = c.alpha;
        cover->rotation = c.rotation;
        cover->x = 427 + c.dx;
        cover->xScale = 854.f / 40;
        cover->yScale = 480.f / 20;
        tv::Renderer renderer(sdl, pf_->assets, pf_->fonts, surface);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));  // whatever was there before
        renderer.draw(display().stage());
        SDL_RenderFlush(sdl);
        EXPECT_EQ(renderer.cachedTexts(), c.hides ? 0u : 1u) << c.what;
        if (c.hides) {
            const auto* px = static_cast<const Uint32*>(surface->pixels);
            const int row = surface->pitch / 4;
            EXPECT_EQ(px[0] & 0xffffff, 0xff0000u) << "its first pixel";
            EXPECT_EQ(px[479 * row + 853] & 0xffffff, 0x0000ffu) << "its last pixel";
        }
    }
}

// Frame after frame the renderer draws again only what changed, and every pixel comes out as
// drawing the whole screen gives: things moving, appearing, going, fading, turning, showing
// another frame or other words, changing places in the order, and the camera moving. A pan
// shifts the last picture by whole pixels and draws only what came into view and what did
// not move with the camera (the panel and the text above it, the turned sprite, the line).
TEST_F(RenderTest, RedrawingWhatChangedGivesEveryPixelAsDrawingEverything) {
    constexpr int kW = 1280, kH = 720;  // pictures and text scaled by 1.5, edges off whole pixels
    SoftwareTarget partial(kW, kH), whole(kW, kH);
    ASSERT_NE(partial.sdl, nullptr);
    ASSERT_NE(whole.sdl, nullptr);
    tv::Renderer kept(partial.sdl, pf_->assets, pf_->fonts, partial.surface);
    tv::Renderer fresh(whole.sdl, pf_->assets, pf_->fonts, whole.surface);

    auto world = display().newGroup();  // the camera
    world->drawnOnWholePixels = true;
    // The ground: two opaque tiles, one mirrored, filling the screen until the camera moves.
    for (float x : {213.5f, 640.5f}) {
        auto tile = display().newImage("bands.png", x, 240, world.get());
        tile->xScale = x < 427 ? -427.f / 40 : 427.f / 40;
        tile->yScale = 480.f / 20;
    }
    auto tank = display().newImage("bands.png", 300, 200, world.get());
    tank->xScale = tank->yScale = 3;
    auto smoke = display().newSprite({"sheet.png", 10, 10, 3}, {{"loop", 1, 3, 300, 0}}, world.get());
    smoke->x = 320;
    smoke->y = 210;
    smoke->xScale = smoke->yScale = 6;
    smoke->rotation = 30;
    smoke->alpha = 0.7f;
    smoke->setSequence("loop");
    // Scaled by SDL itself, across the edge of the region a spark changes: pixel 768 of 1280.
    auto tiny = display().newImage("bands.png", 512.3f, 120, world.get());
    tiny->xScale = tiny->yScale = 0.3f;
    auto spark = display().newRect(517, 121, 1, 1, world.get());
    auto mirrored = display().newImage("bands.png", 650, 200, world.get());
    mirrored->xScale = -2.2f;
    mirrored->yScale = 1.7f;
    mirrored->alpha = 0.8f;
    writeSeeThrough(dir_ / "soft.png", 37, 23);
    auto shade = display().newImage("soft.png", 500, 330, world.get());  // see-through, moving with the camera
    shade->xScale = 2.5f;
    shade->yScale = 1.5f;
    auto trail = display().newLine({100, 400}, {300, 450}, world.get());
    trail->strokeWidth = 3;
    trail->color = {0, 255, 0};
    auto label = display().newText("Red", 400, 90, tv::Font::Calibri, 20);
    label->color = {255, 255, 255};
    label->backing = {true, {0, 0, 128}, 0.6f, 4, 2, 5};
    label->isVisible = false;
    auto panel = display().newRoundedRect(600, 400, 200, 60, 10);
    panel->fill = {200, 200, 0};
    panel->fillAlpha = 0.6f;
    panel->strokeWidth = 2;

    enum class Redrawn {
        Little,     // far less than the screen is drawn again
        Any,
        Scrolled,   // the picture moved along and little was drawn again: all of it is presented
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        Redrawn redrawn;
    };
    constexpr auto little = Redrawn::Little, any = Redrawn::Any, scrolled = Redrawn::Scrolled;
    const Step steps[] = {
        {"nothing changes", [] {}, little},
        {"a picture moves by a fraction of a pixel", [&] { tank->x += 7.3f; }, little},
        {"a turned sprite shows its next frame", [&] { smoke->setFrame(2); }, little},
        {"the sprite turns further", [&] { smoke->rotation += 17; }, little},
        {"a backed text appears", [&] { label->isVisible = true; }, little},
        {"the text says more", [&] { label->setText("Red wins the round"); }, little},
        {"a box fades", [&] { panel->alpha = 0.4f; }, little},
        {"a spark passes over half a picture scaled by SDL", [&] { spark->y += 2; }, little},
        {"the picture scaled by SDL moves", [&] { tiny->x += 0.6f; tiny->y += 11; }, little},
        // SDL drew last under a rectangle's clip; nothing of its own is drawn before the ground.
        {"the window asks for all of it again", [&] { kept.redrawEverything(); }, any},
        {"a line gets a point more", [&] { trail->points.push_back({420, 380}); }, little},
        {"the picture under the sprite comes over it", [&] { tank->toFront(); }, little},
        {"a mirrored picture goes", [&] { mirrored->removeSelf(); }, little},
        {"the camera pans right by a fraction of a pixel", [&] { world->x += 10.3f; }, scrolled},
        {"the camera pans down as the sprite shows another frame", [&] {
             world->y += 6.6f;
             smoke->setFrame(1);
         }, scrolled},
        {"the camera pans up and left past the ground's edge", [&] {
             world->x -= 25.1f;
             world->y -= 9.9f;
         }, scrolled},
        {"a picture moves as the camera pans", [&] {
             world->x -= 4.4f;
             tank->x += 2;
         }, scrolled},
        {"the camera jumps further than the screen", [&] { world->x += 900; }, any},
        {"the camera jumps back", [&] { world->x -= 900; }, any},
        {"the camera moves", [&] { world->x -= 13.5f; }, any},
        {"the camera zooms", [&] { world->xScale = world->yScale = 1.3f; }, any},
        {"the sprite is hidden and the text fades", [&] {
             smoke->isVisible = false;
             label->alpha = 0.5f;
         }, little},
    };
    kept.draw(display().stage());  // the first frame is drawn whole
    for (const Step& step : steps) {
        step.change();
        const std::vector<SDL_Rect>& presented = kept.draw(display().stage());
        SDL_RenderFlush(partial.sdl);
        const std::vector<SDL_Rect>& drawnAgain = kept.redrawn();
        long area = 0;
        for (const SDL_Rect& r : drawnAgain) area += static_cast<long>(r.w) * r.h;
        fresh.redrawEverything();
        // Whatever was there before, a whole frame covers it.
        SDL_FillRect(whole.surface, nullptr, SDL_MapRGB(whole.surface->format, 255, 0, 255));
        fresh.draw(display().stage());
        SDL_RenderFlush(whole.sdl);
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto at = [&](const SDL_Surface* s) {
                    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffff;
                };
                if (at(partial.surface) == at(whole.surface)) continue;
                if (differing++ == 0) firstX = x, firstY = y;
            }
        EXPECT_EQ(differing, 0) << step.what << ": the first at " << firstX << "," << firstY;
        // A pan draws again the strip that came into view and what did not move with it, the
        // line's old and new boxes among them.
        const long most = step.redrawn == little ? kW * kH / 4 : kW * kH / 3;
        if (step.redrawn != any) {
            EXPECT_LT(area, most) << step.what << ": drawn again " << area << " pixels";
        }
        long presentedArea = 0;
        for (const SDL_Rect& r : presented) presentedArea += static_cast<long>(r.w) * r.h;
        if (step.redrawn == scrolled) {
            EXPECT_EQ(presentedArea, kW * kH) << step.what << ": every pixel moved";
        }
        if (step.redrawn == little) {
            EXPECT_EQ(presentedArea, area) << step.what << ": only what was drawn again is presented";
        }
        if (std::string(step.what) == "nothing changes") {
            EXPECT_TRUE(drawnAgain.empty());
        }
    }
}

// Many small things changing cost what they cover: the changed region is no more than their
// boxes with a little room round each.
TEST_F(RenderTest, ManySmallChangesRedrawOnlyAroundThem) {
    constexpr int kW = 1920, kH = 1080;
    SoftwareTarget target(kW, kH);
    ASSERT_NE(target.sdl, nullptr);
    tv::Renderer renderer(target.sdl, pf_->assets, pf_->fonts, target.surface);
    auto ground = display().newImage("bands.png", 427, 240);  // under them all
    ground->xScale = 854.f / 40;
    ground->yScale = 480.f / 20;
    std::vector<std::shared_ptr<tv::Sprite>> smokes;
    for (int i = 0; i < 20; ++i) {
        auto s = display().newSprite({"sheet.png", 10, 10, 3}, {{"loop", 1, 3, 300, 0}});
        s->x = 40 + static_cast<float>(i % 5) * 190;
        s->y = 60 + static_cast<float>(i / 5) * 110;
        s->xScale = s->yScale = 2;
        s->rotation = static_cast<float>(i) * 13;
        s->setSequence("loop");
        smokes.push_back(s);
    }
    renderer.draw(display().stage());
    for (auto& s : smokes) s->setFrame(2);
    long area = 0;
    for (const SDL_Rect& r : renderer.draw(display().stage())) area += static_cast<long>(r.w) * r.h;
    // Each turned 20-point square is at most 64 pixels across here, its box with room and
    // tiles round it at most 4 x 4 tiles of 32.
    EXPECT_GT(area, 0);
    EXPECT_LE(area, 20L * 128 * 128);
}
