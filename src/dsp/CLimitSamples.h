#pragma once

#include "dsp/CProcessSamplesBasis.h"

namespace standardLib
{

// Cuts every block into chunks of at most maxBlock samples and hands each to processChunk with
// the channel pointers advanced by the samples already done, so that derived classes can size
// their buffers to maxBlock once. A maxBlock below 1 processes nothing.
template <typename T> class CLimitSamples : public CProcessSamplesBasis<T>
{
public:
    CLimitSamples(int numIn, int maxBlock, int numOut);

    using CProcessSamplesBasis<T>::process;
    void process(T** in, T** out, int count) override;
    // One chunk of 1 .. maxBlock samples; does nothing here.
    virtual void processChunk(T** in, T** out, int count);

protected:
    CBuffer<T*> m_chunkIn;
    CBuffer<T*> m_chunkOut;
};

extern template class CLimitSamples<float>;

} // namespace standardLib
