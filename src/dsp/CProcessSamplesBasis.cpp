/*
 * Reduces the different ways of passing samples to the virtual process(in, out, count), so a
 * derived class overrides that one and the others follow. The frame and offset calls first write
 * their channel pointers into m_inPtrs and m_outPtrs; an override that calls them again on the
 * same object overwrites the pointers it is working with.
 */
#include "dsp/CProcessSamplesBasis.h"

namespace standardLib
{

template <typename T>
CProcessSamplesBasis<T>::CProcessSamplesBasis(int numIn, int maxBlock, int numOut)
    : m_nNumIn(numIn), m_nNumOut(numOut), m_nMaxBlock(maxBlock), m_inPtrs(numIn), m_outPtrs(numOut)
{
}

template <typename T> void CProcessSamplesBasis<T>::processFrame(T* inFrame, T* outFrame)
{
    if (!hasPointers())
        return;
    // An interleaved frame becomes a block of one sample per channel: channel 2 points at inFrame
    // + 2 and only its first sample is used.
    for (int c = 0; c < m_nNumIn; ++c)
        m_inPtrs[c] = inFrame + c;
    for (int c = 0; c < m_nNumOut; ++c)
        m_outPtrs[c] = outFrame + c;
    process(m_inPtrs.data(), m_outPtrs.data(), 1);
}

template <typename T> void CProcessSamplesBasis<T>::processFrameInPlace(T* frame)
{
    // Input and output share memory here, so an override must not write a sample whose input it
    // still needs.
    processFrame(frame, frame);
}

template <typename T> void CProcessSamplesBasis<T>::process(T** in, T** out)
{
    process(in, out, m_nMaxBlock);
}

template <typename T> void CProcessSamplesBasis<T>::processInPlace(T** inOut)
{
    process(inOut, inOut, m_nMaxBlock);
}

template <typename T> void CProcessSamplesBasis<T>::process(T**, T**, int) {}

template <typename T> void CProcessSamplesBasis<T>::processInPlace(T** inOut, int count)
{
    process(inOut, inOut, count);
}

template <typename T>
void CProcessSamplesBasis<T>::processOffset(T** in, int inOffset, T** out, int outOffset, int count)
{
    if (!hasPointers())
        return;
    for (int c = 0; c < m_nNumIn; ++c)
        m_inPtrs[c] = in[c] + inOffset;
    for (int c = 0; c < m_nNumOut; ++c)
        m_outPtrs[c] = out[c] + outOffset;
    process(m_inPtrs.data(), m_outPtrs.data(), count);
}

template <typename T> int CProcessSamplesBasis<T>::getLatency()
{
    return 0;
}

template <typename T> void CProcessSamplesBasis<T>::reset() {}

template <typename T> bool CProcessSamplesBasis<T>::hasPointers() const
{
    // A failed allocation leaves size 0, which differs from a positive channel count; a processor
    // with 0 channels passes.
    return m_inPtrs.size() == m_nNumIn && m_outPtrs.size() == m_nNumOut;
}

template class CProcessSamplesBasis<float>;

} // namespace standardLib
