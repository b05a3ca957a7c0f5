#pragma once

#include "dsp/CBuffer.h"

namespace standardLib
{

// Base of the block processors. Blocks are arrays of channel pointers plus a sample count;
// every entry point ends in the one block operation process(in, out, count), which derived
// classes override. The frame and offset entry points reuse the processor's own pointer
// arrays, so no entry point allocates. One thread at a time.
template <typename T> class CProcessSamplesBasis
{
public:
    // maxBlock is the length of the entry points without a count.
    CProcessSamplesBasis(int numIn, int maxBlock, int numOut);
    CProcessSamplesBasis(const CProcessSamplesBasis&) = delete;
    CProcessSamplesBasis& operator=(const CProcessSamplesBasis&) = delete;
    virtual ~CProcessSamplesBasis() = default;

    // One interleaved frame: channel c is inFrame[c], written back to outFrame[c].
    virtual void processFrame(T* inFrame, T* outFrame);
    virtual void processFrameInPlace(T* frame);
    virtual void process(T** in, T** out);
    virtual void processInPlace(T** inOut);
    // The block operation; does nothing here.
    virtual void process(T** in, T** out, int count);
    virtual void processInPlace(T** inOut, int count);
    // Processes count samples starting at the given offsets of every channel.
    virtual void processOffset(T** in, int inOffset, T** out, int outOffset, int count);
    virtual int getLatency();
    virtual void reset();

    int getNumInputs() const { return m_nNumIn; }
    int getNumOutputs() const { return m_nNumOut; }
    int getMaxBlock() const { return m_nMaxBlock; }

protected:
    // False when a pointer array could not be allocated; the scratch entry points then skip.
    bool hasPointers() const;

    int m_nNumIn;
    int m_nNumOut;
    int m_nMaxBlock;
    CBuffer<T*> m_inPtrs;
    CBuffer<T*> m_outPtrs;
};

extern template class CProcessSamplesBasis<float>;

} // namespace standardLib
