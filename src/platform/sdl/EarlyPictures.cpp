// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/EarlyPictures.h"

#include <SDL_image.h>

#include "platform/Assets.h"

namespace tv {

EarlyPictures::EarlyPictures(std::vector<std::filesystem::path> files) {
    if (files.empty()) return;
    IMG_Init(IMG_INIT_PNG);  // here, once: it is not safe to start from two threads at a time
    for (auto& file : files) decoded_.emplace_back(std::move(file), nullptr);
    thread_ = std::thread([this] {
        for (auto& [file, surface] : decoded_)
            if (Assets::headerPromisesPicture(file)) surface = IMG_Load(file.string().c_str());
        SDL_TLSCleanup();  // SDL keeps a thread's error text until told: this thread is not SDL's
    });
}

EarlyPictures::~EarlyPictures() {
    finish();
    for (auto& [file, surface] : decoded_) SDL_FreeSurface(surface);
}

void EarlyPictures::finish() {
    if (thread_.joinable()) thread_.join();
}

SDL_Surface* EarlyPictures::take(const std::filesystem::path& file) {
    for (auto& [decodedFile, surface] : decoded_)
        if (decodedFile == file) {
            finish();
            return std::exchange(surface, nullptr);
        }
    return nullptr;
}

}  // namespace tv
