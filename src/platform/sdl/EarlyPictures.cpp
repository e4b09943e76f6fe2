// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sdl/EarlyPictures.h"

#include <SDL_image.h>

#include <utility>

#include "platform/Assets.h"

namespace tv {

// Decodes a list of pictures on a DecodingThread and hands each surface out once. pictures_ has
// its full size before the first job is queued, because each job keeps a reference to its element.
EarlyPictures::EarlyPictures(std::vector<std::filesystem::path> files) {
    if (files.empty()) return;
    IMG_Init(IMG_INIT_PNG);  // here, once: it is not safe to start from two threads at a time
    pictures_.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) pictures_[i].file = std::move(files[i]);
    for (Picture& picture : pictures_)
        picture.ticket = decoder_.add([&picture] {
            if (Assets::headerPromisesPicture(picture.file)) picture.surface = IMG_Load(picture.file.string().c_str());
        });
}

EarlyPictures::~EarlyPictures() {
    // Has to come before the freeing, as the job under way may still be storing its surface.
    decoder_.stop();
    for (Picture& picture : pictures_) SDL_FreeSurface(picture.surface);
}

SDL_Surface* EarlyPictures::take(const std::filesystem::path& file) {
    for (Picture& picture : pictures_)
        if (picture.file == file) {
            decoder_.waitFor(picture.ticket);
            // Leaves nullptr behind, so the destructor does not free what the caller now owns.
            return std::exchange(picture.surface, nullptr);
        }
    return nullptr;
}

}  // namespace tv
