#pragma once

#include "dsp/CVarDelayLine.h"
#include "engine/CAllpass.h"
#include "engine/CBiquad.h"
#include "engine/COnePole.h"
#include "engine/ReverbNetwork.h"

// One plate-style reverberation network: input shelves, two diffusers, a figure-of-eight tank
// of two halves (allpass, line, lowpass, allpass, line), ten output taps combined into signals
// A and B, one pre-delay line each, and the dry input added to the output.
//
// Delay lengths are defined for 44.1 kHz and scaled by sampleRate / 44100 and the size factor;
// lengths change only through the setters and crossfade over 1024 samples.
//
// Audio thread only, but for reserve; the setters run on it before a block. Processing never
// allocates; setSize and setPreDelay allocate only when a line must grow beyond its storage.
// An owner that calls reserve with the largest values it sets keeps them from allocating.
class CReverbTank : public ReverbNetworkLayout
{
public:
    // numInputs 1 or 2 (anything but 1 means two), numOutputs 1 or 2. sampleRate in Hz.
    CReverbTank(int sampleRate, int numInputs, int numOutputs);
    CReverbTank(const CReverbTank&) = delete;
    CReverbTank& operator=(const CReverbTank&) = delete;

    // Storage for every line up to its length at size v (as setSize takes it) and at a
    // pre-delay of ms; the tank sounds as before. Not on the audio thread.
    void reserve(float v, float ms);
    // Both pre-delay lines become trunc(sampleRate ms / 1000) + 1 samples.
    void setPreDelay(float ms);
    // t in 0..1; recomputes the decay.
    void setTime(float t);
    // The size factor becomes (v - 0.2) 1.5 + 0.3; taps change at once, lines crossfade.
    void setSize(float v);
    // Multiplier of the diffuser coefficients.
    void setDensity(float d);
    void setLoDamp(float dB);
    void setHiDamp(float dB);
    // wet = 0.5 g, dry = 1.
    void setWet(float g);
    // Silences every state and line; lengths, taps and coefficients stay.
    void reset();
    // Mono: in[0] -> out[0]; mono-in stereo-out: in[0] -> out[0], out[1]; two inputs: in[0],
    // in[1] -> out[0], out[1]. The input arrays must not be the output arrays.
    void process(float** in, float** out, int count);

    float getDecay() const { return m_fDecay; }
    float getSize() const { return m_fSize; }
    float getWet() const { return m_fWet; }
    float getDry() const { return m_fDry; }
    int getTap(Tap t) const { return m_nTaps[t]; }
    const CVarDelayLine& getLine(Line l) const { return m_lines[l]; }
    const CAllpass& getAllpass(Allpass a) const { return m_allpasses[a]; }
    const CVarDelayLine& getOutDelayA() const { return m_outDelayA; }
    const CVarDelayLine& getOutDelayB() const { return m_outDelayB; }

private:
    friend class CReverbLanes;
    using Network = ReverbNetwork<float>;
    using Variant = void (CReverbTank::*)(Network&, float**, float**, int);

    template <bool Plain> void processMono(Network& n, float** in, float** out, int count);
    template <bool Plain> void processMonoToStereo(Network& n, float** in, float** out, int count);
    template <bool Plain> void processStereo(Network& n, float** in, float** out, int count);
    void updateDecay();
    static float sizeFactor(float v) { return (v - 0.2f) * 1.5f + 0.3f; }
    int preDelayLength(float ms) const;
    Network load() const;
    void store(const Network& n);

    int m_nSampleRate;
    float m_fRateFactor; // sampleRate / 44100
    CVarDelayLine m_lines[kNumLines];
    CVarDelayLine m_outDelayA;
    CVarDelayLine m_outDelayB;
    CAllpass m_allpasses[kNumAllpasses];
    COnePole m_lowpassA;
    COnePole m_lowpassB;
    CBiquad m_loShelf;
    CBiquad m_hiShelf;
    CBiquad m_loShelf2;
    CBiquad m_hiShelf2;
    float m_fFeedbackA = 0.0f;
    float m_fFeedbackB = 0.0f;
    float m_fWet = 0.5f;
    float m_fDry = 1.0f;
    float m_fDecay = 0.95f;
    float m_fSize = 0.8f;
    float m_fTime = 0.6f;
    float m_fDensity = 1.0f;
    int m_nTaps[kNumTaps];
    int m_nLineLength[kNumLines];          // base length x rate factor
    float m_fAllpassLength[kNumAllpasses]; // base length x rate factor
    Variant m_variants[2];                 // general, plain
};
