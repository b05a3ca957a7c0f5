#pragma once

#include "dsp/IBuffer.h"

namespace standardLib
{

// An owned array of count entries; as a buffer it is one channel, the array itself.
// Allocates on construction and resize only; a failed allocation leaves no storage (count 0).
template <typename T> class CBuffer : public IBuffer
{
public:
    explicit CBuffer(int count = 0) { resize(count); }
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    ~CBuffer() override { delete[] m_pEntries; }

    bool getChannel(int index, void*& channel) const override;
    bool getNumChannels(int& count) const override;

    // Frees the array and allocates count entries, each value-initialised (none).
    void resize(int count);
    void fill(T value);

    T* data() { return m_pEntries; }
    T& operator[](int i) { return m_pEntries[i]; }
    int size() const { return m_nCount; }

private:
    T* m_pEntries = nullptr;
    int m_nCount = 0;
};

extern template class CBuffer<float*>;

} // namespace standardLib
