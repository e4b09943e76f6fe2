// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A real window: the 854 x 480 screen stretched to fill it in both directions, resizable,
// F11 or --fullscreen for the whole display. Mouse and fingers become touches, Escape,
// Backspace and the Android back key become "back" (Backspace is "erase" while a line of text is
// typed, and the typed text goes to the input as text).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace tv {

// Automatic: the graphics card's renderer where there is a real one, SDL's software renderer
// otherwise (a software GL, as under Xvfb, costs far more memory and time than it saves).
enum class RendererChoice { Automatic, Software, Accelerated };

struct WindowOptions {
    bool fullscreen = false;
    RendererChoice renderer = RendererChoice::Automatic;
    int width = 854, height = 480;  // as it opens
    std::string frameTimesFile;     // where each drawn frame's times go ("" for nowhere)
    // Pictures the first screen shows, decoded while the window opens.
    std::vector<std::string> firstPictures;
    std::string title = "Tarvoss";
};

class Window {
public:
    // nullptr and a message in *error when no display can be opened.
    static std::unique_ptr<Window> open(Platform& platform, const WindowOptions& options, std::string* error);
    virtual ~Window() = default;
    // Runs until the window is closed or quit() is called. Each rendered frame runs whole
    // game steps from an accumulator (at most stepsPerFrameCap), sleeps until the next frame
    // or event, and redraws only when the picture changed. beforeStep runs before each step.
    virtual void run(const std::function<void()>& beforeStep) = 0;
    virtual void quit() = 0;
    // Up to this many steps may run in one rendered frame (4 normally; more while a
    // computer's turn runs behind its cover).
    virtual void setStepsPerFrameCap(int cap) = 0;
    // Fast forward: while above 1, each rendered frame runs as many steps as fit in the frame's
    // time, up to this many, instead of following the wall clock. 1 is real time again, from
    // the very next step. Game time is the same either way; only wall time shrinks.
    virtual void setFastForward(int maxStepsPerFrame) = 0;
};

}  // namespace tv
