#pragma once

#include <vector>

// The demonstration signal: a few drum-like hits and a short tone in 5.1, channels in the order
// L, R, C, LFE, Ls, Rs, at the given rate. Deterministic.
std::vector<std::vector<float>> makeDemoSignal(int sampleRate);

// Level and decay of a rendering.
struct Loudness
{
    float peak; // largest magnitude of any channel
    double rms; // over all samples of all channels
};
Loudness measureLoudness(const std::vector<std::vector<float>>& channels);

// The reverberation time in seconds of an impulse response (the dry part already removed): the
// Schroeder decay of the energy summed over channels, fitted from -5 to -35 dB and extended to
// 60 dB. 0 when the decay does not reach -35 dB.
double reverberationTime(const std::vector<std::vector<float>>& wet, int sampleRate);
