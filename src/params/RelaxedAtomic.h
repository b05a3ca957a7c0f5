#pragma once

#include <atomic>

// A value shared between the host's threads and the audio thread, read and written whole.
// Relaxed ordering is enough for a value that stands for itself; a change mark exchanges with
// an order, so that whoever clears a mark sees the value written before it was set. The
// hand-overs of the engine (ready/processing) and the load depth use their own atomics. Copying
// copies the value, so records that hold such fields stay plain copyable records.
template <typename T> class RelaxedAtomic
{
public:
    static_assert(std::atomic<T>::is_always_lock_free, "shared values must be lock-free");

    constexpr RelaxedAtomic(T v = T()) noexcept : m_value(v) {}
    RelaxedAtomic(const RelaxedAtomic& other) noexcept : m_value(other.load()) {}
    RelaxedAtomic& operator=(const RelaxedAtomic& other) noexcept
    {
        store(other.load());
        return *this;
    }
    RelaxedAtomic& operator=(T v) noexcept
    {
        store(v);
        return *this;
    }
    operator T() const noexcept { return load(); }

    T load() const noexcept { return m_value.load(std::memory_order_relaxed); }
    void store(T v) noexcept { m_value.store(v, std::memory_order_relaxed); }
    T exchange(T v, std::memory_order order = std::memory_order_relaxed) noexcept
    {
        return m_value.exchange(v, order);
    }

private:
    std::atomic<T> m_value;
};
