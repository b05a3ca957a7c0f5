/*
 * Delays each channel by m_nDelay samples. A channel's buffer has room for m_nStorage +
 * m_nMaxBlock samples, and the latest m_nDelay inputs, its history, begin at the index in
 * m_pStarts. process emits the history ahead of the new input and leaves the newest samples as the
 * next history. Changing the storage means free, then the new sizes, then allocate, which also
 * silences the history.
 */
#include "dsp/DelayClass.h"

#include "dsp/SampleCopy.h"

#include <algorithm>
#include <cstring>
#include <new>

DelayClass::DelayClass(int numChannels, int delay, int maxBlock)
    : m_nNumChannels(std::max(numChannels, 0)), m_nDelay(std::max(delay, 0)), m_nStorage(m_nDelay),
      m_nMaxBlock(std::max(maxBlock, 1))
{
    allocate();
}

DelayClass::~DelayClass()
{
    free();
}

bool DelayClass::isValid()
{
    return m_bValid;
}

void DelayClass::setDelay(int samples)
{
    const int delay = std::max(samples, 0);
    // A delay that fits the storage needs no allocation, but the history is still lost: output
    // restarts with silence.
    if (m_bValid && delay <= m_nStorage)
    {
        // The silent history at the buffer's start that new buffers would have.
        m_nDelay = delay;
        for (int c = 0; c < m_nNumChannels; ++c)
        {
            m_pStarts[c] = 0;
            std::fill_n(m_ppBuffers[c], delay, 0.0f);
        }
        return;
    }
    free();
    m_nDelay = delay;
    m_nStorage = delay;
    allocate();
}

void DelayClass::reserve(int maxDelay)
{
    if (maxDelay <= m_nStorage && m_bValid)
        return;
    free();
    // Never below the current delay, because allocate clears m_nDelay samples in each buffer.
    m_nStorage = std::max(maxDelay, m_nDelay);
    allocate();
}

void DelayClass::process(float** in, int inOffset, float** out, int outOffset, int count)
{
    if (!isValid() || count <= 0)
        return;
    const int d = m_nDelay;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        float* buffer = m_ppBuffers[c];
        int start = m_pStarts[c];
        const float* src = in[c] + inOffset;
        float* dst = out[c] + outOffset;
        // This shortcut writes the output before it saves the input's tail, so it is closed to
        // in-place calls, where that tail would already be overwritten.
        if (src != dst && count >= d)
        {
            // With d = 3 and count = 5 the output is the 3 history samples, then src[0] and
            // src[1]; src[2] to src[4] become the new history.
            standardLib::copySamples(dst, buffer + start, d);
            standardLib::copySamples(dst + d, src, count - d);
            standardLib::copySamples(buffer + start, src + count - d, d);
            continue;
        }
        // The history slides up the buffer chunk by chunk and moves back down only when the
        // next chunk would pass the buffer's end, once every maxBlock samples at most.
        for (int left = count; left > 0;)
        {
            const int k = std::min(m_nMaxBlock, left);
            if (start + k > m_nMaxBlock)
            {
                // Source and target overlap when start is less than d, hence memmove.
                std::memmove(buffer, buffer + start, sizeof(float) * static_cast<size_t>(d));
                start = 0;
            }
            // The input is stored before the output is written, which keeps in-place calls
            // correct. It also lets a chunk longer than d read back samples stored just now.
            standardLib::copySamples(buffer + start + d, src, k);
            standardLib::copySamples(dst, buffer + start, k);
            start += k;
            src += k;
            dst += k;
            left -= k;
        }
        m_pStarts[c] = start;
    }
}

void DelayClass::clear()
{
    // After a failed allocation either array, or a single channel's buffer, can be null.
    if (m_ppBuffers == nullptr || m_pStarts == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        if (m_ppBuffers[c] != nullptr)
            std::fill_n(m_ppBuffers[c] + m_pStarts[c], m_nDelay, 0.0f);
    }
}

void DelayClass::allocate()
{
    m_ppBuffers = new (std::nothrow) float*[m_nNumChannels]();
    m_pStarts = new (std::nothrow) int[m_nNumChannels]();
    if (m_ppBuffers == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        // The history starts silent at the buffer's start; the rest is where it slides.
        m_ppBuffers[c] = new (
            std::nothrow) float[static_cast<size_t>(m_nStorage) + static_cast<size_t>(m_nMaxBlock)];
        if (m_ppBuffers[c] != nullptr)
            std::fill_n(m_ppBuffers[c], m_nDelay, 0.0f);
    }
    m_bValid = m_pStarts != nullptr;
    for (int c = 0; c < m_nNumChannels; ++c)
        m_bValid = m_bValid && m_ppBuffers[c] != nullptr;
}

void DelayClass::free()
{
    m_bValid = false;
    delete[] m_pStarts;
    m_pStarts = nullptr;
    if (m_ppBuffers == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
        delete[] m_ppBuffers[c];
    delete[] m_ppBuffers;
    // Nulling the pointers makes a second call harmless.
    m_ppBuffers = nullptr;
}
