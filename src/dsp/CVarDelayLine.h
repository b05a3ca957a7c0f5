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
    // and commit it back after the block. The storage is the capacity rounded up to a power of
    // two, so that indices wrap with nMask; delays and taps never reach beyond the capacity, so
    // the output is that of a ring of exactly nCapacity samples. Invariant: nCapacity is 0
    // exactly when there is no buffer; every index lies in 0 .. nMask.
    struct Ring
    {
        float* pBuffer;
        unsigned nMask;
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

        // For runs that address the storage directly: the storage size, the contiguous
        // samples from an index to its end, where tap(t) reads after the next tick, and the
        // indices moved past n ticks.
        int size() const { return static_cast<int>(nMask + 1u); }
        int room(int index) const { return size() - index; }
        int tapIndex(int t) const { return static_cast<int>(wrap(nWrite, 1 - t)); }
        void advance(int n)
        {
            nRead = static_cast<int>(wrap(nRead, n));
            nWrite = static_cast<int>(wrap(nWrite, n));
        }

    private:
        unsigned wrap(int index, int offset) const
        {
            return (static_cast<unsigned>(index) + static_cast<unsigned>(offset)) & nMask;
        }
    };

    // Longest line allowed (64 MB of samples); a longer length is treated as a failed
    // allocation, so no value reaching a setter allocates without bound.
    static constexpr int kMaxLength = 1 << 24;
    // A line without a buffer: no delay, no crossfade, every index 0.
    static constexpr Ring kNoBuffer = {nullptr, 0u, 0, 0, 0, 0, 0, 0, 1.0f};

    CVarDelayLine() = default;
    CVarDelayLine(const CVarDelayLine&) = delete;
    CVarDelayLine& operator=(const CVarDelayLine&) = delete;
    ~CVarDelayLine() { release(); }

    // Allocates capacity zeroed samples; the delay equals the capacity.
    void init(int capacity);
    // A length of 0 or less is ignored. A length beyond the capacity reallocates and clears the
    // line and takes effect at once (beyond kMaxLength the line is left without a buffer);
    // otherwise the output crossfades over fadeLength samples
    // (cut to the capacity) from the old delay to the new one.
    void setLength(int length, int fadeLength);
    float tick(float x) { return m_ring.tick(x); }
    float tap(int t) const { return m_ring.tap(t); }
    // Silences the ring and ends a crossfade; the indices stay.
    void clear();
    // Frees the buffer; the line is then as one never initialised.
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
    Ring m_ring = kNoBuffer;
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
        nFadeFrom = static_cast<int>(wrap(nFadeFrom, 1));
        nRead = static_cast<int>(wrap(nRead, 1));
        if (++nFadeCount == nFadeLength)
        {
            nFadeLength = 0;
            nFadeCount = 0;
        }
    }
    else
    {
        y = pBuffer[nRead];
        nRead = static_cast<int>(wrap(nRead, 1));
    }
    pBuffer[nWrite] = x;
    nWrite = static_cast<int>(wrap(nWrite, 1));
    return y;
}

inline float CVarDelayLine::Ring::tap(int t) const
{
    // One unsigned comparison rejects t < 1 and t > nCapacity.
    if (static_cast<unsigned>(t) - 1u >= static_cast<unsigned>(nCapacity))
        return 0.0f;
    return pBuffer[wrap(nWrite, -t)];
}
