/*
 * Renders audio of any length in pieces of at most m_nBlockSize frames: process passes each piece
 * to processBlock, which writes into temporary channels, and then copies these to the outputs.
 */
#include "engine/CAlgoBasis.h"

#include "dsp/SampleCopy.h"
#include "engine/ScopedDenormalFlush.h"

#include <algorithm>

CAlgoBasis::CAlgoBasis(int numIn, float sampleRate, int numOut, int blockSize)
    : m_fSampleRate(sampleRate), m_nNumIn(numIn), m_nNumOut(numOut == 0 ? numIn : numOut),
      m_nBlockSize(blockSize),
      m_pTempStore(std::make_unique<float[]>(static_cast<std::size_t>(m_nNumOut) *
                                             static_cast<std::size_t>(blockSize))),
      m_ppTemp(std::make_unique<float*[]>(static_cast<std::size_t>(m_nNumOut))),
      m_ppPieceIn(std::make_unique<float*[]>(static_cast<std::size_t>(numIn)))
{
    // Channels lie one after another: with a block size of 512, channel 2 starts at sample 1024.
    for (int ch = 0; ch < m_nNumOut; ++ch)
        m_ppTemp[ch] = m_pTempStore.get() + static_cast<std::size_t>(ch) * blockSize;
}

CAlgoBasis::~CAlgoBasis() = default;

void CAlgoBasis::process(float** in, float** out, int count)
{
    if (in == nullptr || out == nullptr || count <= 0)
        return;
    const ScopedDenormalFlush flush;
    for (int offset = 0; offset < count; offset += m_nBlockSize)
    {
        // With 1200 frames and a block size of 512 the pieces are 512, 512 and 176.
        const int k = std::min(count - offset, m_nBlockSize);
        float** pieceIn = in;
        // The first piece can use the caller's pointers; later ones need advanced copies, since
        // the caller's array has to stay unchanged.
        if (offset > 0)
        {
            for (int ch = 0; ch < m_nNumIn; ++ch)
                m_ppPieceIn[ch] = in[ch] + offset;
            pieceIn = m_ppPieceIn.get();
        }
        processBlock(pieceIn, m_ppTemp.get(), k);
        for (int ch = 0; ch < m_nNumOut; ++ch)
            standardLib::copySamples(out[ch] + offset, m_ppTemp[ch], k);
    }
}
