#include "dsp/CVarDelayLine.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

void CVarDelayLine::init(int capacity)
{
    release();
    setLength(capacity, 0);
}

void CVarDelayLine::reserve(int maxLength)
{
    if (m_ring.pBuffer == nullptr || maxLength <= m_nStorage || maxLength > kMaxLength)
        return;
    const unsigned size = std::bit_ceil(static_cast<unsigned>(maxLength));
    float* storage = new (std::nothrow) float[size]();
    if (storage == nullptr)
        return;
    std::copy_n(m_ring.pBuffer, m_ring.size(), storage);
    delete[] m_ring.pBuffer;
    m_ring.pBuffer = storage;
    m_nStorage = static_cast<int>(size);
}

void CVarDelayLine::setLength(int length, int fadeLength)
{
    if (length <= 0)
        return;
    Ring& r = m_ring;
    if (length > r.nCapacity)
    {
        const unsigned size = std::bit_ceil(static_cast<unsigned>(std::min(length, kMaxLength)));
        if (length > kMaxLength || size > static_cast<unsigned>(m_nStorage))
        {
            delete[] r.pBuffer;
            r.pBuffer = length <= kMaxLength ? new (std::nothrow) float[size]() : nullptr;
            m_nStorage = r.pBuffer != nullptr ? static_cast<int>(size) : 0;
        }
        else
            std::fill_n(r.pBuffer, size, 0.0f); // grows within the storage, silent as new
        r.nFadeLength = 0;
        if (r.pBuffer == nullptr)
        {
            r.nMask = 0u;
            r.nCapacity = 0;
            r.nWrite = r.nRead = r.nFadeFrom = 0;
            return;
        }
        r.nMask = size - 1u;
        r.nCapacity = length;
        // The write index is below the old storage size, so it stays valid; the delay is the
        // whole new capacity.
        r.nRead = static_cast<int>((static_cast<unsigned>(r.nWrite) - length) & r.nMask);
        return;
    }
    r.nFadeFrom = r.nRead;
    r.nRead = static_cast<int>((static_cast<unsigned>(r.nWrite) - length) & r.nMask);
    r.nFadeLength = std::min(std::max(fadeLength, 0), r.nCapacity);
    r.fFadeStep = r.nFadeLength > 0 ? 1.0f / static_cast<float>(r.nFadeLength) : 1.0f;
    if (r.nRead == r.nFadeFrom)
        r.nFadeLength = 0;
    // A crossfade resumes at the progress of the one it interrupts; one that is already past
    // its new end completes at once rather than weighting beyond 1.
    if (r.nFadeLength != 0 && r.nFadeCount >= r.nFadeLength)
    {
        r.nFadeLength = 0;
        r.nFadeCount = 0;
    }
}

void CVarDelayLine::clear()
{
    // All bits 0 is the float 0; one memset, which instrumented builds do not slow down.
    if (m_ring.pBuffer != nullptr)
        std::memset(m_ring.pBuffer, 0, sizeof(float) * (m_ring.nMask + 1u));
    m_ring.nFadeLength = 0;
}

void CVarDelayLine::release()
{
    delete[] m_ring.pBuffer;
    m_ring = kNoBuffer;
    m_nStorage = 0;
}

int CVarDelayLine::getLength() const
{
    if (m_ring.nCapacity == 0)
        return 0;
    const unsigned d = (static_cast<unsigned>(m_ring.nWrite) - m_ring.nRead) & m_ring.nMask;
    return d == 0u ? static_cast<int>(m_ring.nMask + 1u) : static_cast<int>(d);
}

void CVarDelayLine::commit(const Ring& ring)
{
    m_ring.nWrite = ring.nWrite;
    m_ring.nRead = ring.nRead;
    m_ring.nFadeFrom = ring.nFadeFrom;
    m_ring.nFadeLength = ring.nFadeLength;
    m_ring.nFadeCount = ring.nFadeCount;
    m_ring.fFadeStep = ring.fFadeStep;
}
