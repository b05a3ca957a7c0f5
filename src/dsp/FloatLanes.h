#pragma once

#include <cmath>

#if defined(__SSE2__) || defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#define LUMO_FLOAT_LANES_SSE2 1
#endif

// Four single-precision lanes that compute one operation in every lane at once, as four
// floats would: each lane of a + b, a - b and a x b is the float result of its lanes, so a
// network written over a sample type gives the same bits for FloatLanes as for float, lane for
// lane. SSE2 registers where the processor has them, four plain floats elsewhere.
struct alignas(16) FloatLanes
{
    static constexpr int kLanes = 4;

#ifdef LUMO_FLOAT_LANES_SSE2
    __m128 v;

    FloatLanes() = default;
    explicit FloatLanes(__m128 x) : v(x) {}
    // The same value in every lane.
    FloatLanes(float x) : v(_mm_set1_ps(x)) {}
    FloatLanes(float l0, float l1, float l2, float l3) : v(_mm_setr_ps(l0, l1, l2, l3)) {}

    friend FloatLanes operator+(FloatLanes a, FloatLanes b)
    {
        return FloatLanes(_mm_add_ps(a.v, b.v));
    }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b)
    {
        return FloatLanes(_mm_sub_ps(a.v, b.v));
    }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b)
    {
        return FloatLanes(_mm_mul_ps(a.v, b.v));
    }
    // Lanes whose magnitude lies below k become +0; the others, not-a-numbers too, stay.
    friend FloatLanes flushBelow(FloatLanes x, FloatLanes k)
    {
        const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x.v);
        return FloatLanes(_mm_andnot_ps(_mm_cmplt_ps(magnitude, k.v), x.v));
    }
    template <int L> float lane() const
    {
        return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(L, L, L, L)));
    }
    // Four consecutive samples, at any alignment.
    static FloatLanes load(const float* p)
    {
        return FloatLanes(_mm_loadu_ps(p));
    }
    void store(float* p) const
    {
        _mm_storeu_ps(p, v);
    }
    // True when every lane's magnitude is at most k (false for a not-a-number).
    friend bool allWithin(FloatLanes x, FloatLanes k)
    {
        const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), x.v);
        return _mm_movemask_ps(_mm_cmple_ps(magnitude, k.v)) == 0xF;
    }
#else
    float v[kLanes];

    FloatLanes() = default;
    FloatLanes(float x) : v{x, x, x, x} {}
    FloatLanes(float l0, float l1, float l2, float l3) : v{l0, l1, l2, l3} {}

    friend FloatLanes operator+(FloatLanes a, FloatLanes b)
    {
        return {a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]};
    }
    friend FloatLanes operator-(FloatLanes a, FloatLanes b)
    {
        return {a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]};
    }
    friend FloatLanes operator*(FloatLanes a, FloatLanes b)
    {
        return {a.v[0] * b.v[0], a.v[1] * b.v[1], a.v[2] * b.v[2], a.v[3] * b.v[3]};
    }
    friend FloatLanes flushBelow(FloatLanes x, FloatLanes k)
    {
        FloatLanes r;
        for (int l = 0; l < kLanes; ++l)
            r.v[l] = std::fabs(x.v[l]) < k.v[l] ? 0.0f : x.v[l];
        return r;
    }
    template <int L> float lane() const
    {
        return v[L];
    }
#endif
};

// The scalar form: magnitudes below k become +0 (a compare and a select, no branch on the
// sign); not-a-numbers stay.
inline float flushBelow(float x, float k)
{
    return std::fabs(x) < k ? 0.0f : x;
}
