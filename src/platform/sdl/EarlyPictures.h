// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first screen's largest pictures, decoded on a thread of their own while the window
// opens: decoding a 2x menu background takes as long as opening the window, and the first
// frame waited for both one after the other.
#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/DecodingThread.h"

namespace tv {

class EarlyPictures {
public:
    // Starts decoding the files (those whose header promises a picture the game can load).
    explicit EarlyPictures(std::vector<std::filesystem::path> files);
    ~EarlyPictures();
    EarlyPictures(const EarlyPictures&) = delete;
    EarlyPictures& operator=(const EarlyPictures&) = delete;

    // The decoded picture of this file, once it is decoded (the others may still be under way),
    // for the caller to free; nullptr when it was not among them (or could not be decoded).
    SDL_Surface* take(const std::filesystem::path& file);

private:
    struct Picture {
        std::filesystem::path file;
        SDL_Surface* surface = nullptr;
        DecodingThread::Ticket ticket = 0;
    };

    std::vector<Picture> pictures_;  // filled before the thread starts; only surfaces change after
    DecodingThread decoder_{"early pictures"};
};

}  // namespace tv
