// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/EarlyPictures.h"

#include <SDL_image.h>

#include "platform/Assets.h"

namespace tv {

EarlyPictures::EarlyPictures(std::vector<std::filesystem::path> files) {
    if (files.empty()) return;
    IMG_Init(IMG_INIT_PNG);  // here, once: it is not safe to start from two threads at a time
    for (auto& file : files) decoded_.emplace_back(std::move(file), nullptr);
    // An SDL thread, whose error messages and other thread-local state SDL frees when it ends.
    thread_ = SDL_CreateThread(
        [](void* self) {
            for (auto& [file, surface] : static_cast<EarlyPictures*>(self)->decoded_)
                if (Assets::headerPromisesPicture(file)) surface = IMG_Load(file.string().c_str());
            return 0;
        },
        "early pictures", this);
}

EarlyPictures::~EarlyPictures() {
    finish();
    for (auto& [file, surface] : decoded_) SDL_FreeSurface(surface);
}

void EarlyPictures::finish() {
    if (thread_) SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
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
