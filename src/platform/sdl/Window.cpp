// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window: SDL events become touches and keys, whole fixed game steps run from an
// accumulator, and the picture is redrawn only when it changed.
#include "platform/Window.h"

#include <SDL.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "platform/FrameTimes.h"
#include "platform/Assets.h"
#include "platform/sdl/EarlyPictures.h"
#include "platform/sdl/Renderer.h"

namespace tv {

namespace {

constexpr double kStepMs = 1000.0 / 60.0;

// Steps may take this much of a frame in fast forward; the rest is for drawing.
constexpr double kFastBudgetMs = 12;
// After this many steps without a change on the screen, the loop wakes only for every few
// steps and runs them together: an idle screen then costs a fraction of the wake-ups. Events
// still wake it at once, and the first change brings back a wake-up per step.
constexpr int kQuietStepsBeforeDozing = 30;
constexpr int kDozeSteps = 3;  // within the cap of steps per rendered frame
// Where the pointer is said to hover once it has left the window: off the screen, over nothing.
constexpr Vec2 kPointerGone{-1000, -1000};

// Milliseconds since this process was started (exec), from the kernel's record of its start;
// negative when it can't be read. The kernel counts the start in clock ticks (10 ms).
double msSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i)  // field 22 is the start time
        if (i == 22) {
            timespec now{};
            clock_gettime(CLOCK_BOOTTIME, &now);
            double startMs = std::strtod(field.c_str(), nullptr) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
            return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6 - startMs;
        }
    return -1;
}

// TARVOSS_REPORT_FIRST_FRAME=1: one line on standard error once the first frame is on screen,
// for measuring the start-up.
void reportFirstFrame() {
    const char* wanted = SDL_getenv("TARVOSS_REPORT_FIRST_FRAME");
    if (!wanted || std::string(wanted) != "1") return;
    std::fprintf(stderr, "tarvoss: first frame presented %.1f ms after the process started\n", msSinceProcessStart());
    std::fflush(stderr);
}

class SdlWindow final : public Window {
public:
    SdlWindow(Platform& platform, SDL_Window* window, SDL_Renderer* sdl, const std::string& frameTimesFile,
              std::unique_ptr<EarlyPictures> early)
        : platform_(platform), window_(window), sdl_(sdl),
          renderer_(std::make_unique<Renderer>(sdl, platform.assets, platform.fonts)), frameTimes_(frameTimesFile) {
        renderer_->useEarlyPictures(std::move(early));
        if (frameTimes_.wanted() && !frameTimes_.ok())
            std::fprintf(stderr, "tarvoss: cannot write the frame times to %s; the game goes on without them\n",
                         frameTimesFile.c_str());
    }
    ~SdlWindow() override {
        if (std::string summary = frameTimes_.finish(); !summary.empty()) platform_.console.print(summary);
        renderer_.reset();  // its textures go before the SDL renderer that owns them
        SDL_DestroyRenderer(sdl_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    void run(const std::function<void()>& beforeStep) override;
    void quit() override { running_ = false; }
    void setStepsPerFrameCap(int cap) override { stepsCap_ = std::max(1, cap); }
    void setFastForward(int maxStepsPerFrame) override { fastSteps_ = std::max(1, maxStepsPerFrame); }

private:
    void handle(const SDL_Event& e);
    void handleWindowEvent(const SDL_WindowEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    Vec2 fromWindow(int x, int y) const;
    int fingerFor(SDL_FingerID id, bool allocate);
    void applyIdleTimer();
    void applyFullscreen();
    void applyTyping();
    void handleWheel(const SDL_MouseWheelEvent& e);
    void hoverAgain();
    void render(FrameTime& times);
    void present(const std::vector<SDL_Rect>& changed);
    double msSince(Uint64 counter) const {
        return static_cast<double>(SDL_GetPerformanceCounter() - counter) * 1000.0 /
               static_cast<double>(SDL_GetPerformanceFrequency());
    }

    Platform& platform_;
    SDL_Window* window_;
    SDL_Renderer* sdl_;
    std::unique_ptr<Renderer> renderer_;
    FrameTimeLog frameTimes_;
    bool running_ = false;
    bool mouseDown_ = false;
    bool mustRedraw_ = true;
    int stepsCap_ = 4;
    int fastSteps_ = 1;  // above 1: steps run on the frame's time budget, not the wall clock
    int idleTimerApplied_ = -1;
    int fullscreenApplied_ = -1;
    int typingApplied_ = -1;
    bool firstFramePresented_ = false;
    int quietSteps_ = 0;  // steps since the picture last changed
    bool dozing() const {
        return quietSteps_ >= kQuietStepsBeforeDozing && !mouseDown_ && fingers_.empty() && fastSteps_ <= 1 &&
               stepsCap_ >= kDozeSteps;
    }
    std::map<SDL_FingerID, int> fingers_;  // SDL finger -> our finger id (0 is the mouse)
};

void SdlWindow::run(const std::function<void()>& beforeStep) {
    running_ = true;
    const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    Uint64 last = SDL_GetPerformanceCounter();
    const Uint64 opened = last;
    double pendingMs = 0;
    std::uint64_t shown = 0;
    bool pumped = false;  // the wait just fetched what the system had
    while (running_) {
        SDL_Event e;
        if (!pumped) SDL_PumpEvents();
        pumped = false;
        while (running_ && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
        if (platform_.quitRequested()) running_ = false;
        if (!running_) break;

        Uint64 now = SDL_GetPerformanceCounter();
        const double frameAtMs = msSince(opened);
        pendingMs += static_cast<double>(now - last) / ticksPerMs;
        last = now;
        int steps = 0;
        if (fastSteps_ > 1 && pendingMs >= kStepMs) {
            // Fast forward: as many steps as leave the frame on time, up to the cap. The wall
            // clock owes nothing afterwards, so real time resumes without a catch-up burst.
            while (running_ && fastSteps_ > 1 && steps < fastSteps_ &&
                   (steps == 0 || static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerMs < kFastBudgetMs)) {
                if (beforeStep) beforeStep();
                platform_.stepFrame();
                ++steps;
            }
            pendingMs = 0;
        }
        while (running_ && pendingMs >= kStepMs && steps < stepsCap_) {
            if (beforeStep) beforeStep();
            platform_.stepFrame();
            pendingMs -= kStepMs;
            ++steps;
        }
        if (pendingMs >= kStepMs) pendingMs = std::fmod(pendingMs, kStepMs);  // too slow: drop, don't catch up
        if (platform_.quitRequested()) running_ = false;
        if (!running_) break;

        applyIdleTimer();
        applyFullscreen();
        applyTyping();
        std::uint64_t fingerprint = platform_.display.fingerprint();
        if (mustRedraw_ || fingerprint != shown) {
            FrameTime times{frameAtMs, steps, msSince(now)};
            render(times);
            frameTimes_.add(times);
            shown = fingerprint;
            mustRedraw_ = false;
            quietSteps_ = 0;
        } else {
            quietSteps_ += steps;
        }

        // Sleep until the next step is due (the next few, on a still screen) or an event comes.
        double wakeMs = dozing() ? kDozeSteps * kStepMs : kStepMs;
        double untilNext = wakeMs - pendingMs - static_cast<double>(SDL_GetPerformanceCounter() - last) / ticksPerMs;
        if (untilNext >= 1) {
            if (SDL_WaitEventTimeout(&e, static_cast<int>(std::ceil(untilNext)))) handle(e);
            pumped = true;
        }
    }
}

void SdlWindow::render(FrameTime& times) {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (mustRedraw_) renderer_->redrawEverything();
    const std::vector<SDL_Rect>& changed = platform_.drawStage([this](const Group& stage) -> const std::vector<SDL_Rect>& {
        return renderer_->draw(stage);
    });
    SDL_RenderFlush(sdl_);  // what SDL still holds queued is drawing too, not presenting
    times.drawMs = msSince(start);
    const Uint64 drawn = SDL_GetPerformanceCounter();
    present(changed);
    times.presentMs = msSince(drawn);
    if (!firstFramePresented_) {
        firstFramePresented_ = true;
        reportFirstFrame();
    }
}

// The software renderer draws into the window's own pixels, so only the part drawn again needs
// handing over; the whole picture goes as SDL would hand it.
void SdlWindow::present(const std::vector<SDL_Rect>& changed) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    const bool software = renderer_->software();
    const bool whole = changed.size() == 1 && changed[0].x == 0 && changed[0].y == 0 && changed[0].w == w && changed[0].h == h;
    if (!software || whole) {
        SDL_RenderPresent(sdl_);
        return;
    }
    if (!changed.empty()) SDL_UpdateWindowSurfaceRects(window_, changed.data(), static_cast<int>(changed.size()));
}

void SdlWindow::applyIdleTimer() {
    int wanted = platform_.idleTimer() ? 1 : 0;
    if (wanted == idleTimerApplied_) return;
    if (wanted) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
    idleTimerApplied_ = wanted;
}

void SdlWindow::applyFullscreen() {
    int wanted = platform_.fullscreen() ? 1 : 0;
    if (wanted == fullscreenApplied_) return;
    SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    fullscreenApplied_ = wanted;
    mustRedraw_ = true;
}

// Typed text comes only while a line is open, so a key that opens one types nothing into it.
void SdlWindow::applyTyping() {
    int wanted = platform_.input.typing() ? 1 : 0;
    if (wanted == typingApplied_) return;
    if (wanted) SDL_StartTextInput();
    else SDL_StopTextInput();
    typingApplied_ = wanted;
}

void SdlWindow::handleWheel(const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID || e.y == 0) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Vec2 p = fromWindow(x, y);
    int steps = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    platform_.input.wheel(p.x, p.y, steps);
}

// A still pointer rests on another screen point once the window changed its size.
void SdlWindow::hoverAgain() {
    if (mouseDown_ || SDL_GetMouseFocus() != window_) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    Vec2 p = fromWindow(x, y);
    platform_.input.hover(p.x, p.y);
}

Vec2 SdlWindow::fromWindow(int x, int y) const {
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    return Platform::screenPointOf(static_cast<float>(x), static_cast<float>(y), static_cast<float>(std::max(w, 1)),
                                   static_cast<float>(std::max(h, 1)));
}

int SdlWindow::fingerFor(SDL_FingerID id, bool allocate) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int free = 1;  // the smallest id not in use
    for (bool taken = true; taken; ) {
        taken = false;
        for (const auto& [sdlId, ours] : fingers_)
            if (ours == free) {
                taken = true;
                ++free;
            }
    }
    fingers_[id] = free;
    return free;
}

void SdlWindow::handle(const SDL_Event& e) {
    Input& input = platform_.input;
    switch (e.type) {
        case SDL_QUIT:  // a signal (Ctrl+C, a shutdown): nobody is there to answer a question
            platform_.requestQuit();
            break;
        case SDL_MOUSEWHEEL: handleWheel(e.wheel); break;
        case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: handleKey(e.key); break;
        case SDL_TEXTINPUT:
            if (input.typing()) input.text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            Vec2 p = fromWindow(e.button.x, e.button.y);
            input.touch(TouchPhase::Began, p.x, p.y, 0);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = fromWindow(e.motion.x, e.motion.y);
            if (mouseDown_) input.touch(TouchPhase::Moved, p.x, p.y, 0);
            else input.hover(p.x, p.y);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            Vec2 p = fromWindow(e.button.x, e.button.y);
            input.touch(TouchPhase::Ended, p.x, p.y, 0);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int finger = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            const Vec2 p = Platform::screenPointOf(e.tfinger.x, e.tfinger.y, 1, 1);
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            input.touch(phase, p.x, p.y, finger);
            break;
        }
        default: break;
    }
}

void SdlWindow::handleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:  // the close button: the game decides, as for Ctrl+Q
            platform_.input.key("quit", "down");
            platform_.input.key("quit", "up");
            break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            hoverAgain();
            mustRedraw_ = true;
            break;
        case SDL_WINDOWEVENT_LEAVE:  // the pointer points at nothing of ours any more
            if (!mouseDown_) platform_.input.hover(kPointerGone.x, kPointerGone.y);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: mustRedraw_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) {  // the button may come up where we can't see it
                mouseDown_ = false;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                Vec2 p = fromWindow(x, y);
                platform_.input.touch(TouchPhase::Cancelled, p.x, p.y, 0);
            }
            break;
        default: break;
    }
}

// The game's name for a key, or "" for a key it has no use for.
std::string keyNameOf(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK: return "back";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "enter";
        case SDLK_SPACE: return "space";
        case SDLK_TAB: return "tab";
        case SDLK_LEFT: return "left";
        case SDLK_RIGHT: return "right";
        case SDLK_UP: return "up";
        case SDLK_DOWN: return "down";
        default: break;
    }
    if (key.sym == SDLK_q && (key.mod & KMOD_CTRL)) return "quit";
    const bool letterOrDigit = (key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9);
    if (letterOrDigit && !(key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
        std::string letter(1, static_cast<char>(key.sym));
        if (isKeyName(letter)) return letter;
    }
    return "";
}

// A held arrow key keeps panning, as on any desktop; every other key acts once a press.
bool repeats(SDL_Keycode key) {
    return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN;
}

void SdlWindow::handleKey(const SDL_KeyboardEvent& e) {
    const bool erasing = e.keysym.sym == SDLK_BACKSPACE && platform_.input.typing();
    if (e.repeat && !repeats(e.keysym.sym) && !erasing) return;
    bool down = e.type == SDL_KEYDOWN;
    if (e.keysym.sym == SDLK_F11 && down) {
        platform_.setFullscreen(!platform_.fullscreen());  // for this run; the options keep the saved choice
        return;
    }
    std::string name = keyNameOf(e.keysym);
    if (erasing) name = "erase";
    if (!name.empty()) platform_.input.key(name, down ? "down" : "up");
}

// SDL falls back to an invisible off-screen display when it finds no real one; a game nobody
// can see is no window. Asked for by name (SDL_VIDEODRIVER, as tests do), it is allowed.
bool displayIsReal() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

// The name the graphics driver gives itself, with a GL renderer's context current ("" when
// it can't be asked).
std::string glRendererName() {
    constexpr unsigned kGlRenderer = 0x1F01;
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// GL drawn by the processor: no faster than SDL's own software renderer, and far heavier.
bool isSoftwareGl(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

// A graphics card shows itself as a DRM device; without one, a hardware renderer can't exist
// and is not even tried (trying costs a software GL's start-up and memory).
bool hasGraphicsDevice() {
    for (int i = 0; i < 8; ++i)
        if (access(("/dev/dri/renderD" + std::to_string(128 + i)).c_str(), R_OK | W_OK) == 0) return true;
    return false;
}

struct ChosenRenderer {
    SDL_Renderer* sdl = nullptr;
    std::string description;  // for the console
};

// SDL's software renderer, drawing straight into the window's own pixels: the picture is
// redrawn only when it changed, and a frame of a battle takes a few milliseconds.
ChosenRenderer softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the window's pixels, not a GL texture
    if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) return {software, "software"};
    return {};
}

ChosenRenderer acceleratedRenderer(SDL_Window* window, bool refuseSoftwareGl) {
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdl) return {};
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    std::string driver = info.name ? info.name : "?";
    std::string gpu = driver.rfind("opengl", 0) == 0 ? glRendererName() : "";
    if (refuseSoftwareGl && isSoftwareGl(gpu)) {
        SDL_DestroyRenderer(sdl);
        return {};
    }
    return {sdl, "accelerated (" + driver + (gpu.empty() ? "" : ", " + gpu) + ")"};
}

// SDL_RENDER_DRIVER (opengl, opengles2, software ...) still names a renderer outright.
ChosenRenderer createRenderer(SDL_Window* window, RendererChoice choice) {
    if (SDL_getenv("SDL_RENDER_DRIVER")) {
        if (SDL_Renderer* chosen = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC)) {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(chosen, &info);
            bool soft = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            return {chosen, std::string(soft ? "software" : "accelerated") + " (" + (info.name ? info.name : "?") + ")"};
        }
    }
    ChosenRenderer chosen;
    if (choice == RendererChoice::Accelerated) chosen = acceleratedRenderer(window, false);
    else if (choice == RendererChoice::Automatic && hasGraphicsDevice()) chosen = acceleratedRenderer(window, true);
    if (!chosen.sdl) {
        chosen = softwareRenderer(window);
        if (choice == RendererChoice::Accelerated) chosen.description += " (no accelerated renderer here)";
    }
    if (!chosen.sdl) chosen = {SDL_CreateRenderer(window, -1, 0), "whatever SDL had"};
    return chosen;
}

// The first screen's pictures in the set for the window's size, decoded from now on. A
// fullscreen window's size is not known yet, and a picture whose file turns out otherwise
// (another language) is simply decoded again when drawn.
std::unique_ptr<EarlyPictures> decodeFirstPictures(const Assets& assets, const WindowOptions& options) {
    if (options.fullscreen || options.firstPictures.empty()) return nullptr;
    const int scale = pictureScaleFor(pixelsPerPoint(static_cast<float>(options.width), static_cast<float>(options.height)));
    std::vector<std::filesystem::path> files;
    for (const std::string& name : options.firstPictures)
        if (auto file = assets.likelyDrawnPath(name, scale); !file.empty()) files.push_back(file);
    return std::make_unique<EarlyPictures>(std::move(files));
}

}  // namespace

std::unique_ptr<Window> Window::open(Platform& platform, const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<EarlyPictures> early = decodeFirstPictures(platform.assets, options);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is finger 0, not a touch as well
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // the close button asks in a battle
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail("cannot start the display");
    if (!displayIsReal()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (error) *error = "no display found (is DISPLAY set?); --headless runs without one";
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        auto result = fail("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return result;
    }
    ChosenRenderer chosen = createRenderer(window, options.renderer);
    SDL_Renderer* sdl = chosen.sdl;
    if (!sdl) {
        auto result = fail("cannot draw in the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return result;
    }
    platform.console.print("renderer: " + chosen.description);
    platform.setFullscreen(options.fullscreen);
    return std::make_unique<SdlWindow>(platform, window, sdl, options.frameTimesFile, std::move(early));
}

}  // namespace tv
