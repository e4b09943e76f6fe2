// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sound through SDL_mixer: effects decoded into memory, the music streamed.
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace tv {

// nullptr, with the reason in *error, when no audio device can be opened.
std::unique_ptr<AudioBackend> makeSdlAudio(std::string* error);

}  // namespace tv
