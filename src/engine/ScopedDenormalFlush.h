#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

// Flush-to-zero and denormals-are-zero for the lifetime of the guard, so that decaying tails
// never fall into slow denormal arithmetic; the caller's (the host's) flags come back on exit.
class ScopedDenormalFlush
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedDenormalFlush() : m_saved(_mm_getcsr())
    {
        _mm_setcsr(m_saved | kFlushBits);
    }
    ~ScopedDenormalFlush()
    {
        _mm_setcsr(m_saved);
    }

private:
    static constexpr unsigned kFlushBits = 0x8040; // FTZ (bit 15) and DAZ (bit 6) of MXCSR
    unsigned m_saved;
#elif defined(__aarch64__)
    ScopedDenormalFlush() : m_saved(readFpcr())
    {
        writeFpcr(m_saved | kFlushBit);
    }
    ~ScopedDenormalFlush()
    {
        writeFpcr(m_saved);
    }

private:
    static constexpr unsigned long kFlushBit = 1ul << 24; // FPCR.FZ
    static unsigned long readFpcr()
    {
        unsigned long v;
        asm volatile("mrs %0, fpcr" : "=r"(v));
        return v;
    }
    static void writeFpcr(unsigned long v)
    {
        asm volatile("msr fpcr, %0" : : "r"(v));
    }
    unsigned long m_saved;
#else
    ScopedDenormalFlush() = default;
#endif
public:
    ScopedDenormalFlush(const ScopedDenormalFlush&) = delete;
    ScopedDenormalFlush& operator=(const ScopedDenormalFlush&) = delete;
};
