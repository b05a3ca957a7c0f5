#pragma once

#include "dsp/CLimitSamples.h"
#include "dsp/CLinearInterpolator.h"
#include "dsp/DelayClass.h"
#include "dsp/SmoothLog.h"
#include "engine/CAlgoBasis.h"
#include "engine/CReverbLanes.h"
#include "engine/CReverbTank.h"

#include <array>
#include <memory>

// The surround reverb: folds the inputs into one mono feed, runs a front, a surround and a
// centre tank on it, writes their outputs to the channels that carry those speaker roles,
// passes the LFE channel through and mixes the reverberation into the dry signal with a
// smoothed gain.
//
// Threads: one thread at a time. The setters and setRouting run between blocks, on the
// thread that processes. The engine allocates when it is made and never while it processes:
// no setter allocates, but for a PreDelay beyond 250 ms, which grows the tanks' lines.
class LumoReverbAlgo : public CAlgoBasis, public standardLib::CLimitSamples<float>
{
public:
    // Role slots of a role map: per slot, the channel that carries the role, or -1.
    enum RoleSlot
    {
        kSlotL = 0,
        kSlotR = 1,
        kSlotLs = 2,
        kSlotRs = 3,
        kSlotC = 4,
        kSlotLfe = 5,
        kNumSlots = 6,
    };

    // numIn equals numOut and lies in 2..6; sampleRate is a whole number of Hz.
    LumoReverbAlgo(int numIn, float sampleRate, int numOut, int blockSize);
    ~LumoReverbAlgo() override;

    using CAlgoBasis::getLatency;
    using CAlgoBasis::process;
    void resume() override;
    void suspend() override;
    void processBlock(float** in, float** out, int count) override;

    // The setters take the parameters' values. Each ignores a value that is not finite and
    // clamps the others to the bounds that keep the network stable and its lengths sane.
    void setPreDelay(float ms);     // 0..10000 ms
    void setTime(float position);   // 0..1, the position of Time in its range
    void setSize(float percent);    // 0..100
    void setDensity(float percent); // 0..100
    void setLoDamp(float dB);       // -47..47: the low shelf has no stable design beyond 47.5
    void setHiDamp(float dB);       // -47..47
    void setMix(float percent);     // 0..100

    // kNumSlots entries; an entry that names no channel of the engine counts as -1.
    void setRouting(const int* roleMap);

protected:
    void processChunk(float** in, float** out, int count) override;

private:
    // Silences the tanks and the surround pre-delay; lengths and settings stay.
    void silenceTails();
    // Applies change to the front, surround and centre tank, in that order, with the lanes
    // brought along.
    template <typename Change> void changeTanks(Change&& change);
    void processTanks(float* feed, float** routedOut, int count);
    // Hands the tanks' states to the lanes; false while the tanks are not in step.
    bool enterLanes();
    bool mixIsSteady() const;
    // The surround pre-delay in samples for Size in percent.
    int surroundDelay(float percent);
    void mixSteady(float s, const float* in, float* out, int count) const;
    void mixWetChannel(const float* in, float* out, int count);
    void copyDryChannel(const float* in, float* out, int count);

    standardLib::SmoothLog<float> m_mixSmoother;
    CReverbTank m_front;
    CReverbTank m_surround;
    CReverbTank m_centre;
    // While m_bLanes is set, the lanes hold the three tanks' samples and states.
    CReverbLanes m_lanes;
    bool m_bLanes = false;
    std::unique_ptr<float[]> m_pFeed;
    std::unique_ptr<float[]> m_pDelayedFeed; // the surround tank's feed
    std::array<int, kNumSlots> m_roleMap;
    DelayClass m_surroundDelay;
    bool m_bSurroundDelayValid; // its buffers exist; they are made with the engine
    CLinearInterpolator m_sizeToDelay;

    // Derived from the role map. The excluded channel stays out of the feed and the mix and
    // carries its input; the others, in channel order, feed the tanks and are mixed: a channel
    // a tank writes gets the wet mix, every other one a copy of its input.
    int m_nExcluded;
    std::array<int, kNumSlots - 1> m_mixedChannels;
    std::array<bool, kNumSlots> m_bTankWrites;
    std::array<int, kSlotLfe> m_tankChannels{}; // the channel of each tank output's slot
    // The mixed channels, those a tank writes (m_nNumWet of them) first.
    std::array<int, kNumSlots - 1> m_mixedWetFirst{};
    int m_nNumWet = 0;
    bool m_bFrontRuns;
    bool m_bSurroundRuns;
    bool m_bCentreRuns;
    bool m_bAllTanksRun;   // the lanes can run them
    float m_fDownmixScale; // 1 / (numIn - 1)
    float m_fMixScale;     // numIn - 1
};
