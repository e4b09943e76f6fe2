// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MP3 encoding through LAME, with the encoder-delay tag that lets players loop without a gap.
#include <cstdint>
#include <vector>

#include "Synth.h"

namespace assetgen {

std::vector<std::uint8_t> encodeMono(const Samples& mono, int kbps);
std::vector<std::uint8_t> encodeStereo(const Samples& left, const Samples& right, int kbps);

}  // namespace assetgen
