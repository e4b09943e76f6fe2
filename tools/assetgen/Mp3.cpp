// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mp3.h"

#include <lame/lame.h>

#include <stdexcept>

namespace assetgen {

namespace {

// Encodes one or two channels of float samples to an MP3 held in memory, in the order LAME needs:
// set up, feed in chunks, flush, fetch the Info tag, close. A null right channel selects mono. The
// encoder handle is a plain C resource, so the error paths close it before throwing.
std::vector<std::uint8_t> encode(const Samples& left, const Samples* right, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, right ? 2 : 1);
    lame_set_mode(gf, right ? JOINT_STEREO : MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);  // the Info tag carries the encoder delay and padding
    // With no ID3 tag written in front, the reserved Info frame sits at offset 0 of the output,
    // which the copy at the end relies on.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        throw std::runtime_error("lame_init_params failed");
    }
    std::vector<std::uint8_t> out;
    const int chunk = 8192;
    // LAME's documented worst case for one call, here 1.25 * 8192 + 7200 = 17440 bytes.
    std::vector<unsigned char> buffer(std::size_t(1.25 * chunk + 7200));
    for (std::size_t pos = 0; pos < left.size(); pos += chunk) {
        int n = int(std::min<std::size_t>(chunk, left.size() - pos));
        int bytes = right ? lame_encode_buffer_ieee_float(gf, left.data() + pos, right->data() + pos, n, buffer.data(),
                                                          int(buffer.size()))
                          : lame_encode_buffer_ieee_float(gf, left.data() + pos, nullptr, n, buffer.data(),
                                                          int(buffer.size()));
        if (bytes < 0) {
            lame_close(gf);
            throw std::runtime_error("lame encoding failed");
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    int bytes = lame_encode_flush(gf, buffer.data(), int(buffer.size()));
    if (bytes > 0) out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    // Rewrite the first frame, which LAME reserved for the Info tag.
    std::vector<unsigned char> tag(4096);
    // The tag is complete only after the flush, and must be fetched while the encoder is still
    // open.
    std::size_t tagBytes = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tagBytes > 0 && tagBytes <= out.size()) std::copy(tag.begin(), tag.begin() + long(tagBytes), out.begin());
    lame_close(gf);
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeMono(const Samples& mono, int kbps) { return encode(mono, nullptr, kbps); }

std::vector<std::uint8_t> encodeStereo(const Samples& left, const Samples& right, int kbps) {
    // encode takes its sample count from the left channel alone, so a shorter right one would be
    // read past its end.
    if (left.size() != right.size()) throw std::runtime_error("channels differ in length");
    return encode(left, &right, kbps);
}

}  // namespace assetgen
