#pragma once

#include "dsp/DelayRing.h"

// A single-channel ring delay whose length can change while audio runs: a change crossfades
// linearly from the old read position to the new one. Lengths, indices and counts are samples.
//
// Audio thread only. tick, tap and clear never allocate; setLength allocates only when the line
// grows beyond its storage, which reserve sets aside in advance. Without a buffer (not
// initialised, released or a failed allocation) tick passes its input through and tap answers 0.
class CVarDelayLine
{
public:
    using Ring = DelayRing<float>;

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
    // Sets aside storage for lengths up to maxLength, so that setLength never allocates for
    // them; samples, indices and output stay as they are. Not on the audio thread. A line
    // without a buffer, or a maxLength beyond kMaxLength, is left as it is.
    void reserve(int maxLength);
    // A length of 0 or less is ignored. A length beyond the capacity clears the line, grows it
    // (reallocating only beyond the storage) and takes effect at once (beyond kMaxLength the
    // line is left without a buffer); otherwise the output crossfades over fadeLength samples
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
    // Samples allocated: the ring's storage and what reserve set aside; 0 without a buffer.
    int getStorage() const { return m_nStorage; }
    // The delay in samples that the line converges to; 0 without a buffer.
    int getLength() const;
    bool isFading() const { return m_ring.nFadeLength != 0; }

    const Ring& ring() const { return m_ring; }
    // Takes back the indices and crossfade state of a ring copied with ring(); the buffer and
    // the capacity are the line's own and stay.
    void commit(const Ring& ring);

private:
    Ring m_ring = kNoBuffer;
    int m_nStorage = 0; // a power of two at least m_ring.size() while there is a buffer
};
