#include "dsp/DelayClass.h"

#include "dsp/SampleCopy.h"

#include <algorithm>
#include <cstring>
#include <new>

DelayClass::DelayClass(int numChannels, int delay, int maxBlock)
    : m_nNumChannels(std::max(numChannels, 0)), m_nDelay(std::max(delay, 0)),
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
    if (m_ppBuffers == nullptr)
        return false;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        if (m_ppBuffers[c] == nullptr)
            return false;
    }
    return true;
}

void DelayClass::setDelay(int samples)
{
    free();
    m_nDelay = std::max(samples, 0);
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
        const float* src = in[c] + inOffset;
        float* dst = out[c] + outOffset;
        if (src != dst && count >= d)
        {
            standardLib::copySamples(dst, buffer, d);
            standardLib::copySamples(dst + d, src, count - d);
            standardLib::copySamples(buffer, src + count - d, d);
            continue;
        }
        for (int left = count; left > 0;)
        {
            const int k = std::min(m_nMaxBlock, left);
            standardLib::copySamples(buffer + d, src, k);
            standardLib::copySamples(dst, buffer, k);
            std::memmove(buffer, buffer + k, sizeof(float) * static_cast<size_t>(d));
            src += k;
            dst += k;
            left -= k;
        }
    }
}

void DelayClass::clear()
{
    if (m_ppBuffers == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        if (m_ppBuffers[c] != nullptr)
            std::fill_n(m_ppBuffers[c], m_nDelay, 0.0f);
    }
}

void DelayClass::allocate()
{
    m_ppBuffers = new (std::nothrow) float*[m_nNumChannels]();
    if (m_ppBuffers == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
    {
        // The first delay samples are the silent history; the rest is scratch.
        m_ppBuffers[c] = new (
            std::nothrow) float[static_cast<size_t>(m_nDelay) + static_cast<size_t>(m_nMaxBlock)];
        if (m_ppBuffers[c] != nullptr)
            std::fill_n(m_ppBuffers[c], m_nDelay, 0.0f);
    }
}

void DelayClass::free()
{
    if (m_ppBuffers == nullptr)
        return;
    for (int c = 0; c < m_nNumChannels; ++c)
        delete[] m_ppBuffers[c];
    delete[] m_ppBuffers;
    m_ppBuffers = nullptr;
}
