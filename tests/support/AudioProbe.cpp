/*
 * Works out loudness and silence from the decoded 16-bit samples of a chunk, and separately walks
 * the chunks of a WAVE file's bytes to read its format. Levels are fractions of full scale, and
 * sample indexes count interleaved channels.
 */
#include "support/AudioProbe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zvtest {

Levels measure(const Mix_Chunk* c, double edgeSeconds, int rate, int channels) {
    Levels l;
    const auto* s = reinterpret_cast<const int16_t*>(c->abuf);
    const size_t ch = size_t(channels);
    const size_t frames = c->alen / (2 * ch);
    l.seconds = double(frames) / rate;
    for (size_t i = 0; i < frames * ch; ++i) l.peak = std::max(l.peak, std::abs(double(s[i])) / 32768.0);
    // Capped at the sound's length, so for a short sound the head and tail windows overlap instead
    // of running past the buffer.
    const size_t edge = std::min(frames, size_t(edgeSeconds * rate));
    auto rms = [&](size_t from) {
        double sum = 0;
        for (size_t i = from * ch; i < (from + edge) * ch; ++i) sum += double(s[i]) * s[i];
        return edge ? std::sqrt(sum / double(edge * ch)) / 32768.0 : 0.0;
    };
    l.headRms = rms(0);
    l.tailRms = rms(frames - edge);
    auto loud = [&](size_t frame) {
        // 100 / 32768 is about -50 dB; one channel above it makes the frame loud.
        for (size_t k = 0; k < ch; ++k)
            if (std::abs(s[frame * ch + k]) > 100) return true;
        return false;
    };
    size_t a = 0, b = frames;
    while (a < frames && !loud(a)) ++a;
    while (b > a && !loud(b - 1)) --b;
    l.leadingSilence = double(a) / rate;
    // In a fully silent chunk a reaches frames, so all of it counts as leading silence and none as
    // trailing.
    l.trailingSilence = double(frames - b) / rate;
    return l;
}

WavFormat readWavFormat(const std::string& b) {
    WavFormat f;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return f;
    auto u16 = [&](size_t at) { return int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    auto u32 = [&](size_t at) { return size_t(u16(at)) | size_t(u16(at + 2)) << 16; };
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t len = u32(at + 4);
        if (id == "fmt " && at + 24 <= b.size()) {
            f.format = u16(at + 8);
            f.channels = u16(at + 10);
            f.rate = int(u32(at + 12));
            f.bits = u16(at + 22);
            fmt = true;
        } else if (id == "data") {
            f.dataBytes = len;
            // Valid only if the format chunk came before the data.
            f.ok = fmt;
            return f;
        }
        // RIFF pads odd-sized chunks to an even length: a 5-byte chunk advances 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    return f;
}

}  // namespace zvtest
