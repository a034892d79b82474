#pragma once
// Measures of the shipped sounds: levels of a decoded chunk and the header of a WAVE file.
#include <SDL_mixer.h>

#include <cstddef>
#include <string>

namespace zvtest {

// Levels of a chunk decoded to the mixer's 16-bit format.
struct Levels {
    double seconds = 0, peak = 0, headRms = 0, tailRms = 0;
    double leadingSilence = 0, trailingSilence = 0;  // seconds below -50 dB at either end
};

// `edgeSeconds` at either end give headRms and tailRms.
Levels measure(const Mix_Chunk* c, double edgeSeconds, int rate, int channels);

// Header fields of a RIFF WAVE file.
struct WavFormat {
    bool ok = false;
    int format = 0, channels = 0, rate = 0, bits = 0;
    size_t dataBytes = 0;
};

WavFormat readWavFormat(const std::string& bytes);

}  // namespace zvtest
