#pragma once

// The ring of a variable delay line and its indices as a plain value over a sample type (a
// float, or lanes that hold one sample of several lines at the same time step), so that a
// process loop can keep it in locals and commit it back after the block. The storage is the
// capacity rounded up to a power of two, so that indices wrap with nMask; delays and taps never
// reach beyond the capacity, so the output is that of a ring of exactly nCapacity samples.
// Invariant: nCapacity is 0 exactly when there is no buffer; every index lies in 0 .. nMask.
template <typename Sample> struct DelayRing
{
    Sample* pBuffer;
    unsigned nMask;
    int nCapacity;
    int nWrite;
    int nRead;
    int nFadeFrom;   // read position before the last length change
    int nFadeLength; // 0: no crossfade in progress
    int nFadeCount;  // crossfade samples already produced
    float fFadeStep; // 1 / nFadeLength

    // Reads before it writes, so a delay of L gives the input of L ticks earlier. A ring of one
    // sample or none passes its input through.
    Sample tick(Sample x)
    {
        if (nCapacity <= 1)
            return x;
        Sample y;
        if (nFadeLength != 0)
        {
            const float w = static_cast<float>(nFadeCount) * fFadeStep;
            y = Sample(1.0f - w) * pBuffer[nFadeFrom] + Sample(w) * pBuffer[nRead];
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
    // The sample t positions before the write index; after tick, tap(1) is the sample just
    // written. A distance outside 1 .. nCapacity is not read and answers 0.
    Sample tap(int t) const
    {
        // One unsigned comparison rejects t < 1 and t > nCapacity.
        if (static_cast<unsigned>(t) - 1u >= static_cast<unsigned>(nCapacity))
            return Sample(0.0f);
        return pBuffer[wrap(nWrite, -t)];
    }

    // For runs that address the storage directly: the storage size, the contiguous samples
    // from an index to its end, where tap(t) reads after the next tick, and the indices moved
    // past n ticks.
    int size() const { return static_cast<int>(nMask + 1u); }
    int room(int index) const { return size() - index; }
    int tapIndex(int t) const { return static_cast<int>(wrap(nWrite, 1 - t)); }
    void advance(int n)
    {
        nRead = static_cast<int>(wrap(nRead, n));
        nWrite = static_cast<int>(wrap(nWrite, n));
    }
    // The same indices and crossfade state; the storage is not compared.
    bool sameIndices(const DelayRing& o) const
    {
        return nMask == o.nMask && nCapacity == o.nCapacity && nWrite == o.nWrite &&
               nRead == o.nRead && nFadeFrom == o.nFadeFrom && nFadeLength == o.nFadeLength &&
               nFadeCount == o.nFadeCount && fFadeStep == o.fFadeStep;
    }

    unsigned wrap(int index, int offset) const
    {
        return (static_cast<unsigned>(index) + static_cast<unsigned>(offset)) & nMask;
    }
};
