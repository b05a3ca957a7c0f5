#pragma once

#include "dsp/FloatLanes.h"
#include "engine/CBiquad.h"
#include "engine/ReverbNetwork.h"

#include <memory>

class CReverbTank;
class CVarDelayLine;

// The engine's three tanks run in the lanes of one register: lane 0 the front tank (mono in,
// stereo out), lane 1 the surround tank (likewise, on the delayed feed), lane 2 the centre tank
// (mono), lane 3 idle. The tanks always share lengths, taps, coefficients and crossfades, so
// one network over FloatLanes computes each tank's output exactly, bit for bit, and a delay
// line stores the lanes of one time step side by side.
//
// While the lanes run they hold the tanks' samples and states; the tanks keep their settings,
// and their indices whenever commitIndices has brought them up to date. pack takes the tanks'
// states into the lanes, unpack hands them back.
//
// Audio thread only. follow allocates when a tank's line reallocated (its storage changed);
// nothing else allocates.
class CReverbLanes : public ReverbNetworkLayout
{
public:
    enum Lane
    {
        kFront,
        kSurround,
        kCentre,
        kNumTanks
    };
    using Tanks = CReverbTank* const (&)[kNumTanks];

    CReverbLanes() = default;
    CReverbLanes(const CReverbLanes&) = delete;
    CReverbLanes& operator=(const CReverbLanes&) = delete;

    // Takes the indices, crossfades and settings of tank after a setter, and as much storage
    // for every line as the tank's; a line that grew starts silent, as the tank's own did. False
    // when the lanes cannot run the tanks (a line without storage).
    bool follow(const CReverbTank& tank);
    // Takes the tanks' samples and states. False, leaving the tanks as they are, when they are
    // not in step (a crossfade of one tank stopped at another point) or the storage does not
    // fit.
    bool pack(Tanks tanks);
    // Hands samples, states and indices back to the tanks.
    void unpack(Tanks tanks);
    // Brings the tanks' indices and crossfades up to date, so that their setters act on them.
    void commitIndices(Tanks tanks);
    // Silences every line and state, as the tanks' reset does; the indices stay.
    void clear();

    // One chunk: feed and delayed (the surround tank's feed) in; out: front left and right,
    // surround left and right, centre.
    void process(const float* feed, const float* delayed, float* const out[5], int count);

private:
    using Lanes = FloatLanes;
    using Network = ReverbNetwork<FloatLanes>;
    // The input shelves of the three tanks.
    struct Shelves
    {
        CBiquad::CoefficientsOf<Lanes> lo;
        CBiquad::CoefficientsOf<Lanes> hi;
        CBiquad::StateOf<Lanes> loState;
        CBiquad::StateOf<Lanes> hiState;
    };

    template <bool Plain, bool Local>
    void run(const float* feed, const float* delayed, float* const out[5], int done, int k,
             int stretchAt);
    static const CVarDelayLine& lineOf(const CReverbTank& tank, int r);
    // follow without allocating: false when the storage does not fit the tank's lines.
    bool takeSettings(const CReverbTank& tank);
    template <bool Plain>
    void runSamples(Network& n, Shelves& f, const float* feed, const float* delayed,
                    float* const out[5], int done, int k, int stretchAt) const;
    // Moves the rings' indices past the part of the stretch already run.
    void settle();

    Network m_net = {};
    std::unique_ptr<Lanes[]> m_storage[kNumRings];
    // Samples (time steps) of each ring's storage: that of the front tank's line.
    int m_nStorage[kNumRings] = {};
    Shelves m_shelves = {};
    Lanes m_wet = 0.0f;
    Lanes m_dry = 0.0f;
    bool m_bPlain = false;
    // A plain run addresses its stretch: m_stretch is valid for m_nStretchLeft more samples
    // from m_nStretchAt on; the rings' indices stand at the stretch's start.
    Network::Stretch m_stretch = {};
    int m_nStretchAt = 0;
    int m_nStretchLeft = 0;
};
