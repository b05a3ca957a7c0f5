#pragma once

// A single-channel ring delay whose length can change while audio runs: a change crossfades
// linearly from the old read position to the new one. Lengths, indices and counts are samples.
//
// Audio thread only. tick, tap and clear never allocate; setLength allocates only when the line
// grows beyond its capacity. Without a buffer (not initialised, released or a failed
// allocation) tick passes its input through and tap answers 0.
class CVarDelayLine
{
public:
    // The ring and its indices as a plain value, so that a process loop can keep it in locals
    // and commit it back after the block. Invariant: nCapacity is 0 exactly when there is no
    // buffer; every index lies in 0 .. nCapacity - 1.
    struct Ring
    {
        float* pBuffer;
        int nCapacity;
        int nWrite;
        int nRead;
        int nFadeFrom;   // read position before the last length change
        int nFadeLength; // 0: no crossfade in progress
        int nFadeCount;  // crossfade samples already produced
        float fFadeStep; // 1 / nFadeLength

        // Reads before it writes, so a delay of L gives the input of L ticks earlier.
        float tick(float x);
        // The sample t positions before the write index; after tick, tap(1) is the sample just
        // written. A distance outside 1 .. nCapacity is not read and answers 0.
        float tap(int t) const;
    };

    CVarDelayLine() = default;
    CVarDelayLine(const CVarDelayLine&) = delete;
    CVarDelayLine& operator=(const CVarDelayLine&) = delete;
    ~CVarDelayLine() { release(); }

    // Allocates capacity zeroed samples; the delay equals the capacity.
    void init(int capacity);
    // A length of 0 or less is ignored. A length beyond the capacity reallocates and clears the
    // line and takes effect at once; otherwise the output crossfades over fadeLength samples
    // (cut to the capacity) from the old delay to the new one.
    void setLength(int length, int fadeLength);
    float tick(float x) { return m_ring.tick(x); }
    float tap(int t) const { return m_ring.tap(t); }
    // Silences the ring and ends a crossfade; the indices stay.
    void clear();
    void release();

    bool hasBuffer() const { return m_ring.nCapacity > 0; }
    int getCapacity() const { return m_ring.nCapacity; }
    // The delay in samples that the line converges to; 0 without a buffer.
    int getLength() const;
    bool isFading() const { return m_ring.nFadeLength != 0; }

    const Ring& ring() const { return m_ring; }
    // Takes back the indices and crossfade state of a ring copied with ring(); the buffer and
    // the capacity are the line's own and stay.
    void commit(const Ring& ring);

private:
    Ring m_ring = {nullptr, 0, 0, 0, 0, 0, 0, 1.0f};
};

inline float CVarDelayLine::Ring::tick(float x)
{
    if (nCapacity <= 1)
        return x;
    float y;
    if (nFadeLength != 0)
    {
        const float w = static_cast<float>(nFadeCount) * fFadeStep;
        y = (1.0f - w) * pBuffer[nFadeFrom] + w * pBuffer[nRead];
        nFadeFrom = nFadeFrom + 1 == nCapacity ? 0 : nFadeFrom + 1;
        nRead = nRead + 1 == nCapacity ? 0 : nRead + 1;
        if (++nFadeCount == nFadeLength)
        {
            nFadeLength = 0;
            nFadeCount = 0;
        }
    }
    else
    {
        y = pBuffer[nRead];
        nRead = nRead + 1 == nCapacity ? 0 : nRead + 1;
    }
    pBuffer[nWrite] = x;
    nWrite = nWrite + 1 == nCapacity ? 0 : nWrite + 1;
    return y;
}

inline float CVarDelayLine::Ring::tap(int t) const
{
    // One unsigned comparison rejects t < 1 and t > nCapacity.
    if (static_cast<unsigned>(t) - 1u >= static_cast<unsigned>(nCapacity))
        return 0.0f;
    const int i = nWrite - t;
    return pBuffer[i < 0 ? i + nCapacity : i];
}
