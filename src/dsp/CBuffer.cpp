/*
 * Replaces the array on resize and keeps m_nCount in step with it, so that fill stays within what
 * was allocated.
 */
#include "dsp/CBuffer.h"

#include <algorithm>
#include <new>

namespace standardLib
{

template <typename T> bool CBuffer<T>::getChannel(int index, void*& channel) const
{
    if (index != 0)
    {
        channel = nullptr;
        return false;
    }
    channel = m_pEntries;
    return true;
}

template <typename T> bool CBuffer<T>::getNumChannels(int& count) const
{
    count = 1;
    return true;
}

template <typename T> void CBuffer<T>::resize(int count)
{
    delete[] m_pEntries;
    m_pEntries = count > 0 ? new (std::nothrow) T[count]() : nullptr;
    // A failed allocation gives size 0, which is how owners notice it: they compare size() with
    // the count they asked for.
    m_nCount = m_pEntries != nullptr ? count : 0;
}

template <typename T> void CBuffer<T>::fill(T value)
{
    std::fill_n(m_pEntries, m_nCount, value);
}

template class CBuffer<float*>;

} // namespace standardLib
