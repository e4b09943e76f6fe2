// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SHA-256 and HMAC-SHA256, small and self-contained: the codes that authenticate a seat's
// events. Checked against the published test vectors.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvoss::net {

using Digest = std::array<std::uint8_t, 32>;

Digest sha256(std::string_view data);
Digest hmacSha256(std::string_view key, std::string_view message);

std::string toHex(const Digest& digest);
// Compares two texts in a time that depends only on their lengths, so that a code being
// checked leaks nothing about how much of it was right.
bool sameInConstantTime(std::string_view a, std::string_view b);

}  // namespace tarvoss::net
