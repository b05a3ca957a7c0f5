/*
 * Feeds a block of any length to processChunk in pieces that fit maxBlock, using m_chunkIn and
 * m_chunkOut for the advanced channel pointers.
 */
#include "dsp/CLimitSamples.h"

#include <algorithm>

namespace standardLib
{

template <typename T>
CLimitSamples<T>::CLimitSamples(int numIn, int maxBlock, int numOut)
    : CProcessSamplesBasis<T>(numIn, maxBlock, numOut), m_chunkIn(numIn), m_chunkOut(numOut)
{
}

template <typename T> void CLimitSamples<T>::process(T** in, T** out, int count)
{
    const int numIn = this->m_nNumIn;
    const int numOut = this->m_nNumOut;
    const int maxBlock = this->m_nMaxBlock;
    // A pointer array that could not be allocated has size 0 and so differs from its channel
    // count.
    if (maxBlock < 1 || m_chunkIn.size() != numIn || m_chunkOut.size() != numOut)
        return;
    // A block within the limit is its own one chunk, at the same channel pointers.
    if (count > 0 && count <= maxBlock)
    {
        processChunk(in, out, count);
        return;
    }
    // With maxBlock 64 and count 150 the chunks are 64, 64 and 22 samples, at offsets 0, 64 and
    // 128.
    for (int offset = 0; offset < count;)
    {
        const int k = std::min(count - offset, maxBlock);
        for (int c = 0; c < numIn; ++c)
            m_chunkIn[c] = in[c] + offset;
        for (int c = 0; c < numOut; ++c)
            m_chunkOut[c] = out[c] + offset;
        processChunk(m_chunkIn.data(), m_chunkOut.data(), k);
        offset += k;
    }
}

template <typename T> void CLimitSamples<T>::processChunk(T**, T**, int) {}

template class CLimitSamples<float>;

} // namespace standardLib
